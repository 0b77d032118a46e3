#!/usr/bin/env python3
"""Writes the twelve shipped stage templates (assets/stages/Stage_<n>.json).

Each stage is a grid of rooms; neighbouring rooms share a wall with an optional door. Crew routes
are WORK stops only, picked from spots along the room walls, so an idle impostor loses when the
crew finish. Run from the repository root: python3 tools/stages/make_stages.py
"""
import json
import math
import os
import random

WALL_T = 0.5     # wall thickness
WALL_H = 3.0     # tall enough to block sight
DOOR_W = 2.4
PARK_R = 2.4     # radius of the ring where members stay after their routes
WORK_TYPES = ["FIX", "TEA", "SETTING", "WATER", "LIGHTING", "CODE"]


def r2(v):
    return round(v, 2)


class Stage:
    def __init__(self, sid, cols, rows, room_w, room_d, cells, doors):
        self.id = sid
        self.cols, self.rows = cols, rows
        self.w, self.d = room_w, room_d
        self.cells = set(cells)            # (col, row) present
        self.doors = {tuple(sorted(d)) for d in doors}  # pairs of neighbouring cells with a door
        self.ox = -cols * room_w / 2.0
        self.oz = -rows * room_d / 2.0
        self.obstacles = []
        self.props = []
        self.portals = []
        self.routes = []
        self.spawns = []

    def rect(self, c):
        col, row = c
        x0 = self.ox + col * self.w
        z0 = self.oz + row * self.d
        return x0, z0, x0 + self.w, z0 + self.d

    def center(self, c):
        x0, z0, x1, z1 = self.rect(c)
        return ((x0 + x1) / 2, (z0 + z1) / 2)

    def at(self, c, fx, fz):
        """A point of room c, fx/fz in -1..1 across the room (inside the walls)."""
        x0, z0, x1, z1 = self.rect(c)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        hx, hz = self.w / 2 - 1.3, self.d / 2 - 1.3
        return [r2(cx + fx * hx), 0, r2(cz + fz * hz)]

    def walls(self):
        out = []

        def seg_x(z, xa, xb, gap):  # wall along x at z
            if gap is None:
                out.append({"center": [r2((xa + xb) / 2), 0, r2(z)], "size": [r2(xb - xa + WALL_T), WALL_H, WALL_T]})
                return
            g0, g1 = gap - DOOR_W / 2, gap + DOOR_W / 2
            for a, b in ((xa, g0), (g1, xb)):
                out.append({"center": [r2((a + b) / 2), 0, r2(z)], "size": [r2(b - a), WALL_H, WALL_T]})

        def seg_z(x, za, zb, gap):  # wall along z at x
            if gap is None:
                out.append({"center": [r2(x), 0, r2((za + zb) / 2)], "size": [WALL_T, WALL_H, r2(zb - za + WALL_T)]})
                return
            g0, g1 = gap - DOOR_W / 2, gap + DOOR_W / 2
            for a, b in ((za, g0), (g1, zb)):
                out.append({"center": [r2(x), 0, r2((a + b) / 2)], "size": [WALL_T, WALL_H, r2(b - a)]})

        for c in sorted(self.cells):
            col, row = c
            x0, z0, x1, z1 = self.rect(c)
            # west and north edges only when no room lies there (outer walls)
            if (col - 1, row) not in self.cells:
                seg_z(x0, z0, z1, None)
            if (col, row - 1) not in self.cells:
                seg_x(z0, x0, x1, None)
            # east and south edges: shared or outer
            east, south = (col + 1, row), (col, row + 1)
            door_e = tuple(sorted((c, east))) in self.doors
            door_s = tuple(sorted((c, south))) in self.doors
            seg_z(x1, z0, z1, (z0 + z1) / 2 if door_e and east in self.cells else None)
            seg_x(z1, x0, x1, (x0 + x1) / 2 if door_s and south in self.cells else None)
        return out

    def floors(self):
        return [{"center": [r2(self.center(c)[0]), 0, r2(self.center(c)[1])], "size": [self.w, self.d]}
                for c in sorted(self.cells)]

    def table(self, c, fx, fz, w=1.6, d=0.9, rot=0):
        p = self.at(c, fx, fz)
        self.obstacles.append({"center": p, "size": [w, 0.9, d], "rotation": rot})

    def clear(self, p, margin=0.7):
        """`p` moved out of every obstacle (grown by `margin`) by the shortest way."""
        x, _, z = p
        for o in self.obstacles:
            (ox, _, oz), (w, _, d) = o["center"], o["size"]
            if o.get("rotation", 0) not in (0, 180):
                w, d = max(w, d), max(w, d)
            hx, hz = w / 2 + margin, d / 2 + margin
            if abs(x - ox) < hx and abs(z - oz) < hz:
                moves = [(ox - hx - x, 0), (ox + hx - x, 0), (0, oz - hz - z), (0, oz + hz - z)]
                dx, dz = min(moves, key=lambda m: abs(m[0]) + abs(m[1]))
                x, z = x + dx, z + dz
        return [r2(x), 0, r2(z)]

    def route(self, name, stops):
        """stops: list of (cell, fx, fz, workType, time)."""
        pts = []
        for i, (c, fx, fz, wt, t) in enumerate(stops):
            pos = self.clear(self.at(c, fx, fz) if c is not None else [r2(fx), 0, r2(fz)])
            pts.append({"tag": "%s_%d_%s" % (name, i, wt.title()), "position": pos,
                        "scheduleType": "WORK", "workType": wt, "time": t})
        self.routes.append({"name": name, "points": pts})

    def json(self):
        lights = [{"position": [r2(self.center(c)[0]), 3, r2(self.center(c)[1])]} for c in sorted(self.cells)]
        return {
            "format": "lurk-stage", "version": 1, "id": self.id,
            "floors": self.floors(), "walls": self.walls(), "obstacles": self.obstacles,
            "props": self.props, "spawnPoints": self.spawns, "schedules": self.routes,
            "portals": self.portals, "lights": lights,
        }


