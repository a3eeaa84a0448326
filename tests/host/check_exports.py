#!/usr/bin/env python3
"""Checks that the Linux plug-in modules export their entry points and nothing
else of ours.

A host resolves a module's exported symbols against everything already in its
global scope (itself, libraries loaded with RTLD_GLOBAL, preloads, other
plug-ins), so any of our symbols left exported can be replaced by a foreign
one of the same name. Allowed besides the entry points: the vague-linkage
copies of the C++ run-time's templates (std::, __gnu_cxx::) on the language's
own types, which every module carries and which are the same code wherever
they come from; the same templates on one of our types are ours.

usage: check_exports.py <nm> <c++filt> <VST3 module> <VST2 module>
"""
import re
import subprocess
import sys

ENTRY_POINTS = {
    "VST3": {"GetPluginFactory", "ModuleEntry", "ModuleExit"},
    "VST2": {"VSTPluginMain", "main"},
}

# The outermost name in namespace std (St, or one of the abbreviations
# Sa Sb Ss Si So Sd) or __gnu_cxx, nested (N), with cv-qualifiers (K V r),
# and as the vtable, VTT, typeinfo or typeinfo name of such a class (TV TT TI
# TS), a guard variable (GV) or a local static (Z) of such a function.
RUNTIME_COPY = re.compile(r"^_Z(?:T[VTIS]|GV)?Z?N?[KVr]*(?:St|S[absiod]|9__gnu_cxx)")

# Every name in the demangled symbol that does not follow a "::" must be one
# of these: the run-time's namespaces, built-in types and the words c++filt
# writes around them. Anything else (one of our types, a lambda, an anonymous
# namespace) makes the symbol ours.
RUNTIME_WORDS = {
    "std", "__gnu_cxx", "unsigned", "signed", "long", "short", "int", "char", "char8_t", "char16_t", "char32_t",
    "wchar_t", "bool", "void", "float", "double", "__int128", "const", "volatile", "decltype", "nullptr",
    "operator", "new", "delete", "typeinfo", "name", "for", "vtable", "VTT", "guard", "variable", "true", "false",
}
LEADING_NAME = re.compile(r"(?<![\w:])[A-Za-z_]\w*")


def runtime_copy(mangled, demangled):
    return bool(RUNTIME_COPY.match(mangled)) and all(w in RUNTIME_WORDS for w in LEADING_NAME.findall(demangled))


def exported(nm, path):
    out = subprocess.run([nm, "-D", "--defined-only", path], check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) >= 3:
            names.add(fields[2].split("@", 1)[0])
    return names


def demangle(cxxfilt, names):
    if not names:
        return {}
    out = subprocess.run([cxxfilt], input="\n".join(names), check=True, capture_output=True, text=True).stdout
    return dict(zip(names, out.splitlines()))


def check(nm, cxxfilt, path, entry_points):
    names = exported(nm, path)
    problems = [f"does not export {name}" for name in sorted(entry_points - names)]
    readable = demangle(cxxfilt, sorted(names - entry_points))
    foreign = sorted(n for n in readable if not runtime_copy(n, readable[n]))
    problems += [f"exports {readable[n]} ({n})" if readable[n] != n else f"exports {n}" for n in foreign]
    print(f"{path}: {len(names)} exported, {len(names) - len(foreign)} of them entry points or "
          f"C++ run-time copies, {len(foreign)} others")
    return problems


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    nm, cxxfilt, vst3, vst2 = sys.argv[1:]
    problems = [f"{vst3}: {p}" for p in check(nm, cxxfilt, vst3, ENTRY_POINTS["VST3"])]
    problems += [f"{vst2}: {p}" for p in check(nm, cxxfilt, vst2, ENTRY_POINTS["VST2"])]
    for p in problems:
        print(p)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
