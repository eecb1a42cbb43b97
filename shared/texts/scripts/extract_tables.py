#!/usr/bin/env python3
"""Extracts the text tables of the localised text modules from the design
documents into one JSON data file per module.

    extract_tables.py --out shared/texts/data DOCUMENT.md [DOCUMENT.md ...]

The documents are Markdown. Every section whose heading is "# <label>: <title>"
and whose title is listed in SECTIONS holds text tables: rows that start with
"| `Constant` |", the second cell being the English default. Two notations are
in use and each section names its own:

  words    quoted fragments joined by the words (line break), (line feed) and
           (double quote), e.g. "Line one" (line break) "Line two"
  escapes  one quoted text in which \\r is a carriage return and \\n a line feed
  prose    quoted fragments joined by "then one line break, then" (one carriage
           return) and "then a blank line, then" (two)
  lists    one quoted text whose own double quotes stand inside it, maybe
           followed by a remark in brackets ("Every: " (ends in a blank));
           or a list constant, 'list of N rows: "a", "b", ...' (rows joined
           by carriage returns; '... rows joined by line feeds: ...' by line
           feeds) or 'list of N rows, the same as `Other`'
  pieces   quoted pieces joined by + CR + (one carriage return per CR, as in
           "a" + CR CR + "b"); a text runs from its first to its last double
           quote, and quotes inside belong to it

In all, "\\|" inside a cell is a vertical bar of the text. A forwarder is
written either as 'returns `Target`: "default"' in the default column or as
"`Name` -> `Target`" (with an arrow) in the constant column; it gets no text of
its own, and the default quoted beside it must equal the target's.

A cell that describes a text in words instead of quoting it (a web address, a
notice whose wording is ours) takes its text from own_texts.json in the output
folder; such an entry is marked "own" in the data. An entry of own_texts.json
marked "added": true is a text of ours that no document names (a message of a
behaviour the documents leave open); it is added after its module's
constants.

The sections titled "Services of Localised texts" list constants with their
keys and defaults, mostly ones that the tables define too: each such line is
checked against the tables, and a constant that no table holds is added after
the tables' constants of its module.

Nothing is written unless every row parses and every check passes.

    extract_tables.py --getters MODULE --out FOLDER DOCUMENT.md [...]

collects instead the text getters of one application module whose getters
sit in nested sections (MODULE is "TavrelUI.Strings"): every line of the form
- `MODULE.<section path>.<Name>`: text getter, key "<key>", English default "<text>"
and every table row of the form
| `MODULE.<section path>.<Name>` | "<key>" | "<text in the escapes notation>" |
in any section becomes the constant "<section path>.<Name>" with that key and
default. The key is the innermost section's name, a full stop and the
constant's name (the module's last name for a constant of the module itself);
a line may leave it out, and one that states it must state that. Lines that
name the same getter more than once must agree. FOLDER then receives
MODULE.json and a modules.json naming MODULE alone.

    extract_tables.py --rows TITLE [--namespace NS] --out FOLDER DOCUMENT.md [...]

collects instead the table rows of the sections titled TITLE whose constant
cell names its module, "| `Module.Name` | "<text in the escapes notation>" |
<use> |"; a default described in words comes from own_texts.json in FOLDER
under the key "Module.Name". Every constant keeps its key "Module.Name"; with
NS its getters go into the modules NS.Module (the C++ namespace NS::Module,
so that an application's own names cannot clash with them). FOLDER receives
one data file per module, in the order of their first rows, and a
modules.json naming them.
"""

import argparse
import json
import os
import re
import sys

