"""What a DXF holds as ezdxf reads it, in the form the import's census
gives: per block (and "*ENTITIES" for the model space) the points of its
VERTEX, LINE and POINT entities per layer, and its TEXT strings; then the
INSERT placements. The file must load both by readfile (strict) and by
recover.readfile (tolerant), and both must list the same.

  dxf_census.py FILE
"""
import sys

import ezdxf
from ezdxf import recover


def census(doc):
    out = []

    def entities(name, items):
        counts, texts = {}, []
        order = []
        for e in items:
            kind = e.dxftype()
            layer = e.dxf.layer
            n = 0
            if kind == "POLYLINE":
                n = len(e.vertices)
            elif kind == "LINE":
                n = 2
            elif kind == "POINT":
                n = 1
            elif kind == "TEXT":
                texts.append(e.dxf.text)
            if n:
                if layer not in counts:
                    order.append(layer)
                    counts[layer] = 0
                counts[layer] += n
        out.append("BLOCK " + name + " " + " ".join("%s:%d" % (l, counts[l]) for l in order))
        out.extend("TEXT " + name + " " + t for t in texts)

    for block in doc.blocks:
        if block.name.startswith("*") or block.name.startswith("$"):
            continue
        entities(block.name, block)
    entities("*ENTITIES", doc.modelspace())
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            out.append("INSERT %s %.4f %.4f %.4f" % (e.dxf.name, e.dxf.insert.x, e.dxf.insert.y, e.dxf.rotation))
    return out


def main():
    path = sys.argv[1]
    strict = census(ezdxf.readfile(path))
    doc, auditor = recover.readfile(path)
    tolerant = census(doc)
    if strict != tolerant:
        print("strict and tolerant loads differ", file=sys.stderr)
        return 1
    print("\n".join(strict))
    return 0


if __name__ == "__main__":
    sys.exit(main())
