#!/usr/bin/env python3
"""The trainer as a teacher installs it.

  install --build B --work W    cmake --install --strip into W/root; checks what it laid out
  validate --work W             the installed desktop entries and AppStream data through
                                desktop-file-validate and appstreamcli (skipped without them)
  deb --build B --work W        cpack -G DEB into W; checks the package's fields and contents
  lintian --work W              lintian on that package: no errors (skipped without lintian)
  desktop --work W --layouts L  unpacks that package with dpkg-deb -x into a scratch folder and
                                starts its programs on a test desktop, each as its desktop
                                entry says, then walks the wide edition through its four steps

Under CI (CI=true) a check whose tools are missing fails instead of being skipped.
"""

import configparser
import gzip
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

sys.dont_write_bytecode = True  # keep the source tree clean
HERE = os.path.dirname(os.path.abspath(__file__))
DESKTOP_HARNESS = os.path.join(os.path.dirname(HERE), "desktop")
sys.path.insert(0, DESKTOP_HARNESS)

from checks import Checks, argument_parser, run as run_command  # noqa: E402

PREFIX = "usr"
PROGRAMS = ("mailtrainer", "mailtrainer-compact")
ENTRIES = {"mailtrainer": "org.mailtrainer.Mailtrainer",
           "mailtrainer-compact": "org.mailtrainer.MailtrainerCompact"}
# Each edition's second entry, which starts it guided.
GUIDED = {"id": "Guided", "option": "--guided", "name": " — с подсказками"}
ICON_SIZES = (16, 32, 48, 64, 128, 256)
# A check whose tools are missing is skipped, but not under CI (CI=true), which installs
# everything the tests need: there it fails.
IN_CI = os.environ.get("CI") == "true"
CANNOT_RUN = 1 if IN_CI else 77


def missing_tools(*names):
    """Prints why a check cannot run when one of the tools it needs is not installed."""
    missing = [name for name in names if not shutil.which(name)]
    if missing:
        print(f"{'FAILED' if IN_CI else 'skipped'}: {', '.join(missing)} not installed "
              "(scripts/install-deps installs them)")
    return missing


# Building and reading a Debian package.
DEB_TOOLS = ("dpkg-deb", "dpkg-shlibdeps", "file")


def run(*argv, env=None, cwd=None):
    done = subprocess.run(argv, capture_output=True, text=True, env=env, cwd=cwd)
    if done.returncode != 0:
        sys.exit(f"FAILED: {' '.join(argv)} ended with {done.returncode}:\n{done.stdout}{done.stderr}")
    return done.stdout


def is_cyrillic(text):
    return any("\u0400" <= c <= "\u04ff" for c in text)


def desktop_entry(path):
    parser = configparser.RawConfigParser(interpolation=None, delimiters=("=",))
    parser.optionxform = str  # keys are case-sensitive
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def elf_sections(path):
    """Section names of an ELF file, read with readelf."""
    out = run("readelf", "-S", "-W", path)
    return {line.split("]", 1)[1].split()[0] for line in out.splitlines()
            if line.strip().startswith("[") and "]" in line and line.split("]", 1)[1].split()}


def embedded_licences(source):
    """resources/<folder>/LICENSE*: the licences of files built into the programs."""
    resources = os.path.join(source, "resources")
    return sorted(os.path.join(folder, name) for folder in os.listdir(resources)
                  if os.path.isdir(os.path.join(resources, folder))
                  for name in os.listdir(os.path.join(resources, folder)) if name.startswith("LICENSE"))


