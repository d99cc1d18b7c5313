#!/usr/bin/env python3
"""Writes a skirt garment for Vudo into the folder given: Skirt.Gar and its
sizes S and M (SkirtS.Gam, SkirtM.Gam), three piece kinds each (front and
back panels, trapezoids, and a waistband), one piece a kind. None of the
tests' garments: the walks on a real display lay it. WriteGarment writes
the other walks' garments the same way.

    python3 scripts/skirt_garment.py FOLDER
"""
import sys, os
def num(v): return ("%.3f" % v).rstrip("0").rstrip(".")
def gam(kinds):
    lines = []
    for name, q, pts in kinds:
        xs = [p[0] for p in pts]; ys = [p[1] for p in pts]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        lines += ["0,0,101", "%s,%s,0" % (num(x0 + (x1 - x0) * .2), num((y0 + y1) / 2)),
                  "%s,%s,0" % (num(x0 + (x1 - x0) * .8), num((y0 + y1) / 2)), "1,0,105",
                  '%s,%s,"%s"' % (num((x0 + x1) / 2), num((y0 + y1) / 2), name), "%d,0,110" % q,
                  "%s,%s,0" % (num(x0), num(x1)), "%s,%s,0" % (num(y0), num(y1))]
        for i, (x, y) in enumerate(pts + [pts[0]]):
            lines.append("%s,%s,%d" % (num(x), num(y), 1000 if i == 0 else 1001))
        lines.append("0,0,-1")
    return "\r\n".join(lines) + "\r\n"
# kinds(s): (name, pieces a garment, outline in cm) of each kind at scale s.
def WriteGarment(out, garment, sizes, kinds):
    names = [k[0] for k in kinds(1.0)]
    gar = ["6,10,0,%d,%d" % (len(sizes), len(names))] + ['"%s"' % code for code, _ in sizes]
    gar += ['0,"%s",""' % garment] + ['%d,"%s",""' % (i + 1, n) for i, n in enumerate(names)]
    open(os.path.join(out, garment + ".Gar"), "w", newline="").write("\r\n".join(gar) + "\r\n")
    for code, s in sizes:
        open(os.path.join(out, "%s%s.Gam" % (garment, code)), "w", newline="").write(gam(kinds(s)))
def skirt(s):
    return [("FrontPanel", 1, [(0, 0), (60 * s, 6 * s), (60 * s, 34 * s), (0, 40 * s)]),
            ("BackPanel", 1, [(0, 0), (62 * s, 5 * s), (62 * s, 37 * s), (0, 42 * s)]),
            ("Waistband", 1, [(0, 0), (70 * s, 0), (70 * s, 8 * s), (0, 8 * s)])]
if __name__ == "__main__":
    WriteGarment(sys.argv[1], "Skirt", [("S", 0.95), ("M", 1.0)], skirt)
