#!/usr/bin/env python3
"""Reads a DXF file with ezdxf, audits it and prints what it found, for the writer's tests.

Output: "read VERSION", "audit ERRORS FIXES", each audit message as "message CODE TEXT",
then one line per entity of model space, paper space and every named block:
"entity SPACE TYPE LAYER".
"""
import sys

try:
    import ezdxf
except ImportError:
    print("no-ezdxf")
    sys.exit(0)

doc = ezdxf.readfile(sys.argv[1])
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
    if block.name.lower().startswith("*model_space") or block.name.lower().startswith("*paper_space"):
        continue
    for e in block:
        print("entity block:" + block.name, e.dxftype(), e.dxf.layer)