# Section title -> (notation, module). A module of None means the section
# names its modules itself in lines of the form *`Module`*.
SECTIONS = {
    "Small text modules": ("words", None),
    "Main texts (1)": ("words", "Vask3_10_Strings"),
    "Main texts (2)": ("words", "Vask3_10_Strings"),
    "Main texts (3)": ("words", "Vask3_10_Strings"),
    "Main texts (4)": ("words", "Vask3_10_Strings"),
    "Main texts (second half)": ("escapes", "Vask3_10_Strings"),
    "Dialog texts": ("escapes", "DialogStrings"),
    "Revised main texts": ("escapes", "Vask3_10_StringsCHANGED"),
    "Wizard texts": ("escapes", "Vask3_10_WizardStrings"),
    "Revised wizard texts": ("escapes", "Vask3_10_WizardStringsCHANGED"),
    "Display-matching texts": ("escapes", "DunmorStrings2"),
    "Update and sharing texts": ("prose", "SoftwareUpdateSTRs"),
    "Soft-proof texts": ("pieces", "DunmorStrings"),
    "Utility texts for general use, preferences, status and certification": ("lists", None),
    "Utility texts for the log, room light, profile manager and notifications": ("lists", None),
}
# Modules that belong to one application: written only with --local NAME
# (into that application's data folder), left out otherwise.
LOCAL = {
    "UtilityStrings": "utility",
    "UtilityStringsCHANGED": "utility",
}
# Modules of which only some constants are taken so far, keyed by section and
# module: the rows of the others are skipped unread, until the module's own
# work takes them all.
SELECTED = {}
SERVICES_TITLE = "Services of Localised texts"

HEADING = re.compile(r"^# [^:]+: (.+?)\s*$")
MODULE_LINE = re.compile(r"^\*`([A-Za-z_][A-Za-z0-9_]*)`\*\s*$|^Module `([A-Za-z_][A-Za-z0-9_]*)` \(keys ")
ROW = re.compile(r"^\| `")
IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
WORDS = {"line break": "\r", "line feed": "\n", "double quote": '"'}
PROSE = {"one line break": "\r", "a blank line": "\r\r"}


class ExtractError(Exception):
    pass


def split_cells(row):
    """Cells of a Markdown table row; "\\|" does not split."""
    body = row.strip()
    if not (body.startswith("|") and body.endswith("|")):
        raise ExtractError("not a table row")
    body = body[1:-1]
    return [c.strip() for c in re.split(r"(?<!\\)\|", body)]


def unescape_bar(text):
    return text.replace("\\|", "|")


def parse_words(cell):
    """ "a" (line break) "b" ... -> text."""
    out = []
    pos = 0
    token = re.compile(r'\s+|"([^"]*)"|\((line break|line feed|double quote)\)')
    while pos < len(cell):
        m = token.match(cell, pos)
        if not m:
            raise ExtractError("unexpected text in quoted default: %r" % cell[pos:pos + 40])
        if m.group(1) is not None:
            out.append(unescape_bar(m.group(1)))
        elif m.group(2) is not None:
            out.append(WORDS[m.group(2)])
        pos = m.end()
    if not out:
        raise ExtractError("empty default")
    return "".join(out)


def parse_prose(cell):
    """ "a" then a blank line, then "b" ... -> text."""
    out = []
    pos = 0
    token = re.compile(r'\s+|"([^"]*)"|then (one line break|a blank line), then')
    while pos < len(cell):
        m = token.match(cell, pos)
        if not m:
            raise ExtractError("unexpected text in quoted default: %r" % cell[pos:pos + 40])
        if m.group(1) is not None:
            out.append(unescape_bar(m.group(1)))
        elif m.group(2) is not None:
            out.append(PROSE[m.group(2)])
        pos = m.end()
    if not out:
        raise ExtractError("empty default")
    return "".join(out)


def parse_escapes(cell):
    """ "a\\rb\\nc" -> text."""
    if len(cell) < 2 or not (cell.startswith('"') and cell.endswith('"')):
        raise ExtractError("default is not one quoted text: %r" % cell[:60])
    inner = cell[1:-1]
    out = []
    i = 0
    while i < len(inner):
        ch = inner[i]
        if ch == "\\":
            nxt = inner[i + 1:i + 2]
            if nxt == "r":
                out.append("\r")
            elif nxt == "n":
                out.append("\n")
            elif nxt == "|":
                out.append("|")
            else:
                raise ExtractError("unknown escape \\%s" % nxt)
            i += 2
            continue
        out.append(ch)
        i += 1
    return "".join(out)