def check_tree(root, checks, stripped, source):
    """What an installation under root/usr must hold, wherever it came from."""
    usr = os.path.join(root, PREFIX)
    for program, entry_id in ENTRIES.items():
        exe = os.path.join(usr, "bin", program)
        if not checks.expect(os.path.isfile(exe) and os.access(exe, os.X_OK), f"bin/{program}: missing"):
            continue
        if stripped:
            left = elf_sections(exe) & {".symtab", ".debug_info", ".debug_line"}
            checks.expect(not left, f"bin/{program}: not stripped, it still has {sorted(left)}")

        entry = check_entry(usr, entry_id, program, program, checks)
        guided = check_entry(usr, entry_id + GUIDED["id"], program, f"{program} {GUIDED['option']}", checks)
        if entry and guided:
            checks.expect(guided.get("Name") == entry.get("Name", "") + GUIDED["name"],
                          f"{entry_id}{GUIDED['id']}.desktop: Name {guided.get('Name')!r}, want the edition's "
                          f"{entry.get('Name')!r} with {GUIDED['name']!r}")

        info_path = os.path.join(usr, "share/metainfo", entry_id + ".metainfo.xml")
        if checks.expect(os.path.isfile(info_path), f"{entry_id}.metainfo.xml: missing"):
            check_metainfo(ET.parse(info_path).getroot(), entry_id, program, checks)

        man = os.path.join(usr, "share/man/man1", program + ".1.gz")
        if checks.expect(os.path.isfile(man), f"man1/{program}.1.gz: missing"):
            with gzip.open(man, "rt", encoding="utf-8") as f:
                page = f.read()
            heading = next((line for line in page.splitlines() if line.startswith(".TH ")), "")
            checks.expect(heading.split()[1:3] == [program.upper(), "1"],
                          f"man1/{program}.1.gz: heading {heading!r}, want {program.upper()} in section 1")
            checks.expect(is_cyrillic(page), f"man1/{program}.1.gz: no Russian text")

    icons = os.path.join(usr, "share/icons/hicolor")
    for size in ICON_SIZES:
        path = os.path.join(icons, f"{size}x{size}/apps/mailtrainer.png")
        if checks.expect(os.path.isfile(path), f"icon {size}x{size}: missing"):
            checks.expect(png_size(path) == (size, size), f"icon {size}x{size}: the PNG is {png_size(path)}")
    svg = os.path.join(icons, "scalable/apps/mailtrainer.svg")
    if checks.expect(os.path.isfile(svg), "scalable icon: missing"):
        checks.expect(ET.parse(svg).getroot().tag == "{http://www.w3.org/2000/svg}svg", "scalable icon: not SVG")

    doc = os.path.join(usr, "share/doc/mailtrainer")
    copyright_path = os.path.join(doc, "copyright")
    if checks.expect(os.path.isfile(copyright_path), "doc/copyright: missing"):
        with open(copyright_path, encoding="utf-8") as f:
            text = f.read()
        checks.expect(text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"),
                      "doc/copyright: not in the machine-readable format")
        checks.expect("License: Expat" in text and "Permission is hereby granted" in text,
                      "doc/copyright: lacks the MIT licence text")
        for licence in embedded_licences(source):
            folder = os.path.dirname(licence)
            checks.expect(f"Files: resources/{folder}/" in text,
                          f"doc/copyright: nothing about resources/{folder}, whose {licence} goes with the programs")
    checks.expect(os.path.isfile(os.path.join(doc, "changelog.gz")), "doc/changelog.gz: missing")


def check_entry(usr, entry_id, program, command, checks):
    """A desktop entry that starts program by command; the entry, or None where it is missing."""
    entry_path = os.path.join(usr, "share/applications", entry_id + ".desktop")
    if not checks.expect(os.path.isfile(entry_path), f"{entry_id}.desktop: missing"):
        return None
    entry = desktop_entry(entry_path)
    for key in ("Name", "Comment", "Keywords"):
        checks.expect(is_cyrillic(entry.get(key, "")), f"{entry_id}.desktop: {key} is not Russian")
    checks.expect(entry.get("Categories") == "Education;", f"{entry_id}.desktop: Categories is "
                                                            f"{entry.get('Categories')!r}")
    checks.expect(entry.get("Exec") == command, f"{entry_id}.desktop: Exec is {entry.get('Exec')!r}, want {command!r}")
    # Qt names an unnamed application's window class after its executable.
    checks.expect(entry.get("StartupWMClass") == program,
                  f"{entry_id}.desktop: StartupWMClass {entry.get('StartupWMClass')!r}, the "
                  f"window class is {program!r}")
    checks.expect(entry.get("Icon") == "mailtrainer", f"{entry_id}.desktop: Icon {entry.get('Icon')!r}")
    return entry