# Work spots along the walls of a room, as (fx, fz); the centre stays free for walking, and the
# middles of the walls too, where the doors are (a member standing there would block the way).
SPOTS = [(-1, -1), (0.5, -1), (1, -1), (1, 0.5), (1, 1), (-0.5, 1), (-1, 1), (-1, -0.5)]


def make_routes(st, rng, crew, homes, length, tmin, tmax, tune=None):
    """One route per crew member: mostly in its home room, with visits to the next member's room so
    every route crosses another's. `tune` maps (member, stop) to a hand-set (cell, fx, fz, time)
    for that stop (cell None: keep the picked place), for openings that want a member at work at a
    given moment."""
    cells = sorted(st.cells)
    for i in range(crew):
        home = homes[i % len(homes)]
        other = homes[(i + 1) % len(homes)]
        stops = []
        spot = rng.randrange(len(SPOTS))
        for k in range(length):
            room = other if k % 3 == 2 else home
            if k == length - 1 and len(cells) > 1:
                room = rng.choice(cells)
            fx, fz = SPOTS[(spot + 3 * k + i) % len(SPOTS)]
            # Members sharing a spot each get their own place at it, so one that stands there
            # after its route never blocks another's stop.
            fx *= 1 - 0.2 * (i % 3)
            fz *= 1 - 0.2 * ((i // 3) % 3)
            t = rng.randint(tmin, tmax)
            if tune and (i, k) in tune:
                c, tfx, tfz, t = tune[(i, k)]
                if c is not None:
                    room, fx, fz = c, tfx, tfz
            stops.append((room, fx, fz, WORK_TYPES[(i + k) % 6], t))
        # The last stop is where the member stays once its route is done: a place of its own on a
        # ring around the centre of its home room, clear of every other member's stops (a member
        # standing close to a stop keeps the crowd from reaching it).
        mates = [j for j in range(crew) if homes[j % len(homes)] == home]
        angle = 2 * math.pi * mates.index(i) / len(mates)
        cx, cz = st.center(home)
        last = stops[-1]
        stops[-1] = (None, cx + PARK_R * math.cos(angle), cz + PARK_R * math.sin(angle), last[3], last[4])
        st.route("Crew%d" % (i + 1), stops)
        x, _, z = st.at(home, 0.35 * ((i % 3) - 1), 0.3 if i % 2 else -0.3)
        st.spawns.append([x, 0, z])


def stage(n, cols, rows, w, d, cells, doors, crew, player_cell, homes, length, tmin, tmax,
          tables=(), portals=(), blocks=(), player_at=(0, 0.55), seed=None, tune=None):
    rng = random.Random(1000 + n if seed is None else seed)
    st = Stage("Stage_%d" % n, cols, rows, w, d, cells, doors)
    for (c, fx, fz) in tables:
        st.table(c, fx, fz)
    for (c, fx, fz, bw, bd) in blocks:
        st.obstacles.append({"center": st.at(c, fx, fz), "size": [bw, WALL_H, bd]})
    st.spawns.append(st.at(player_cell, *player_at))
    make_routes(st, rng, crew, homes, length, tmin, tmax, tune)
    for i, (c, fx, fz) in enumerate(portals):
        st.portals.append({"portIndex": i, "position": st.at(c, fx, fz), "radius": 0.6})
    st.props.append({"kind": "Crate", "position": st.at(cells[0], -0.9, 0.9)})
    return st


def all_stages():
    A, B, C, D, E = (0, 0), (1, 0), (2, 0), (0, 1), (1, 1)
    return [
        # 1: one wide room; the two work at opposite ends and meet in the middle now and then
        stage(1, 1, 1, 26, 14, [A], [], 2, A, [A], 7, 3, 6, tables=[(A, 0, 0)], seed=11),
        # 2: a wall splits the room but for a gap: sight stops at it
        stage(2, 2, 1, 13, 15, [A, B], [(A, B)], 3, A, [A, B, A], 7, 3, 6, tables=[(A, 0.2, 0.2)]),
        # 3: two rooms and a door; the crew walk between them. The opening shows it: the third
        # member comes through the door to its first task in the impostor's room, and the first
        # moves on early to a second one in the open, so about ten seconds in both work in view.
        stage(3, 2, 1, 15, 14, [A, B], [(A, B)], 3, A, [A, B, B], 7, 3, 7, tables=[(B, 0, 0)],
              tune={(0, 0): (None, 0, 0, 3), (0, 1): (A, -0.5, 0.2, 6), (2, 0): (A, 0.5, -0.5, 7)}),
        # 4: two rooms with a vent pair in their far corners
        stage(4, 2, 1, 16, 14, [A, B], [(A, B)], 4, A, [A, B, A, B], 7, 3, 7,
              tables=[(A, 0.3, 0), (B, -0.3, 0)], portals=[(A, -0.7, 0.7), (B, 0.7, -0.7)]),
        # 5: three rooms in a row; short tasks, the crew finish fast
        stage(5, 3, 1, 13, 13, [A, B, C], [(A, B), (B, C)], 4, B, [A, C, A, C], 6, 2, 3),
        # 6: three rooms; bodies lie on the crew's ways, hiding them matters
        stage(6, 3, 1, 13, 14, [A, B, C], [(A, B), (B, C)], 5, A, [A, B, C, B, C], 7, 3, 7,
              tables=[(B, 0, 0)]),
        # 7: two rooms at the ends of a long corridor watched from both ends
        stage(7, 3, 1, 14, 10, [A, B, C], [(A, B), (B, C)], 5, B, [A, C, A, C, B], 7, 3, 8,
              blocks=[(B, 0, -0.59, 8.0, 2.0), (B, 0, 0.59, 8.0, 2.0)], player_at=(0, 0)),
        # 8: four rooms around a square, a vent chain of three
        stage(8, 2, 2, 14, 13, [A, B, D, E], [(A, B), (A, D), (B, E), (D, E)], 6, A, [A, B, D, E, B, D], 7, 3, 7,
              portals=[(A, -0.7, -0.7), (B, 0.7, -0.7), (E, 0.7, 0.7)]),
        # 9: four rooms; with the lights off the crew see only half as far
        stage(9, 2, 2, 14, 14, [A, B, D, E], [(A, B), (B, E), (D, E)], 6, A, [A, B, E, D, B, E], 7, 3, 8,
              tables=[(D, 0, 0)]),
        # 10: four rooms, most of the crew in the two middle ones
        stage(10, 4, 1, 12, 14, [(0, 0), (1, 0), (2, 0), (3, 0)], [((0, 0), (1, 0)), ((1, 0), (2, 0)), ((2, 0), (3, 0))],
              7, (0, 0), [(1, 0), (2, 0), (1, 0), (2, 0), (0, 0), (3, 0), (2, 0)], 7, 3, 8),
        # 11: five rooms, doors, vents and a table in every room
        stage(11, 3, 2, 13, 13, [A, B, C, D, E], [(A, B), (B, C), (A, D), (D, E), (B, E)], 7, A,
              [A, B, C, D, E, C, B], 7, 3, 8, tables=[(B, 0, 0), (E, 0, 0)],
              portals=[(C, 0.7, 0.7), (D, -0.7, 0.7), (A, -0.7, -0.7)]),
        # 12: the finale: five rooms, long routes, many eyes
        stage(12, 3, 2, 14, 14, [A, B, C, D, E], [(A, B), (B, C), (A, D), (D, E), (B, E)], 8, D,
              [A, B, C, E, A, C, B, E], 8, 3, 8, tables=[(A, 0, 0), (C, 0, 0)],
              portals=[(A, -0.7, -0.7), (C, 0.7, -0.7), (E, 0.7, 0.7)]),
    ]


def bench_stage():
    """Not in the stage catalogue: sixteen crew over six rooms with long routes, for frame-cost
    measurements."""
    A, B, C, D, E, F = (0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (2, 1)
    st = stage(99, 3, 2, 14, 14, [A, B, C, D, E, F], [(A, B), (B, C), (A, D), (D, E), (E, F), (C, F)], 16, A,
               [A, B, C, D, E, F], 10, 7, 8, tables=[(B, 0, 0), (E, 0, 0)])
    st.id = "Bench_16"
    return st


def main():
    out = os.path.join("assets", "stages")
    for st in all_stages() + [bench_stage()]:
        with open(os.path.join(out, st.id + ".json"), "w") as f:
            json.dump(st.json(), f, indent=1)
            f.write("\n")
        print(st.id, len(st.routes), "crew", len(st.cells), "rooms")


if __name__ == "__main__":
    main()