def parse_lists(cell, siblings=None):
    """ "text" (remark) | list of N rows[ joined by line feeds]: "a", "b" |
    list of N rows, the same as `Other` -> text. `siblings` gives the texts
    of the module's constants so far."""
    m = re.fullmatch(r'list of (\d+) rows(?: joined by (line feeds))?: (.*)', cell)
    if m:
        rows = re.findall(r'"([^"]*)"', m.group(3))
        if re.sub(r'"[^"]*"|[,\s]', "", m.group(3)):
            raise ExtractError("unexpected text among the rows: %r" % m.group(3)[:60])
        if len(rows) != int(m.group(1)):
            raise ExtractError("%s rows announced, %d given" % (m.group(1), len(rows)))
        return ("\n" if m.group(2) else "\r").join(unescape_bar(r) for r in rows)
    m = re.fullmatch(r'list of (\d+) rows, the same as `(%s)`' % IDENT, cell)
    if m:
        if siblings is None or m.group(2) not in siblings:
            raise ExtractError("the list %s is not declared before" % m.group(2))
        text = siblings[m.group(2)]
        if len(re.split(r"\r\n|\r|\n", text)) != int(m.group(1)):
            raise ExtractError("%s rows announced, %s has others" % (m.group(1), m.group(2)))
        return text
    m = re.fullmatch(r'"(.*)"(?:\s*\([^"()]*\))?', cell)
    if not m:
        raise ExtractError("default is not one quoted text: %r" % cell[:60])
    return unescape_bar(m.group(1))


def is_list_cell(cell):
    return cell.startswith("list of ")


def parse_pieces(cell):
    """ "a" + CR CR + "b" -> text."""
    if len(cell) < 2 or not (cell.startswith('"') and cell.endswith('"')):
        raise ExtractError("default is not quoted: %r" % cell[:60])
    joint = re.compile(r'"\s*\+\s*((?:CR\s+)+)\+\s*"')
    out = []
    pos = 1
    for m in joint.finditer(cell, 1, len(cell) - 1):
        out.append(cell[pos:m.start()])
        out.append("\r" * m.group(1).split().count("CR"))
        pos = m.end()
    out.append(cell[pos:-1])
    return unescape_bar("".join(out))


def is_quoted(cell):
    return cell.startswith('"')


def parse_default(cell, notation, siblings=None):
    if notation == "lists":
        return parse_lists(cell, siblings)
    return {"words": parse_words, "prose": parse_prose, "pieces": parse_pieces}.get(notation, parse_escapes)(cell)


def qualify(target, module):
    return target if "." in target else module + "." + target


def parse_row(cells, notation, module, own_texts, siblings=None):
    """One table row -> entry dict (plus the default a forwarder row states)."""
    if len(cells) < 2:
        raise ExtractError("row has fewer than two cells")
    name_cell, default_cell = cells[0], cells[1]

    m = re.fullmatch(r"`(%s)`\s*(?:(?:→|->)\s*`(%s(?:\.%s)?)`)?" % (IDENT, IDENT, IDENT), name_cell)
    if not m:
        raise ExtractError("bad constant cell %r" % name_cell)
    name, arrow_target = m.group(1), m.group(2)
    key = module + "." + name

    fm = re.fullmatch(r"returns `(%s(?:\.%s)?)`:\s*(.*)" % (IDENT, IDENT), default_cell)
    if arrow_target or fm:
        target = arrow_target or fm.group(1)
        stated = parse_default(fm.group(2) if fm else default_cell, notation)
        return {"name": name, "forward": qualify(target, module)}, stated

    if is_quoted(default_cell) or (notation == "lists" and is_list_cell(default_cell)):
        return {"name": name, "english": parse_default(default_cell, notation, siblings)}, None

    if key not in own_texts:
        raise ExtractError("%s: default is described in words (%r); give its text in own_texts.json"
                           % (key, default_cell[:60]))
    return {"name": name, "english": own_texts[key]["text"], "own": True}, None


def read_sections(paths):
    """Yields (path, line number, title, lines) for every section."""
    for path in paths:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        title, start, body = None, 0, []
        for number, line in enumerate(lines, 1):
            m = HEADING.match(line)
            if m:
                if title is not None:
                    yield path, start, title, body
                title, start, body = m.group(1), number, []
            elif title is not None:
                body.append((number, line))
        if title is not None:
            yield path, start, title, body


