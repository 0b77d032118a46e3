#!/usr/bin/env python3
"""Reads the table of bench/difficulty_curve.sh and says, tier by tier, where the curve does not
rise: a win rate above the one of the stage before it, or a mean win time below it.

Usage: bench/difficulty_curve.sh build/dev/lurk 10 | tools/stages/curve_check.py [TIER_SIZE]
"""
import re
import sys


def main():
    tier = int(sys.argv[1]) if len(sys.argv) > 1 else 6
    rows = []
    for line in sys.stdin:
        m = re.match(r"Stage_(\d+)\s+\d+\s+(\d+)%\s+(\S+)", line)
        if m:
            rows.append((int(m.group(1)), int(m.group(2)), None if m.group(3) == "-" else float(m.group(3))))
        sys.stdout.write(line)
    rows.sort()
    bad = 0
    for a, b in zip(rows, rows[1:]):
        if (a[0] - 1) // tier != (b[0] - 1) // tier:
            continue
        notes = []
        if b[1] > a[1]:
            notes.append("win rate rises %d%% -> %d%%" % (a[1], b[1]))
        if a[2] is not None and b[2] is not None and b[2] < a[2]:
            notes.append("win time falls %.1f -> %.1f s" % (a[2], b[2]))
        if notes:
            bad += 1
            print("Stage_%d -> Stage_%d: %s" % (a[0], b[0], "; ".join(notes)))
    print("%d steps against the curve" % bad)


if __name__ == "__main__":
    main()