def check_metainfo(component, entry_id, program, checks):
    def texts(tag):
        return {e.get("{http://www.w3.org/XML/1998/namespace}lang", "en"): "".join(e.itertext()).strip()
                for e in component.iter(tag)}
    name = f"{entry_id}.metainfo.xml"
    checks.expect(component.findtext("id") == entry_id, f"{name}: id {component.findtext('id')!r}")
    launchables = sorted(e.text for e in component.iter("launchable"))
    want = sorted([entry_id + ".desktop", entry_id + GUIDED["id"] + ".desktop"])
    checks.expect(launchables == want, f"{name}: launchables {launchables}, want {want}")
    checks.expect(component.findtext("provides/binary") == program, f"{name}: does not provide {program}")
    for tag in ("summary", "p"):
        found = texts(tag)
        checks.expect("en" in found and "ru" in found and is_cyrillic(found["ru"]),
                      f"{name}: wants an English and a Russian {tag}, has {sorted(found)}")
    images = [e.text for e in component.iter("image")]
    checks.expect(images and all(i and i.endswith(".png") for i in images), f"{name}: screenshot images {images}")


def install(args):
    root = os.path.join(args.work, "root")
    shutil.rmtree(root, ignore_errors=True)
    run(args.cmake, "--install", args.build, "--prefix", "/" + PREFIX, "--strip",
        env=dict(os.environ, DESTDIR=root))
    checks = Checks(f"cmake --install --strip into {root}")
    check_tree(root, checks, stripped=True, source=args.source)
    return checks


def validate(args):
    if missing_tools("desktop-file-validate", "appstreamcli"):
        return CANNOT_RUN
    usr = os.path.join(args.work, "root", PREFIX)
    checks = Checks("the desktop entries and AppStream data")
    for entry_id in ENTRIES.values():
        for argv in (["desktop-file-validate", f"{usr}/share/applications/{entry_id}.desktop"],
                     ["desktop-file-validate", f"{usr}/share/applications/{entry_id}{GUIDED['id']}.desktop"],
                     ["appstreamcli", "validate", "--no-net", "--explain",
                      f"{usr}/share/metainfo/{entry_id}.metainfo.xml"]):
            done = subprocess.run(argv, capture_output=True, text=True)
            print(f"$ {' '.join(argv)}\n{done.stdout}{done.stderr}", flush=True)
            checks.expect(done.returncode == 0, f"{argv[0]} {os.path.basename(argv[-1])}: exit code {done.returncode}")
    return checks


def package_path(work):
    debs = [f for f in os.listdir(work) if f.endswith(".deb")] if os.path.isdir(work) else []
    if len(debs) != 1:
        sys.exit(f"FAILED: want one .deb in {work}, found {debs}")
    return os.path.join(work, debs[0])


def deb(args):
    if missing_tools(*DEB_TOOLS):
        return CANNOT_RUN
    shutil.rmtree(args.work, ignore_errors=True)
    run(args.cpack, "-G", "DEB", "-B", args.work, "--config", os.path.join(args.build, "CPackConfig.cmake"))
    path = package_path(args.work)
    arch = run("dpkg", "--print-architecture").strip()
    checks = Checks(path)
    checks.expect(os.path.basename(path) == f"mailtrainer_{args.version}_{arch}.deb",
                  f"package file named {os.path.basename(path)}")

    fields = {}
    for line in run("dpkg-deb", "-f", path).splitlines():
        if line[:1] in (" ", "\t"):
            fields[key] += "\n" + line.strip()
        else:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    want = {"Package": "mailtrainer", "Version": args.version, "Architecture": arch, "Section": "education"}
    for key, value in want.items():
        checks.expect(fields.get(key) == value, f"control: {key} is {fields.get(key)!r}, want {value!r}")
    checks.expect("@" in fields.get("Maintainer", ""), f"control: Maintainer {fields.get('Maintainer')!r}")
    depends = fields.get("Depends", "")
    # Found by dpkg-shlibdeps from the programs' own libraries, and the platform plugin Qt loads.
    for needed in ("libqt6widgets6", "libturbojpeg0", "libc6", "qt6-qpa-plugins"):
        checks.expect(needed in depends, f"control: Depends lacks {needed}: {depends!r}")
    # Spoken prompts: the library by dpkg-shlibdeps, the engine and the service recommended.
    checks.expect("libqt6texttospeech6" in depends, f"control: Depends lacks libqt6texttospeech6: {depends!r}")
    recommends = fields.get("Recommends", "")
    for wanted in ("qt6-speech-speechd-plugin", "speech-dispatcher", "speech-dispatcher-espeak-ng"):
        checks.expect(wanted in recommends.replace(",", " ").split(), f"control: Recommends lacks {wanted}: {recommends!r}")
    description = fields.get("Description", "").split("\n")
    checks.expect(len(description) > 4, f"control: the Description has no extended part: {description}")

    root = os.path.join(args.work, "root")
    run("dpkg-deb", "-x", path, root)
    check_tree(root, checks, stripped=True, source=args.source)
    return checks