def extract(paths, own_texts, table_only=(), local=None):
    modules = {}          # module -> list of entries, in declaration order
    stated_targets = []   # (where, key, target, stated default)
    services = []         # (where, line text)
    for path, start, title, body in read_sections(paths):
        if title == SERVICES_TITLE:
            # The service lists name shared modules only.
            if path in table_only or local is not None:
                continue
            services.extend(("%s:%d" % (path, n), line) for n, line in body if line.startswith("- `"))
            continue
        if title not in SECTIONS:
            continue
        notation, module = SECTIONS[title]
        for number, line in body:
            where = "%s:%d" % (path, number)
            mm = MODULE_LINE.match(line)
            if mm and SECTIONS[title][1] is None:
                module = mm.group(1) or mm.group(2)
                continue
            if not ROW.match(line):
                continue
            if module is None:
                raise ExtractError("%s: table row before any module line" % where)
            if LOCAL.get(module) != local:
                continue
            if (title, module) in SELECTED:
                nm = re.match(r"\| `(%s)`" % IDENT, line)
                if not nm or nm.group(1) not in SELECTED[(title, module)]:
                    continue
            siblings = {e["name"]: e["english"] for e in modules.get(module, []) if "english" in e}
            try:
                entry, stated = parse_row(split_cells(line), notation, module, own_texts, siblings)
            except ExtractError as e:
                raise ExtractError("%s: %s" % (where, e))
            entries = modules.setdefault(module, [])
            if any(e["name"] == entry["name"] for e in entries):
                raise ExtractError("%s: %s.%s declared twice" % (where, module, entry["name"]))
            entries.append(entry)
            if stated is not None:
                stated_targets.append((where, module + "." + entry["name"], entry["forward"], stated))
    return modules, stated_targets, services


def english_of(modules, key, seen=()):
    module, _, name = key.partition(".")
    for e in modules.get(module, []):
        if e["name"] == name:
            if "forward" in e:
                if key in seen:
                    raise ExtractError("forwarding loop at %s" % key)
                return english_of(modules, e["forward"], seen + (key,))
            return e["english"]
    raise ExtractError("no constant %s" % key)


def entry_of(modules, key):
    module, _, name = key.partition(".")
    for e in modules.get(module, []):
        if e["name"] == name:
            return e
    raise ExtractError("no constant %s" % key)


def check(modules, stated_targets, services):
    for where, key, target, stated in stated_targets:
        if "forward" in entry_of(modules, target):
            raise ExtractError("%s: %s forwards to the forwarder %s" % (where, key, target))
        actual = english_of(modules, target)
        if actual != stated:
            raise ExtractError("%s: %s states %r for %s, which holds %r" % (where, key, stated, target, actual))
    for where, line in services:
        m = re.match(r"- `(%s\.%s)`: (.*)$" % (IDENT, IDENT), line)
        if not m:
            raise ExtractError("%s: unreadable line" % where)
        key, rest = m.group(1), m.group(2)
        module, _, name = key.partition(".")
        if not any(e["name"] == name for e in modules.get(module, [])):
            dm = re.search(r'key "%s"\); returns the localised text with the English default "([^"]*)"'
                           % re.escape(key), rest)
            if not dm or module not in modules:
                raise ExtractError("%s: %s is in no table and its line gives no default" % (where, key))
            modules[module].append({"name": name, "english": dm.group(1)})
            continue
        entry = entry_of(modules, key)
        fm = re.match(r"returns `(%s\.%s)`" % (IDENT, IDENT), rest)
        if fm:
            if entry.get("forward") != fm.group(1):
                raise ExtractError("%s: %s should forward to %s" % (where, key, fm.group(1)))
            continue
        km = re.search(r'key "([^"]+)"', rest)
        dm = re.search(r'English default "([^"]*)"', rest)
        if not km or not dm:
            raise ExtractError("%s: no key or default in line" % where)
        if km.group(1) != key:
            raise ExtractError("%s: key %s differs from %s" % (where, km.group(1), key))
        if "forward" in entry or entry["english"] != dm.group(1):
            raise ExtractError("%s: %s differs from its table" % (where, key))


