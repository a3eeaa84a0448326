#!/usr/bin/env python3
"""Checks the built Windows plug-ins as a Windows machine would load them.

Each file must import nothing but Windows system libraries (the GCC run-time
libraries and winpthreads are linked in), export its format's entry points,
and hold no aligned 256- or 512-bit vector move: GCC keeps the Win64 stack only
16-byte aligned, so such a move on a stack slot faults, and the build rewrites
every aligned move as an unaligned one.

usage: check_binaries.py <objdump> <VST3 module> <VST2 DLL>
"""
import re
import subprocess
import sys

# What a Windows installation provides.
SYSTEM_DLLS = {
    "advapi32.dll", "comdlg32.dll", "dxgi.dll", "gdi32.dll", "imm32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "version.dll", "wininet.dll", "winmm.dll", "ws2_32.dll", "wsock32.dll", "rpcrt4.dll",
    "comctl32.dll", "d2d1.dll", "dwrite.dll", "d3d11.dll", "dwmapi.dll", "uuid.dll",
}
ALIGNED_WIDE_MOVE = re.compile(r"\bv?mov(aps|apd|dqa|dqa32|dqa64)\s.*%[yz]mm\d+")


def check(objdump, path, exports):
    problems = []
    headers = subprocess.run([objdump, "-p", path], check=True, capture_output=True, text=True).stdout
    imports = {m.lower() for m in re.findall(r"DLL Name: (\S+)", headers)}
    problems += [f"imports {name}" for name in sorted(imports - SYSTEM_DLLS)]
    table = headers.split("[Ordinal/Name Pointer] Table", 1)
    exported = set(re.findall(r"\]\s+(\w+)", table[1].split("\n\n", 1)[0])) if len(table) == 2 else set()
    problems += [f"does not export {name}" for name in sorted(set(exports) - exported)]
    code = subprocess.run([objdump, "-d", "--no-show-raw-insn", path], check=True, capture_output=True,
                          text=True).stdout
    moves = [line.strip() for line in code.splitlines() if ALIGNED_WIDE_MOVE.search(line)]
    if moves:
        problems.append(f"{len(moves)} aligned wide vector moves, e.g. {moves[0]}")
    print(f"{path}: imports {len(imports)} system libraries, exports {sorted(exported)}, "
          f"{len(moves)} aligned wide vector moves")
    return [f"{path}: {p}" for p in problems]


def main():
    objdump, vst3, vst2 = sys.argv[1:4]
    problems = check(objdump, vst3, ["GetPluginFactory", "InitDll", "ExitDll"])
    problems += check(objdump, vst2, ["VSTPluginMain"])
    for p in problems:
        print("FAIL", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