def lintian(args):
    if missing_tools("lintian", *DEB_TOOLS):
        return CANNOT_RUN
    path = package_path(args.work)
    done = subprocess.run(["lintian", "--fail-on", "error", "--tag-display-limit", "0", "--info", path],
                          capture_output=True, text=True)
    print(done.stdout + done.stderr, flush=True)
    errors = [line for line in done.stdout.splitlines() if line.startswith("E:")]
    if done.returncode != 0 or errors:
        print(f"FAILED: lintian {path}: exit code {done.returncode}, {len(errors)} error(s)")
        return 1
    print(f"lintian {path}: no errors")
    return 0


def desktop(args):
    if missing_tools(*DEB_TOOLS):
        return CANNOT_RUN
    os.environ["MAILTRAINER_LAYOUTS"] = args.layouts  # where the walks read the steps' titles
    from desktop import Desktop, Failure, Program  # noqa: E402
    from desktop_tests import TITLES  # noqa: E402

    path = package_path(args.work)
    scratch = os.path.join(args.work, "unpacked")
    shutil.rmtree(scratch, ignore_errors=True)
    run("dpkg-deb", "-x", path, scratch)
    bin_dir = os.path.join(scratch, PREFIX, "bin")
    checks = Checks(f"the programs unpacked from {os.path.basename(path)}")
    try:
        with Desktop(1280, 1024) as d:
            for program, entry_id in ENTRIES.items():
                entry = desktop_entry(os.path.join(scratch, PREFIX, "share/applications", entry_id + ".desktop"))
                executable = os.path.join(bin_dir, entry["Exec"].split()[0])
                print(f"{entry_id}.desktop: starting {executable}", flush=True)
                with Program(d, executable) as p:
                    window = p.wait_window(TITLES[0])
                    wm_class = d.x.property(window, "WM_CLASS")
                    classes = bytes(wm_class[2]).split(b"\0") if wm_class else []
                    checks.expect(entry["StartupWMClass"].encode() in classes,
                                  f"{program}: WM_CLASS {classes}, the desktop entry says "
                                  f"StartupWMClass={entry['StartupWMClass']}")
                    d.wm_close(window)
                    code = p.wait_exit("step 1 was closed")
                    checks.expect(code == 0, f"{program}: closing step 1 ended it with {code}: {p.output()}")
    except Failure as failure:
        checks.expect(False, str(failure))
    # The whole walk, by the harness the build's own programs are tested with.
    walk = subprocess.run([sys.executable, os.path.join(DESKTOP_HARNESS, "desktop_tests.py"), "--bin-dir", bin_dir,
                           "walk", "wide", "1024x768", "--by", "click"],
                          env=os.environ)
    checks.expect(walk.returncode == 0, f"the walk through the unpacked wide edition failed ({walk.returncode})")
    return checks


def main():
    parser = argument_parser(__doc__)
    parser.add_argument("--work", required=True, help="scratch folder of this check")
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(HERE)), help="the source tree")
    sub = parser.add_subparsers(dest="command", required=True)
    p = sub.add_parser("install")
    p.add_argument("--cmake", required=True)
    p.add_argument("--build", required=True)
    p.set_defaults(run=install)
    sub.add_parser("validate").set_defaults(run=validate)
    p = sub.add_parser("deb")
    p.add_argument("--cpack", required=True)
    p.add_argument("--build", required=True)
    p.add_argument("--version", required=True)
    p.set_defaults(run=deb)
    sub.add_parser("lintian").set_defaults(run=lintian)
    p = sub.add_parser("desktop")
    p.add_argument("--layouts", required=True, help="the build's layout sets, for the walk's titles and pictures")
    p.set_defaults(run=desktop)
    return run_command(parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