def add_own_texts(modules, own_texts):
    """Appends the own texts marked "added" (texts of ours that no document
    names) after the constants of their modules, in the file's order."""
    for key, own in own_texts.items():
        if not own.get("added"):
            continue
        module, _, name = key.partition(".")
        if module not in modules:
            continue
        if any(e["name"] == name for e in modules[module]):
            raise ExtractError("own_texts.json adds %s, which a table declares" % key)
        modules[module].append({"name": name, "english": own["text"], "own": True})


def getter_line(line, line_re, row_head, path, number, module):
    """(name, stated key or None, default) of one service line or table row of
    `module`'s getters, None for any other line."""
    m = line_re.match(line)
    if m:
        return m.group(1), m.group(2), m.group(3)
    if line.startswith("- `%s." % module) and "text getter" in line:
        raise ExtractError("%s:%d: unreadable getter line" % (path, number))
    m = row_head.match(line)
    if not m:
        return None
    try:
        cells = split_cells(line)
        if len(cells) != 3 or not (cells[1].startswith('"') and cells[1].endswith('"')):
            raise ExtractError("a getter row has the getter, the quoted key and the quoted default")
        return m.group(1), cells[1][1:-1], parse_escapes(cells[2])
    except ExtractError as e:
        raise ExtractError("%s:%d: %s" % (path, number, e))


def extract_getters(paths, module):
    """The text getters of `module` declared in service lines and in table rows
    ("| `MODULE.<path>.<Name>` | "<key>" | "<default>" |", the default in the
    escapes notation), in order."""
    line_re = re.compile(r'^- `%s\.((?:%s\.)*%s)`: text getter(?:, key "([^"]+)")?[,;] English default "([^"]*)"'
                         % (re.escape(module), IDENT, IDENT))
    row_head = re.compile(r'^\| `%s\.((?:%s\.)*%s)` \|' % (re.escape(module), IDENT, IDENT))
    entries = []
    for path, start, title, body in read_sections(paths):
        for number, line in body:
            found = getter_line(line, line_re, row_head, path, number, module)
            if found is None:
                continue
            name, stated, english = found
            parts = (module.split(".")[-1:] + name.split("."))[-2:]
            key = ".".join(parts)
            if stated is not None and stated != key:
                raise ExtractError("%s:%d: key %s should be %s" % (path, number, stated, key))
            entry = {"name": name, "key": key, "english": english}
            same = [e for e in entries if e["name"] == entry["name"]]
            if same and same[0] != entry:
                raise ExtractError("%s:%d: %s.%s differs from its earlier line" % (path, number, module, entry["name"]))
            if any(e["key"] == entry["key"] and e["name"] != entry["name"] for e in entries):
                raise ExtractError("%s:%d: key %s is used twice" % (path, number, entry["key"]))
            if not same:
                entries.append(entry)
    if not entries:
        raise ExtractError("no text getter of %s found" % module)
    return {module: entries}


def extract_rows(paths, title, namespace, own_texts):
    """The rows of the sections titled `title` whose constant cells carry their
    module, grouped by module in the order of their first rows."""
    cell = re.compile(r"`(%s)\.(%s)`" % (IDENT, IDENT))
    modules = {}
    used_own = set()
    for path, start, section, body in read_sections(paths):
        if section != title:
            continue
        for number, line in body:
            if not ROW.match(line):
                continue
            where = "%s:%d" % (path, number)
            try:
                cells = split_cells(line)
                m = cell.fullmatch(cells[0])
                if not m:
                    continue  # a row of another kind (a module list)
                if len(cells) < 2:
                    raise ExtractError("row has fewer than two cells")
                module, name = m.group(1), m.group(2)
                key = module + "." + name
                if is_quoted(cells[1]):
                    entry = {"name": name, "key": key, "english": parse_escapes(cells[1])}
                elif key in own_texts:
                    entry = {"name": name, "key": key, "english": own_texts[key]["text"], "own": True}
                    used_own.add(key)
                else:
                    raise ExtractError("%s: default is described in words (%r); give its text in own_texts.json"
                                       % (key, cells[1][:60]))
            except ExtractError as e:
                raise ExtractError("%s: %s" % (where, e))
            target = namespace + "." + module if namespace else module
            entries = modules.setdefault(target, [])
            if any(e["name"] == name for e in entries):
                raise ExtractError("%s: %s declared twice" % (where, key))
            entries.append(entry)
    if not modules:
        raise ExtractError("no rows in a section titled %r" % title)
    unused = set(own_texts) - used_own
    if unused:
        raise ExtractError("own_texts.json names constants without a described default: %s" % ", ".join(sorted(unused)))
    return modules


