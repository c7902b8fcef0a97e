#!/usr/bin/env python3
"""Compares the host database that was exported (BEFORE, qvhost --json) with the one that
importing the exported file gave (AFTER), for the export's tests.

usage: compare_hosts.py BEFORE.json AFTER.json RELEASE [ACI.json]
ACI.json lists the drawing colour of each host colour; colours are compared through it.
Prints one line per difference and exits 1 when there is any. What the release (or the
import) cannot give back is left out of the comparison, each with its reason below.
"""
import json
import math
import sys

before = json.load(open(sys.argv[1], encoding="utf-8"))
after = json.load(open(sys.argv[2], encoding="utf-8"))
release = sys.argv[3]
aci = json.load(open(sys.argv[4])) if len(sys.argv) > 4 else list(range(256))
r12 = release == "R12"
problems = []


def close(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def close_pt(a, b):
    return a is not None and b is not None and all(close(x, y) for x, y in zip(a, b))


def level_names(db):
    names = {}
    for lv in db["levels"]:
        name = lv["name"]
        if name.strip() == "" and name in ("", " "):
            name = "Unnamed Level %d" % lv["number"]
        names[lv["number"]] = name.strip()
    return names


before_levels, after_levels = level_names(before), level_names(after)


def level_of(db_levels, e):
    name = db_levels.get(e["level"], "?")
    return name.upper() if r12 else name


def arc_ends(g):
    return g["startPoint"], g["endPoint"]


def same(b, a):
    """True when entity a (after) gives back entity b (before)."""
    if level_of(before_levels, b) != level_of(after_levels, a):
        return False
    if aci[b["color"]] != aci[a["color"]]:
        return False
    gb, ga = b["geometry"], a["geometry"]
    t = b["type"]
    if t in ("line", "arc", "nurbs", "spline") and b["lineStyle"] != a["lineStyle"]:
        return False
    if t == "point":
        return close_pt(gb["position"], ga["position"])
    if t == "line":
        return close_pt(gb["start"], ga["start"]) and close_pt(gb["end"], ga["end"])
    if t == "arc":
        if not (close_pt(gb["centre"], ga["centre"]) and close(gb["radius"], ga["radius"])):
            return False
        if not close_pt(gb["normal"], ga["normal"]):
            return False
        if abs(abs(gb["sweep"]) - 2 * math.pi) < 1e-6:
            return abs(abs(ga["sweep"]) - 2 * math.pi) < 1e-6
        # the same arc may come back with its ends swapped and its sweep positive
        if not close(abs(gb["sweep"]), abs(ga["sweep"])):
            return False
        sb, eb = arc_ends(gb)
        sa, ea = arc_ends(ga)
        return (close_pt(sb, sa) and close_pt(eb, ea)) or (close_pt(sb, ea) and close_pt(eb, sa))
    if t in ("nurbs", "spline"):
        first = gb["nodes"][0] if t == "spline" else gb["firstPoint"]
        last = gb["nodes"][-1] if t == "spline" else gb["lastPoint"]
        if t == "nurbs" and not any(gb["firstPoint"]):
            first, last = None, None  # a hand-written curve without its end points
        if first is not None and not (close_pt(first, ga["firstPoint"]) and close_pt(last, ga["lastPoint"])):
            return False
        if t == "nurbs" and first is None and gb["t1"] == gb["knots"][0] and gb["t2"] == gb["knots"][-1]:
            return (all(close_pt(p, q) for p, q in zip(gb["controlPoints"], ga["controlPoints"]))
                    and len(gb["controlPoints"]) == len(ga["controlPoints"]))
        return True
    if t == "note":
        if gb["text"] != ga["text"] or not close(gb["height"], ga["height"]):
            return False
        # Single-line texts at their base line keep their place; a note written as MText is
        # anchored at the corner of its text box, and a justified text at its alignment point.
        if gb["hJust"] == 0 and gb["vJust"] == 3 and "\n" not in gb["text"]:
            return close_pt(gb["position"], ga["position"])
        return True
    if t in ("surface", "solid"):
        return close_pt(gb["boxMin"], ga["boxMin"]) and close_pt(gb["boxMax"], ga["boxMax"])
    if t == "leader":
        return all(close_pt(p, q) for p, q in zip(gb["vertices"], ga["vertices"])) and \
            len(gb["vertices"]) == len(ga["vertices"]) and gb["arrow"] == ga["arrow"]
    return True


def expected(e):
    """Whether the entity must come back, and as which type."""
    t = e["type"]
    if e["blanked"]:
        return None  # written invisible; the import leaves invisible entities out
    if t == "dimension":
        return None  # dimensions are written as plain geometry, which comes back as such
    if r12 and t in ("surface", "solid"):
        return None  # R12 has no ACIS bodies
    if r12 and t in ("nurbs", "spline", "leader"):
        return None  # R12: polylines through the curve, lines and a solid arrowhead
    if r12 and t == "note" and "\n" in e["geometry"]["text"]:
        return None  # R12: one text per line
    return "nurbs" if t == "spline" else t


pool = list(after["entities"])
for index, b in enumerate(before["entities"]):
    want = expected(b)
    if want is None:
        continue
    match = next((a for a in pool if a["type"] == want and same(b, a)), None)
    if match is None:
        problems.append("entity %d (%s) not given back" % (index, b["type"]))
    else:
        pool.remove(match)

if not r12:
    extra = [a["type"] for a in pool]
    if any(b["type"] == "dimension" for b in before["entities"]):
        # the geometry of dimensions comes back as what it was written as
        extra = [t for t in extra if t not in ("line", "arc", "note")]
    if extra:
        problems.append("entities not exported: %s" % extra)

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
