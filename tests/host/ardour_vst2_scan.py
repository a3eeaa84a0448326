#!/usr/bin/env python3
"""Scans the built VST2 module with Ardour's own VST2 scanner, an independent
host built from its own interface declarations, and checks what it records.

usage: ardour_vst2_scan.py <VARNOK.so>

Fails (never skips) when the scanner is missing or cannot run: it is the check
that the module speaks the binary interface hosts expect.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def find_scanner():
    # Debian's ardour package keeps it in its versioned library folder.
    found = sorted(glob.glob("/usr/lib/ardour*/ardour-vst-scanner"))
    return found[-1] if found else None


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    built = os.path.abspath(sys.argv[1])

    scanner = find_scanner()
    if scanner is None:
        print("FAIL: ardour-vst-scanner not found (install the ardour package)", file=sys.stderr)
        return 1

    expected = {
        "id": str(0x56524E4B),  # 'VRNK'
        "name": "VARNOK",
        "creator": "Quillon Works",
        "category": "Effect",
        "n_inputs": "2",
        "n_outputs": "2",
        "n_midi_inputs": "0",
        "n_midi_outputs": "0",
        "is_instrument": "0",
        "can_process_replace": "1",
        "has_editor": "1",
    }

    with tempfile.TemporaryDirectory() as home:
        # Scanned under another file name: the scanner names a plug-in after
        # its file when the plug-in reports no name.
        module = os.path.join(home, "scanned-module.so")
        shutil.copyfile(built, module)

        # The scanner writes its cache below the user's cache folder: keep it
        # in a folder of our own, so no earlier scan can answer for this one.
        env = dict(os.environ)
        env["XDG_CACHE_HOME"] = os.path.join(home, "cache")
        env["XDG_CONFIG_HOME"] = os.path.join(home, "config")
        libdir = os.path.dirname(scanner)
        env["LD_LIBRARY_PATH"] = libdir + (":" + env["LD_LIBRARY_PATH"] if env.get("LD_LIBRARY_PATH") else "")

        try:
            run = subprocess.run([scanner, "-f", module], env=env, capture_output=True, text=True, timeout=120)
        except (OSError, subprocess.TimeoutExpired) as error:
            print(f"FAIL: {scanner} did not run: {error}", file=sys.stderr)
            return 1
        print(run.stdout, end="")
        print(run.stderr, end="", file=sys.stderr)
        if run.returncode != 0:
            print(f"FAIL: {scanner} exited with {run.returncode}", file=sys.stderr)
            return 1

        caches = glob.glob(os.path.join(env["XDG_CACHE_HOME"], "ardour*", "vst", "*.v2i"))
        if len(caches) != 1:
            print(f"FAIL: expected one scan cache file, found {caches}", file=sys.stderr)
            return 1
        root = ET.parse(caches[0]).getroot()

    failures = []
    if root.tag != "VST2Cache" or root.get("binary") != module or root.get("arch") != "x86_64":
        failures.append(f"cache header {root.tag} {root.attrib}")
    infos = root.findall("VST2Info")
    if len(infos) != 1:
        failures.append(f"{len(infos)} plug-ins in the module, expected 1")
    else:
        for key, value in expected.items():
            got = infos[0].get(key)
            if got != value:
                failures.append(f"{key}: got {got!r}, expected {value!r}")

    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        print("Ardour's scanner reports the expected identity")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