def write(out, modules):
    os.makedirs(out, exist_ok=True)
    for module, entries in modules.items():
        path = os.path.join(out, module + ".json")
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write('{\n  "module": %s,\n  "constants": [\n' % json.dumps(module))
            f.write(",\n".join("    " + json.dumps(e, ensure_ascii=False) for e in entries))
            f.write("\n  ]\n}\n")
    with open(os.path.join(out, "modules.json"), "w", encoding="utf-8", newline="\n") as f:
        json.dump(list(modules), f, indent=2)
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", required=True, help="folder of the data files (holds own_texts.json)")
    ap.add_argument("--getters", metavar="MODULE", help="collect the text getters of one nested module")
    ap.add_argument("--tables-only", metavar="DOCUMENT", action="append", default=[],
                    help="a further document whose text tables are read but whose service lines "
                         "(texts described in words) are not checked")
    ap.add_argument("--rows", metavar="TITLE", help="collect the module-qualified rows of the sections TITLE")
    ap.add_argument("--namespace", metavar="NS", help="with --rows: the modules' enclosing namespace")
    ap.add_argument("--local", metavar="NAME",
                    help="write only the modules of one application (NAME as in LOCAL), into its own "
                         "data folder; without it those modules are left out")
    ap.add_argument("documents", nargs="+")
    args = ap.parse_args()
    if args.rows:
        own_path = os.path.join(args.out, "own_texts.json")
        own_texts = {}
        if os.path.exists(own_path):
            with open(own_path, encoding="utf-8") as f:
                own_texts = json.load(f)
        try:
            modules = extract_rows(args.documents, args.rows, args.namespace, own_texts)
        except ExtractError as e:
            print("extract_tables: %s" % e, file=sys.stderr)
            return 1
        write(args.out, modules)
        for module, entries in modules.items():
            print("%-32s %4d constants" % (module, len(entries)))
        print("%-32s %4d constants" % ("total", sum(len(e) for e in modules.values())))
        return 0
    if args.getters:
        try:
            modules = extract_getters(args.documents, args.getters)
        except ExtractError as e:
            print("extract_tables: %s" % e, file=sys.stderr)
            return 1
        write(args.out, modules)
        print("%-32s %4d constants" % (args.getters, len(modules[args.getters])))
        return 0
    own_path = os.path.join(args.out, "own_texts.json")
    own_texts = {}
    if os.path.exists(own_path):
        with open(own_path, encoding="utf-8") as f:
            own_texts = json.load(f)
    try:
        modules, stated, services = extract(args.documents + args.tables_only, own_texts, set(args.tables_only),
                                            args.local)
        if not modules:
            raise ExtractError("no text tables found")
        check(modules, stated, services)
        add_own_texts(modules, own_texts)
        used_own = {m + "." + e["name"] for m, es in modules.items() for e in es if e.get("own")}
        unused = set(own_texts) - used_own
        if unused:
            raise ExtractError("own_texts.json names constants without a described default: %s"
                               % ", ".join(sorted(unused)))
    except ExtractError as e:
        print("extract_tables: %s" % e, file=sys.stderr)
        return 1
    write(args.out, modules)
    for module, entries in modules.items():
        fwd = sum(1 for e in entries if "forward" in e)
        print("%-32s %4d constants (%d forwarders)" % (module, len(entries), fwd))
    print("%-32s %4d constants" % ("total", sum(len(e) for e in modules.values())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
