#!/usr/bin/env python3
"""Writes the crew-scaling bench stages from the sixteen-crew bench stage (assets/stages/Bench_16.json).

  Bench_<N>       the same six rooms with N crew (N = 32, 64, 128): the extra members walk the
                  original routes, each starting at a different stop, so the rooms get crowded.
  Bench_<N>_Wide  the six rooms repeated N/16 times side by side, sixteen crew in each copy: the
                  rooms grow with the crew, so the crowd's density stays that of Bench_16.

The bench programs measure how the frame cost grows with the crew; the files are made at build
time into <build>/assets/stages (they are not part of the stage catalogue).
Usage: make_bench_stages.py SOURCE_BENCH_16_JSON OUT_FOLDER
"""
import copy
import json
import os
import sys

COUNTS = (32, 64, 128)  # Bench_16 itself is the committed stage
TILE_DX = 44.0   # the six rooms span 42 m across; copies sit side by side with a gap
TILE_DZ = 30.0   # and 28 m deep
TILE_COLS = 4


def retag(route, name):
    out = {"name": name, "points": []}
    for i, p in enumerate(route["points"]):
        q = dict(p)
        q["tag"] = "%s_%d_%s" % (name, i, p["tag"].split("_")[-1])
        out["points"].append(q)
    return out


def rotated(route, shift):
    pts = route["points"]
    shift %= len(pts)
    r = dict(route)
    r["points"] = pts[shift:] + pts[:shift]
    return r


def crowded(base, n):
    st = copy.deepcopy(base)
    st["id"] = "Bench_%d" % n
    routes = base["schedules"]
    spawns = [base["spawnPoints"][0]]
    schedules = []
    for k in range(n):
        src = routes[k % len(routes)]
        copy_index = k // len(routes)
        r = retag(rotated(src, copy_index * 3), "Crew%d" % (k + 1))
        schedules.append(r)
        # originals keep their own start; copies start on their first stop (on the mesh)
        spawns.append(base["spawnPoints"][1 + k] if copy_index == 0 else r["points"][0]["position"])
    st["schedules"] = schedules
    st["spawnPoints"] = spawns
    return st


def moved(pos, dx, dz):
    return [round(pos[0] + dx, 2), pos[1], round(pos[2] + dz, 2)]


def wide(base, n):
    tiles = n // 16
    st = copy.deepcopy(base)
    st["id"] = "Bench_%d_Wide" % n
    for key in ("floors", "walls", "obstacles", "props", "portals", "lights", "schedules"):
        st[key] = []
    st["spawnPoints"] = [base["spawnPoints"][0]]
    for t in range(tiles):
        dx, dz = (t % TILE_COLS) * TILE_DX, (t // TILE_COLS) * TILE_DZ
        for key in ("floors", "walls", "obstacles"):
            for b in base.get(key, []):
                c = dict(b)
                c["center"] = moved(b["center"], dx, dz)
                st[key].append(c)
        for p in base.get("props", []):
            c = dict(p)
            c["position"] = moved(p["position"], dx, dz)
            st["props"].append(c)
        for l in base.get("lights", []):
            st["lights"].append({"position": moved(l["position"], dx, dz)})
        for k, route in enumerate(base["schedules"]):
            name = "Crew%d" % (t * len(base["schedules"]) + k + 1)
            r = retag(route, name)
            for p in r["points"]:
                p["position"] = moved(p["position"], dx, dz)
            st["schedules"].append(r)
            st["spawnPoints"].append(moved(base["spawnPoints"][1 + k], dx, dz))
    # the vent chain stays in the first copy (portal indices follow the chain)
    st["portals"] = copy.deepcopy(base.get("portals", []))
    return st


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        base = json.load(f)
    os.makedirs(sys.argv[2], exist_ok=True)
    for n in COUNTS:
        for st in (crowded(base, n), wide(base, n)):
            with open(os.path.join(sys.argv[2], st["id"] + ".json"), "w") as f:
                json.dump(st, f, separators=(",", ":"))
                f.write("\n")


if __name__ == "__main__":
    main()
