#!/usr/bin/python3
"""Reads a DXF marker with ezdxf (Debian python3-ezdxf) and lists where each
INSERT lays its block's outline (the closed POLYLINE of layer 1), in world
coordinates, as ezdxf itself transforms it: one line per INSERT,
"insert NAME x1 y1 x2 y2 ...". A marker test compares them with where the
pieces lie.

usage: ezdxf_placed.py FILE   (exit 2 when ezdxf is missing, 1 when the
file cannot be read)"""
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(2)


def main(path):
    try:
        doc = ezdxf.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as e:
        print("unreadable", e)
        return 1
    print("audit errors", len(doc.audit().errors))
    for e in doc.modelspace():
        if e.dxftype() != "INSERT":
            continue
        points = []
        for v in e.virtual_entities():
            if v.dxftype() == "POLYLINE" and v.dxf.layer == "1":
                ocs = v.ocs()  # a mirror flips the extrusion: the vertices are OCS
                points = [ocs.to_wcs(p) for p in v.points()]
                break
        print("insert", e.dxf.name, " ".join("%.6f %.6f" % (p[0], p[1]) for p in points))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
