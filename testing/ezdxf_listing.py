#!/usr/bin/python3
"""Reads a DXF file with ezdxf (Debian python3-ezdxf) and lists what a test
compares: the audit's errors, the blocks with their entity counts, the
INSERTs, the vertices per layer and the texts with their layers.

With --geometry it lists instead, block by block in file order, each
POLYLINE (layer, closed or open, its vertices, then each vertex with a
direction as a notch), LINE, POINT and TEXT with their coordinates, and every INSERT with its point: what a test needs to
rebuild each size's outline and grade points.

usage: ezdxf_listing.py [--geometry] FILE   (exit 2 when ezdxf is missing,
1 when the file cannot be read)"""
import sys

try:
    import ezdxf
except ImportError:
    sys.exit(2)


def xy(v):
    return "%.4f %.4f" % (v.x, v.y)


def geometry(doc):
    for block in doc.blocks:
        if block.name.startswith("*") or block.name.startswith("$"):
            continue
        print("block", block.name)
        for e in block:
            t = e.dxftype()
            if t == "POLYLINE":
                kind = "closed" if e.is_closed else "open"
                points = " ".join(xy(v.dxf.location) for v in e.vertices)
                print("  polyline", e.dxf.layer, kind, points)
                # A vertex with a direction (group 50) is a notch on its line.
                for v in e.vertices:
                    if v.dxf.hasattr("tangent"):
                        print("  notch", e.dxf.layer, xy(v.dxf.location))
            elif t == "LINE":
                print("  line", e.dxf.layer, xy(e.dxf.start), xy(e.dxf.end))
            elif t == "POINT":
                print("  point", e.dxf.layer, xy(e.dxf.location))
            elif t == "TEXT":
                print("  text", e.dxf.layer, xy(e.dxf.insert), e.dxf.text)
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            print("insert", e.dxf.name, xy(e.dxf.insert))


def main(path, shapes=False):
    try:
        doc = ezdxf.readfile(path)
    except (IOError, ezdxf.DXFStructureError) as e:
        print("unreadable", e)
        return 1
    if shapes:
        geometry(doc)
        return 0
    auditor = doc.audit()
    print("audit errors", len(auditor.errors))
    for e in auditor.errors:
        print("  error", e.message)
    vertices = {}
    texts = []

    def walk(entities):
        for e in entities:
            t = e.dxftype()
            if t == "POLYLINE":
                vertices[e.dxf.layer] = vertices.get(e.dxf.layer, 0) + len(e.vertices)
            elif t == "LINE":
                vertices[e.dxf.layer] = vertices.get(e.dxf.layer, 0) + 2
            elif t == "TEXT":
                texts.append((e.dxf.layer, e.dxf.text))

    for block in doc.blocks:
        if block.name.startswith("*") or block.name.startswith("$"):
            continue
        print("block", block.name, len(block))
        walk(block)
    for e in doc.modelspace():
        if e.dxftype() == "INSERT":
            print("insert", e.dxf.name, "%.4f" % e.dxf.insert.x, "%.4f" % e.dxf.insert.y)
    walk(doc.modelspace())
    for layer in sorted(vertices):
        print("layer", layer, "vertices", vertices[layer])
    for layer, text in texts:
        print("text", layer, text)
    return 0


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--geometry":
        sys.exit(main(sys.argv[2], True))
    sys.exit(main(sys.argv[1]))
