#!/usr/bin/env python3
"""Every XML file a calibration run writes passes a strict XML 1.0 parser.

A grey calibration runs through engine-run on the one-display virtual
hardware and is saved as a profile, in fresh XDG folders whose preference
files already hold values an older version wrote in a form strict readers
refuse (character references to control characters, bytes that are no
UTF-8). A second run follows once the first has written the display's
history and record and a byte that is no UTF-8 has been put into an old
record of each. Afterwards every file below the XDG folders that starts like
an XML document is parsed with the Python standard library's expat, which
refuses what XML 1.0 does not allow, and the old values are checked to have
come through in the characters XML 1.0 allows.

    strict_xml_files.py ENGINE_RUN DESCRIPTION
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.parsers.expat
from xml.dom import minidom

GREY_LIST = "0,17,54,56,7,10,19,21,98,104,22,23,24,112,25,57,111,21,25,67,18,29,33"

# Written by an older version: a control character as a reference and as a
# raw byte, and a Latin-1 byte that is no UTF-8.
OLD_PREFERENCES = (b'<?xml version="1.0" encoding="UTF-8"?><Preferences App="Tavrel X2">'
                   b"<oldNote>a&#25;b\x01c\xe9d</oldNote></Preferences>")
OLD_NOTE = "abc\ufffdd"


def strict_parse(path):
    """The parse error of the file, None when it is well-formed XML 1.0."""
    parser = xml.parsers.expat.ParserCreate()
    with open(path, "rb") as f:
        try:
            parser.ParseFile(f)
        except xml.parsers.expat.ExpatError as e:
            return str(e)
    return None


def xml_files(top):
    """The XML files below top, without the damaged files the writers kept aside."""
    for folder, _, names in os.walk(top):
        for name in names:
            if ".bad" in name.lower():
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                if f.read(5) == b"<?xml":
                    yield path


def element_text(path, name):
    nodes = minidom.parse(path).getElementsByTagName(name)
    return "".join(n.data for n in nodes[0].childNodes if n.nodeType == n.TEXT_NODE) if nodes else None


def damage(path):
    """Puts a Latin-1 byte, no UTF-8, into the first element text of the file."""
    with open(path, "rb") as f:
        content = f.read()
    at = content.find(b"</", content.find(b"<", content.find(b"?>") + 2) + 1)
    with open(path, "wb") as f:
        f.write(content[:at] + b"\xe9" + content[at:])


def main():
    engine_run, description = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="strict-xml-")
    failures = []
    try:
        config, data = os.path.join(work, "config"), os.path.join(work, "data")
        shutil.copy(description, os.path.join(work, "description.json"))
        main_prefs = os.path.join(config, "Morvaleen", "Tavrel X2", "Preferences.xml")
        utility_prefs = os.path.join(config, "Morvaleen", "TavrelUtility", "Preferences.xml")
        for path in (main_prefs, utility_prefs):
            os.makedirs(os.path.dirname(path))
            with open(path, "wb") as f:
                f.write(OLD_PREFERENCES)
        env = dict(os.environ, TAVREL_SIMULATION=os.path.join(work, "description.json"), XDG_CONFIG_HOME=config,
                   XDG_DATA_HOME=data, XDG_RUNTIME_DIR=work, QT_QPA_PLATFORM="offscreen")
        def calibrate(name):
            run = subprocess.run([engine_run, "--save", name, GREY_LIST], env=env, cwd=work,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)
            if run.returncode != 0:
                failures.append("engine-run failed (%d): %s" % (run.returncode, run.stderr.decode(errors="replace")))

        calibrate("Strict")
        damaged = [p for top in (config, data) for p in xml_files(top)
                   if p.endswith("_History.xml") or p.endswith("_Information.xml")]
        if len(damaged) != 2:
            failures.append("the first run wrote %d histories and records, not one of each" % len(damaged))
        for path in damaged:
            damage(path)
        calibrate("Strict again")

        written = sorted(p for top in (config, data) for p in xml_files(top))
        kinds = {"Preferences.xml": 0, "_Information.xml": 0, "_History.xml": 0}
        for path in written:
            for ending in kinds:
                if path.endswith(ending):
                    kinds[ending] += 1
            error = strict_parse(path)
            if error:
                failures.append("%s: %s" % (os.path.relpath(path, work), error))
        for ending, count in kinds.items():
            if count == 0:
                failures.append("the run wrote no file ending in " + ending)
        for path in (main_prefs, utility_prefs):
            if not strict_parse(path):
                note = element_text(path, "oldNote")
                if note != OLD_NOTE:
                    failures.append("%s: oldNote is %r, not %r" % (os.path.relpath(path, work), note, OLD_NOTE))
        print("%d XML files checked" % len(written))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
