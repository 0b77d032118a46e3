#!/usr/bin/env python3
"""Lays PNGs side by side in a grid at half size, in one PNG.

Usage: tools/shots/sheet.py OUT.png COLUMNS IN.png...
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "stages"))
from contact_sheet import read_png, write_png  # noqa: E402

GAP = 6


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    out, cols, paths = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    shots = []
    for path in paths:
        try:
            shots.append(read_png(path))
        except (OSError, ValueError) as e:
            print("left out %s: %s" % (path, e), file=sys.stderr)
    if not shots:
        sys.exit("no pictures")
    tw = max(w for w, _, _ in shots) // 2
    th = max(h for _, h, _ in shots) // 2
    cols = min(cols, len(shots))
    rows_n = (len(shots) + cols - 1) // cols
    W, H = cols * tw + (cols + 1) * GAP, rows_n * th + (rows_n + 1) * GAP
    sheet = [bytearray(b"\x18\x18\x20" * W) for _ in range(H)]
    for n, (w, h, rows) in enumerate(shots):
        x0, y0 = GAP + (n % cols) * (tw + GAP), GAP + (n // cols) * (th + GAP)
        for y in range(min(th, h // 2)):
            src = rows[y * 2]
            line = bytearray()
            for x in range(min(tw, w // 2)):
                line += src[x * 6:x * 6 + 3]
            sheet[y0 + y][x0 * 3:x0 * 3 + len(line)] = line
    write_png(out, W, H, [bytes(r) for r in sheet])
    print(out)


if __name__ == "__main__":
    main()
