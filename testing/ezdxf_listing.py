#!/usr/bin/python3
"""Reads a DXF file with ezdxf (Debian python3-ezdxf) and lists what a test
compares: the audit's errors, the blocks with their entity counts, the
INSERTs, the vertices per layer and the texts with their layers.

usage: ezdxf_listing.py FILE   (exit 2 when ezdxf is missing, 1 when the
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
    sys.exit(main(sys.argv[1]))
