#!/usr/bin/env python3
"""Reads DXF files with ezdxf, audits them and prints what it found, for the writer's tests.

With one file: "read VERSION", "audit ERRORS FIXES", each audit message as
"message CODE TEXT", then one line per entity of model space, paper space and every
named block: "entity SPACE TYPE LAYER".

With --each FILE... (or --each - to read the paths from standard input, one a line, as
they come): for every file, "file PATH", then "read VERSION" or
"failed TYPE: TEXT" when it does not load, "logged TEXT" for each complaint ezdxf makes
while loading, "audit ERRORS FIXES", each audit error as "error CODE TEXT" and each fix as "fix CODE TEXT".
"""
import io
import logging
import sys

try:
    import ezdxf
except ImportError:
    print("no-ezdxf")
    sys.exit(0)


def one(path):
    doc = ezdxf.readfile(path)
    print("read", doc.dxfversion)
    auditor = doc.audit()
    print("audit", len(auditor.errors), len(auditor.fixes))
    for e in list(auditor.errors) + list(auditor.fixes):
        print("message", e.code, e.message)
    for e in doc.modelspace():
        print("entity model", e.dxftype(), e.dxf.layer)
    for e in doc.active_layout():
        print("entity paper", e.dxftype(), e.dxf.layer)
    for block in doc.blocks:
        name = block.name.lower()
        if name.startswith("*model_space") or name.startswith("*paper_space"):
            continue
        for e in block:
            print("entity block:" + block.name, e.dxftype(), e.dxf.layer)


def each(paths):
    complaints = io.StringIO()
    handler = logging.StreamHandler(complaints)
    log = logging.getLogger("ezdxf")
    log.addHandler(handler)
    log.setLevel(logging.WARNING)
    for path in paths:
        print("file", path)
        complaints.seek(0)
        complaints.truncate()
        try:
            doc = ezdxf.readfile(path)
            auditor = doc.audit()
        except Exception as ex:  # any failure to load is what the test reports
            print("failed %s: %s" % (type(ex).__name__, str(ex).replace("\n", " ")[:300]))
            continue
        print("read", doc.dxfversion)
        for line in complaints.getvalue().splitlines():
            print("logged", line)
        print("audit", len(auditor.errors), len(auditor.fixes))
        for e in auditor.errors:
            print("error", e.code, e.message)
        for e in auditor.fixes:
            print("fix", e.code, e.message)
    sys.stdout.flush()


if len(sys.argv) == 3 and sys.argv[1:] == ["--each", "-"]:
    each(line.rstrip("\n") for line in sys.stdin if line.strip())
elif len(sys.argv) > 2 and sys.argv[1] == "--each":
    each(sys.argv[2:])
else:
    one(sys.argv[1])
