#!/usr/bin/env python3
"""Builds each edition's .rc into a Windows executable with MinGW-w64 through CMake's RC
language, then reads the resources back out of the .exe with wrestool: the icon group
MAINICON with its six images, the manifest, and the version block. With --programs, reads
them out of the editions' programs of a Windows build instead.

Exits 77 (skipped) where the MinGW tools or icoutils are not installed; under CI (CI=true)
that fails instead."""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
TOOLS = ["x86_64-w64-mingw32-gcc-posix", "x86_64-w64-mingw32-windres", "wrestool", "icotool"]
ICON_SIZES = {16, 32, 48, 64, 128, 256}
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def run(*command, **kwargs):
    result = subprocess.run(command, capture_output=True, **kwargs)
    if result.returncode != 0:
        sys.exit(f"{' '.join(map(str, command))} failed ({result.returncode}):\n"
                 f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
    return result.stdout


def resource(exe, type_id, name):
    return run("wrestool", "-x", "--raw", f"--type={type_id}", f"--name={name}", str(exe))


def icon_sizes(ico):
    """The width of every image in an .ico, from icotool's listing."""
    sizes = []
    for line in run("icotool", "-l", str(ico)).decode().splitlines():
        fields = dict(field.lstrip("-").split("=", 1) for field in line.split() if "=" in field)
        if fields.get("width") != fields.get("height"):
            sys.exit(f"{ico}: image {fields.get('index')} is not square: {line}")
        sizes.append(int(fields["width"]))
    return sizes


def utf16(text):
    return text.encode("utf-16-le")


def check(exe, manifest, ico, version):
    problems = []
    target = exe.stem

    listing = run("wrestool", "-l", str(exe)).decode()
    if f"--type={RT_GROUP_ICON} --name='MAINICON'" not in listing:
        problems.append(f"no icon group MAINICON in:\n{listing}")
    else:
        extracted = exe.with_suffix(".MAINICON.ico")
        extracted.write_bytes(run("wrestool", "-x", f"--type={RT_GROUP_ICON}",
                                  "--name=MAINICON", str(exe)))
        sizes = icon_sizes(extracted)
        if sorted(sizes) != sorted(ICON_SIZES):
            problems.append(f"MAINICON holds images of {sorted(sizes)}, want {sorted(ICON_SIZES)}")
        if sorted(sizes) != sorted(icon_sizes(ico)):
            problems.append(f"MAINICON differs from {ico.name}")
    if listing.count(f"--type={RT_ICON} ") != len(ICON_SIZES):
        problems.append(f"want {len(ICON_SIZES)} icon images, listing:\n{listing}")

    embedded = resource(exe, RT_MANIFEST, 1)
    if embedded != manifest.read_bytes():
        problems.append(f"manifest 1 is not {manifest}")
    for needed in (f'name="{target}"', 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"',
                   'level="asInvoker"', 'uiAccess="false"'):
        if needed.encode() not in embedded:
            problems.append(f"manifest lacks {needed}")

    info = resource(exe, RT_VERSION, 1)
    for key, value in (("FileVersion", version), ("ProductVersion", version),
                       ("InternalName", target), ("OriginalFilename", f"{target}.exe")):
        if utf16(key) not in info or utf16(value) not in info:
            problems.append(f"version block lacks {key} {value}")
    if utf16("Тренажёр электронной почты") not in info:
        problems.append("version block lacks the Russian FileDescription")

    return [f"{exe.name}: {problem}" for problem in problems]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--cmake")
    parser.add_argument("--work", type=pathlib.Path)
    parser.add_argument("--programs", type=pathlib.Path, help="the folder of a Windows build's programs")
    parser.add_argument("--ico", required=True, type=pathlib.Path)
    parser.add_argument("--version", required=True)
    parser.add_argument("rc", nargs="+", type=pathlib.Path)
    args = parser.parse_args()

    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        # Skipped, but not under CI (CI=true), which installs everything the tests need.
        in_ci = os.environ.get("CI") == "true"
        print(f"{'FAILED' if in_ci else 'skipped'}: {', '.join(missing)} not installed "
              "(scripts/install-deps installs them)")
        return 1 if in_ci else 77

    programs = args.programs
    if programs is None:
        if not (args.cmake and args.work):
            parser.error("--cmake and --work are needed to build the resource scripts")
        shutil.rmtree(args.work, ignore_errors=True)
        run(args.cmake, "-S", str(HERE / "rc-project"), "-B", str(args.work), "-G", "Ninja",
            f"-DCMAKE_TOOLCHAIN_FILE={HERE.parent.parent / 'cmake' / 'mingw-w64-x86_64.cmake'}",
            "-DMAILTRAINER_RC_FILES=" + ";".join(str(rc.resolve()) for rc in args.rc))
        run(args.cmake, "--build", str(args.work))
        programs = args.work

    problems = []
    for rc in args.rc:
        exe = programs / f"{rc.stem}.exe"
        if not exe.exists():
            problems.append(f"{exe}: not built")
            continue
        problems += check(exe, rc.with_suffix(".manifest"), args.ico, args.version)
    for problem in problems:
        print(problem)
    if not problems:
        print(f"MAINICON, manifest and version of {', '.join(rc.stem for rc in args.rc)}: as built")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
