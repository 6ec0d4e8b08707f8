#!/usr/bin/env python3
"""The native Windows recipes against what the build asks for: every package a
find_package or pkg_check_modules of the project names must come from vcpkg.json and
from the MSYS2 pacman line of docs/windows.md, or be one Windows needs none of, with the
reason below.

  check_recipes.py --source DIR
"""

import argparse
import json
import os
import re
import sys

# What each package the build asks for is on Windows: the vcpkg port, the qtbase features
# its components need, and the MSYS2 (UCRT64) package; or None and why Windows has no need.
WINDOWS = {
    "Qt6": {"port": "qtbase", "msys2": "mingw-w64-ucrt-x86_64-qt6-base",
            "features": {"Widgets": "widgets", "Test": "testlib"},
            # Components the Windows builds go without, and why.
            "without": {"TextToSpeech": "spoken prompts are left out of the Windows builds, which say so once",
                        "DBus": "whether a screen reader runs is asked on the session bus on Linux alone"}},
    "libjpeg-turbo": {"port": "libjpeg-turbo", "msys2": "mingw-w64-ucrt-x86_64-libjpeg-turbo"},
    # The pkg-config name of the same library, where a system has no CMake package of it.
    "libturbojpeg": {"port": "libjpeg-turbo", "msys2": "mingw-w64-ucrt-x86_64-libjpeg-turbo"},
}
NOT_ON_WINDOWS = {
    "PkgConfig": "loaded only to find the Linux libraries below, and libturbojpeg where its CMake package is missing",
    "xcb": "the X display check runs on Linux and the BSDs alone",
    "fontconfig": "Qt reads fonts through fontconfig on Linux and the BSDs alone",
    "benchmark": "the benchmarks run on a private X server, on Linux",
}

FIND_PACKAGE = re.compile(r"\bfind_package\(\s*([\w.+-]+)([^)]*)\)", re.S)
PKG_CHECK = re.compile(r"\bpkg_check_modules\(\s*\w+((?:\s+[\w.+-]+)+)\s*\)", re.S)
PKG_OPTIONS = {"REQUIRED", "QUIET", "IMPORTED_TARGET", "GLOBAL", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH"}
MSYS2_LINE = re.compile(r"pacman -S(?:[^\n\\]|\\\n)*")


def requests(source):
    """(package, components, where) of every find_package and pkg_check_modules."""
    found = []
    for root, dirs, files in os.walk(source):
        dirs[:] = [d for d in dirs if not d.startswith((".", "build"))]
        for name in files:
            if name != "CMakeLists.txt" and not name.endswith(".cmake"):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as f:
                text = re.sub(r"#[^\n]*", "", f.read())
            where = os.path.relpath(path, source)
            for m in FIND_PACKAGE.finditer(text):
                words = m.group(2).split()
                components = words[words.index("COMPONENTS") + 1:] if "COMPONENTS" in words else []
                found.append((m.group(1), components, where))
            for m in PKG_CHECK.finditer(text):
                for module in m.group(1).split():
                    if module not in PKG_OPTIONS:
                        found.append((re.split(r"[<>=]", module)[0], [], where))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    with open(os.path.join(args.source, "vcpkg.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    ports = {}
    for dependency in manifest["dependencies"]:
        if isinstance(dependency, str):
            ports[dependency] = set()
        else:
            ports[dependency["name"]] = set(dependency.get("features", []))
    with open(os.path.join(args.source, "docs", "windows.md"), encoding="utf-8") as f:
        line = MSYS2_LINE.search(f.read())
    msys2 = set(line.group(0).replace("\\\n", " ").split()[2:]) if line else set()

    faults = []
    if not line:
        faults.append("docs/windows.md has no MSYS2 line (pacman -S …)")
    for package, components, where in requests(args.source):
        if package in NOT_ON_WINDOWS:
            continue
        windows = WINDOWS.get(package)
        if windows is None:
            faults.append(f"{where} asks for {package}: add it to vcpkg.json and the MSYS2 line of docs/windows.md, "
                          f"or say in {os.path.basename(__file__)} why Windows needs none")
            continue
        port = windows["port"]
        if port not in ports:
            faults.append(f"{where} asks for {package}: vcpkg.json lacks the port {port}")
        for component in components:
            if component in windows.get("without", {}):
                continue
            feature = windows.get("features", {}).get(component)
            if feature is None:
                faults.append(f"{where} asks for {package} {component}: no vcpkg feature of {port} is known for it")
            elif port in ports and feature not in ports[port]:
                faults.append(f"{where} asks for {package} {component}: vcpkg.json lacks the feature "
                              f"{feature!r} of {port}")
        if windows["msys2"] not in msys2:
            faults.append(f"{where} asks for {package}: the MSYS2 line of docs/windows.md lacks {windows['msys2']}")
    for fault in faults:
        print("FAULT: " + fault)
    print("passed" if not faults else f"FAILED: {len(faults)} fault(s)")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
