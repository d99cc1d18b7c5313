#!/usr/bin/env python3
"""Writes a vest garment for Vudo into the folder given: Vest.Gar and its
sizes 38 and 40 (Vest38.Gam, Vest40.Gam), three piece kinds each: the
front, cut twice a garment, the back, and the pocket, cut four times. None
of the tests' garments: the walks on a real display lay it.

    python3 scripts/vest_garment.py FOLDER
"""
import os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from skirt_garment import WriteGarment
def vest(s):
    return [("VestFront", 2, [(0, 0), (55 * s, 0), (60 * s, 12 * s), (55 * s, 24 * s), (0, 24 * s)]),
            ("VestBack", 1, [(0, 0), (58 * s, 0), (58 * s, 46 * s), (0, 46 * s)]),
            ("Pocket", 4, [(0, 0), (14 * s, 0), (14 * s, 12 * s), (7 * s, 15 * s), (0, 12 * s)])]
WriteGarment(sys.argv[1], "Vest", [("38", 0.96), ("40", 1.0)], vest)
