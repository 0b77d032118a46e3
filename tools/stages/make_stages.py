#!/usr/bin/env python3
"""Writes the shipped stage templates (assets/stages/Stage_<n>.json and Bench_16.json).

Each stage is a grid of cells; neighbouring cells share a wall with an optional door, or lie open
to each other (an L-shaped or long room). Columns and rows may differ in size, so a narrow one is a
corridor. Crew routes are WORK stops only, picked from spots along the room walls, so an idle
impostor loses when the crew finish. Props (furniture of a few kinds) stand in the rooms as
obstacles that break sight lines. The impostor's start is searched near the wanted place so that it
lies at least 4 m from every crew start and out of their sight.

Run from the repository root: python3 tools/stages/make_stages.py
"""
import json
import math
import os
import random

WALL_T = 0.5     # wall thickness
WALL_H = 3.0     # tall enough to block sight
DOOR_W = 2.4
PARK_R = 2.4     # radius of the ring where members stay after their routes
SIGHT = 10.0     # how far a crew member sees
START_GAP = 4.0  # the impostor starts at least this far from every crew start
WORK_TYPES = ["FIX", "TEA", "SETTING", "WATER", "LIGHTING", "CODE"]
THEMES = ["labs", "engine", "canteen", "greenhouse", "cargo", "bridge"]
# Footprints (width x, height, depth z) of the prop kinds, as the game builds them.
PROP_SIZES = {"Console": (1.4, 1.1, 0.7), "Crate": (1.1, 1.1, 1.1), "Table": (1.8, 0.8, 1.0),
              "Pipe": (2.6, 1.2, 0.7), "Plant": (1.0, 1.5, 1.0)}


def r2(v):
    return round(v, 2)


def seg_hits_box(ax, az, bx, bz, box, grow=0.0):
    """Whether the segment a-b crosses the axis-aligned box (cx, cz, hx, hz) grown by `grow`."""
    cx, cz, hx, hz = box
    hx, hz = hx + grow, hz + grow
    t0, t1 = 0.0, 1.0
    for a, d, lo, hi in ((ax, bx - ax, cx - hx, cx + hx), (az, bz - az, cz - hz, cz + hz)):
        if abs(d) < 1e-9:
            if a < lo or a > hi:
                return False
            continue
        u0, u1 = (lo - a) / d, (hi - a) / d
        if u0 > u1:
            u0, u1 = u1, u0
        t0, t1 = max(t0, u0), min(t1, u1)
        if t0 > t1:
            return False
    return True


class Stage:
    def __init__(self, sid, cols, rows, cells, doors, opens=(), theme="labs"):
        # cols / rows: the widths of the columns and the depths of the rows, in metres
        self.id = sid
        self.cols, self.rows = list(cols), list(rows)
        self.cells = set(cells)            # (col, row) present
        self.doors = {tuple(sorted(d)) for d in doors}  # pairs of neighbouring cells with a door
        self.opens = {tuple(sorted(d)) for d in opens}  # pairs of neighbouring cells without a wall
        self.theme = theme
        self.ox = -sum(self.cols) / 2.0
        self.oz = -sum(self.rows) / 2.0
        self.obstacles = []
        self.props = []
        self.portals = []
        self.routes = []
        self.spawns = []
        self._walls = None

    def rect(self, c):
        col, row = c
        x0 = self.ox + sum(self.cols[:col])
        z0 = self.oz + sum(self.rows[:row])
        return x0, z0, x0 + self.cols[col], z0 + self.rows[row]

    def center(self, c):
        x0, z0, x1, z1 = self.rect(c)
        return ((x0 + x1) / 2, (z0 + z1) / 2)

    def at(self, c, fx, fz):
        """A point of cell c, fx/fz in -1..1 across the cell (inside the walls)."""
        x0, z0, x1, z1 = self.rect(c)
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        hx, hz = max(0.4, (x1 - x0) / 2 - 1.3), max(0.4, (z1 - z0) / 2 - 1.3)
        return [r2(cx + fx * hx), 0, r2(cz + fz * hz)]

    def walls(self):
        if self._walls is not None:
            return self._walls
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
            # east and south edges: open, shared with a door, shared or outer
            east, south = (col + 1, row), (col, row + 1)
            if not (east in self.cells and tuple(sorted((c, east))) in self.opens):
                door_e = tuple(sorted((c, east))) in self.doors and east in self.cells
                seg_z(x1, z0, z1, (z0 + z1) / 2 if door_e else None)
            if not (south in self.cells and tuple(sorted((c, south))) in self.opens):
                door_s = tuple(sorted((c, south))) in self.doors and south in self.cells
                seg_x(z1, x0, x1, (x0 + x1) / 2 if door_s else None)
        self._walls = out
        return out

    def floors(self):
        return [{"center": [r2(self.center(c)[0]), 0, r2(self.center(c)[1])],
                 "size": [r2(self.rect(c)[2] - self.rect(c)[0]), r2(self.rect(c)[3] - self.rect(c)[1])]}
                for c in sorted(self.cells)]

    def boxes(self):
        """Every solid block as (cx, cz, hx, hz): walls, obstacles and props."""
        out = []
        for b in self.walls() + self.obstacles:
            (x, _, z), (w, _, d) = b["center"], b["size"]
            if b.get("rotation", 0) in (90, -90, 270):
                w, d = d, w
            out.append((x, z, w / 2, d / 2))
        for p in self.props:
            w, _, d = PROP_SIZES[p["kind"]]
            if p.get("rotation", 0) in (90, -90, 270):
                w, d = d, w
            out.append((p["position"][0], p["position"][2], w / 2, d / 2))
        return out

    def prop(self, c, fx, fz, kind, rot=0):
        p = self.at(c, fx, fz)
        entry = {"kind": kind, "position": p}
        if rot:
            entry["rotation"] = rot
        self.props.append(entry)

    def clear(self, p, margin=0.7):
        """`p` moved out of every obstacle and prop (grown by `margin`) by the shortest way."""
        x, _, z = p
        for (ox, oz, hx, hz) in self.boxes()[len(self.walls()):]:
            hx, hz = hx + margin, hz + margin
            if abs(x - ox) < hx and abs(z - oz) < hz:
                moves = [(ox - hx - x, 0), (ox + hx - x, 0), (0, oz - hz - z), (0, oz + hz - z)]
                dx, dz = min(moves, key=lambda m: abs(m[0]) + abs(m[1]))
                x, z = x + dx, z + dz
        return [r2(x), 0, r2(z)]

    def inside(self, x, z, margin=0.8):
        for c in self.cells:
            x0, z0, x1, z1 = self.rect(c)
            if x0 + margin <= x <= x1 - margin and z0 + margin <= z <= z1 - margin:
                return True
        return False

    def hidden_from(self, a, b):
        """Whether b is out of a's sight: too far, or every one of three parallel rays is cut."""
        dx, dz = b[0] - a[0], b[2] - a[2]
        dist = math.hypot(dx, dz)
        if dist > SIGHT + 0.5:
            return True
        nx, nz = -dz / dist * 0.3, dx / dist * 0.3
        boxes = self.boxes()
        for s in (-1, 0, 1):
            ax, az = a[0] + s * nx, a[2] + s * nz
            bx, bz = b[0] + s * nx, b[2] + s * nz
            if not any(seg_hits_box(ax, az, bx, bz, box) for box in boxes):
                return False
        return True

    def start_ok(self, p):
        for s in self.spawns:
            if math.hypot(p[0] - s[0], p[2] - s[2]) < START_GAP + 0.5 or not self.hidden_from(s, p):
                return False
        return True

    def place_player(self, cell, fx, fz):
        """The impostor's start: the wanted point if it keeps the start rule, else the nearest point
        that does."""
        want = self.clear(self.at(cell, fx, fz))
        if self.start_ok(want):
            return want
        best = None
        for c in sorted(self.cells):
            x0, z0, x1, z1 = self.rect(c)
            x = x0 + 1.0
            while x <= x1 - 1.0:
                z = z0 + 1.0
                while z <= z1 - 1.0:
                    p = self.clear([r2(x), 0, r2(z)])
                    if self.inside(p[0], p[2]) and self.start_ok(p):
                        d = math.hypot(p[0] - want[0], p[2] - want[2])
                        if best is None or d < best[0]:
                            best = (d, p)
                    z += 0.5
                x += 0.5
        if best is None:
            raise SystemExit("%s: no start for the impostor out of the crew's sight" % self.id)
        return best[1]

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
            "format": "lurk-stage", "version": 1, "id": self.id, "theme": self.theme,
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
        x0, z0, x1, z1 = st.rect(home)
        ring = min(PARK_R, (x1 - x0) / 2 - 1.2, (z1 - z0) / 2 - 1.2)
        last = stops[-1]
        stops[-1] = (None, cx + ring * math.cos(angle), cz + ring * math.sin(angle), last[3], last[4])
        st.route("Crew%d" % (i + 1), stops)
        # Mates that would share a start step further out from the centre.
        k = sum(1 for j in mates if j < i and j % 6 == i % 6)
        x, _, z = st.at(home, 0.35 * ((i % 3) - 1), (0.3 if i % 2 else -0.3) * (1 + k))
        st.spawns.append(st.clear([x, 0, z]))


def stage(n, cols, rows, cells, doors, crew, player_cell, homes, length, tmin, tmax, theme,
          opens=(), props=(), portals=(), blocks=(), player_at=(0, 0.55), seed=None, tune=None, desc=""):
    """cols, rows: a (count, size) pair or a list of sizes. props: (cell, fx, fz, kind[, rotation]).
    blocks: (cell, fx, fz, width, depth), full-height blocks."""
    rng = random.Random(1000 + n if seed is None else seed)
    cols = [cols[1]] * cols[0] if isinstance(cols, tuple) else cols
    rows = [rows[1]] * rows[0] if isinstance(rows, tuple) else rows
    st = Stage("Stage_%d" % n, cols, rows, cells, doors, opens, theme)
    st.layout = n
    st.description = desc or (DESCRIPTIONS[n - 1] if n <= len(DESCRIPTIONS) else "")
    for p in props:
        st.prop(*p)
    for (c, fx, fz, bw, bd) in blocks:
        st.obstacles.append({"center": st.at(c, fx, fz), "size": [bw, WALL_H, bd]})
    make_routes(st, rng, crew, homes, length, tmin, tmax, tune)
    st.spawns.insert(0, st.place_player(player_cell, *player_at))
    # A vent is (cell, fx, fz) or (cell, fx, fz, network); a stage of one network writes none, as
    # files did before networks.
    networks = {v[3] if len(v) > 3 else 0 for v in portals}
    for i, v in enumerate(portals):
        c, fx, fz = v[:3]
        entry = {"portIndex": i, "position": st.clear(st.at(c, fx, fz)), "radius": 0.6}
        if len(networks) > 1:
            entry["network"] = v[3] if len(v) > 3 else 0
        st.portals.append(entry)
    for n in networks:
        if sum(1 for v in portals if (v[3] if len(v) > 3 else 0) == n) < 2:
            raise SystemExit("%s: vent network %d has a single vent" % (st.id, n))
    return st


def layouts():
    """Every layout, numbered; ORDER puts them in play order."""
    A, B, C, D, E, F = (0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (2, 1)
    G, H, I = (0, 2), (1, 2), (2, 2)
    row3 = [(0, 0), (1, 0), (2, 0)]
    return [
        # ---- tier 1: learn ----
        # 1: one wide room; the two work at opposite ends and meet in the middle now and then
        stage(1, (2, 16), (1, 14), [A, B], [], 2, A, [A, B], 7, 3, 6, "labs", seed=11, opens=[(A, B)],
              props=[(A, 0.3, 0, "Table"), (B, -0.3, 0, "Table"), (A, -0.8, 0.75, "Crate")], player_at=(-0.9, 0.8)),
        # 2: a wall splits the room but for a gap: sight stops at it
        stage(2, (2, 13), (1, 15), [A, B], [(A, B)], 3, A, [A, B, A], 7, 3, 6, "canteen",
              props=[(A, 0.2, 0.2, "Table"), (B, -0.3, -0.5, "Table")]),
        # 3: two rooms and a door; the crew walk between them. The opening shows it: the third
        # member comes through the door to its first task in the impostor's room, and the first
        # moves on early to a second one in the open, so about ten seconds in both work in view.
        stage(3, (2, 15), (1, 14), [A, B], [(A, B)], 3, A, [A, B, B], 7, 3, 7, "cargo",
              props=[(B, 0, 0, "Crate"), (A, -0.18, 0.13, "Crate")],
              tune={(0, 0): (None, 0, 0, 3), (0, 1): (A, -0.5, 0.2, 6), (2, 0): (A, 0.5, -0.5, 7)}),
        # 4: two rooms with a vent pair in their far corners
        stage(4, (2, 16), (1, 14), [A, B], [(A, B)], 4, A, [B, A, B], 7, 3, 7, "engine",
              props=[(A, 0.3, 0, "Pipe"), (B, -0.3, 0, "Pipe")], portals=[(A, -0.7, 0.7), (B, 0.7, -0.7)]),
        # 5: an L-shaped room round a store: the bend hides one arm from the other
        stage(5, (2, 13), (2, 12), [A, B, D], [], 3, D, [A, B, D], 7, 3, 7, "greenhouse",
              opens=[(A, B), (A, D)], props=[(A, 0.4, 0.4, "Plant"), (B, 0.5, 0.5, "Plant"), (D, -0.5, 0.2, "Plant")]),
        # 6: two rooms; bodies lie on the crew's ways, hiding them matters
        stage(6, (2, 15), (1, 15), [A, B], [(A, B)], 4, A, [A, B, B, A], 7, 3, 8, "bridge",
              props=[(A, 0, 0.45, "Console"), (B, 0, -0.45, "Console")], portals=[(A, -0.7, -0.7), (B, 0.7, 0.7)]),
        # ---- tier 2: use ----
        # 7: three rooms in a row; short tasks, the crew finish fast
        stage(7, (3, 13), (1, 13), row3, [(A, B), (B, C)], 4, B, [A, B, C, A], 6, 2, 4, "canteen",
              props=[(A, 0, 0, "Table"), (C, 0, 0, "Table")]),
        # 8: two rooms at the ends of a corridor watched from both ends
        stage(8, [14, 10, 14], (1, 12), row3, [(A, B), (B, C)], 4, B, [A, C, A, C], 7, 3, 6, "engine",
              blocks=[(B, 0, -0.75, 7.0, 3.0), (B, 0, 0.75, 7.0, 3.0), (A, 0, -0.45, 0.5, 7.8), (C, 0, -0.45, 0.5, 7.8)],
              player_at=(0, 0),
              props=[(A, 0.4, 0.4, "Pipe", 90), (C, -0.4, -0.4, "Pipe", 90)]),
        # 9: four rooms; with the lights off the crew see only half as far
        stage(9, (2, 14), (2, 13), [A, B, D, E], [(A, B), (B, E), (D, E)], 5, A, [A, B, E, D, B], 7, 3, 7, "labs",
              props=[(D, 0, 0, "Table"), (B, 0.4, -0.3, "Console")]),
        # 10: four rooms around a square and a vent chain of three
        stage(10, (2, 14), (2, 13), [A, B, D, E], [(A, B), (A, D), (B, E), (D, E)], 5, A, [B, D, E, B, E], 7, 3, 7,
              "cargo", blocks=[(B, 0.1, 0.45, 0.5, 6.0), (D, 0.1, -0.45, 0.5, 6.0), (E, 0.45, 0.1, 6.0, 0.5)], portals=[(A, -0.7, -0.7), (B, 0.7, -0.7), (E, 0.7, 0.7)],
              props=[(B, -0.4, 0.4, "Crate"), (D, 0.4, -0.4, "Crate"), (E, -0.3, -0.3, "Crate")]),
        # 11: two halls joined by a corridor; a long walk in view
        stage(11, [14, 6, 14], (1, 14), row3, [(A, B), (B, C)], 6, A, [A, C, A, C, C, A], 7, 3, 8, "greenhouse",
              props=[(A, 0.3, 0.35, "Plant"), (C, -0.3, -0.35, "Plant"), (C, 0.4, 0.4, "Table")]),
        # 12: four rooms in a row, most of the crew in the two middle ones
        stage(12, (4, 12), (1, 14), [(0, 0), (1, 0), (2, 0), (3, 0)],
              [((0, 0), (1, 0)), ((1, 0), (2, 0)), ((2, 0), (3, 0))], 6, (0, 0),
              [(1, 0), (2, 0), (1, 0), (2, 0), (0, 0), (3, 0)], 7, 3, 8, "bridge",
              portals=[((0, 0), -0.7, 0.7), ((2, 0), 0.7, -0.7), ((3, 0), 0.7, 0.7)],
              props=[((1, 0), 0, 0.5, "Console"), ((2, 0), 0, -0.5, "Console")]),
        # ---- tier 3: combine ----
        # 13: three rooms full of crates: every stack breaks a sight line
        stage(13, (3, 16), (1, 14), row3, [(A, B), (B, C)], 6, A, [A, B, C, B, C], 7, 3, 7, "cargo",
              props=[(A, 0.4, 0.4, "Crate"), (B, -0.4, -0.4, "Crate"), (B, 0.4, 0.4, "Crate"), (C, 0, 0, "Crate"),
                     (C, 0.5, -0.5, "Crate")]),
        # 14: a crowded canteen in the middle, quiet kitchens at the edges
        stage(14, [11, 16, 11], (1, 15), row3, [(A, B), (B, C)], 7, A, [B, B, C, B, C, B], 7, 3, 8, "canteen",
              props=[(B, -0.4, -0.4, "Table"), (B, 0.4, 0.4, "Table"), (B, 0.4, -0.4, "Table"),
                     (A, 0, 0.5, "Crate")]),
        # 15: an engine room in an L round a pipe store, with a side room
        stage(15, (2, 14), (2, 13), [A, B, D, E], [(B, E), (D, E)], 6, E, [A, B, D, E, B, E], 7, 3, 7, "engine",
              opens=[(A, B), (A, D)], props=[(A, 0.5, 0.5, "Pipe"), (B, 0, 0.5, "Pipe"), (E, -0.4, 0.4, "Console")],
              portals=[(B, 0.7, -0.7), (D, -0.7, 0.7), (E, 0.7, 0.7)]),
        # 16: five greenhouses round a centre, plants everywhere
        stage(16, (3, 13), (2, 13), [A, B, C, D, E], [(A, B), (B, C), (A, D), (D, E), (B, E)], 7, C,
              [A, B, D, E, B, A], 7, 3, 8, "greenhouse",
              props=[(A, 0.4, 0.4, "Plant"), (B, -0.4, 0.4, "Plant"), (D, 0.4, -0.4, "Plant"), (E, 0, 0, "Plant"),
                     (C, -0.4, -0.4, "Plant")],
              portals=[(C, 0.7, 0.7), (D, -0.7, 0.7), (A, -0.7, -0.7, 1), (E, 0.7, 0.7, 1)]),
        # 17: four labs; the lights are the way through
        stage(17, (2, 15), (2, 14), [A, B, D, E], [(A, B), (B, E), (D, E), (A, D)], 7, E, [A, B, D, A, B, D, A],
              7, 3, 8, "labs", props=[(A, 0.3, 0.3, "Table"), (B, -0.3, 0.3, "Console"), (D, 0.3, -0.3, "Console")]),
        # 18: five rooms of a bridge, two vent networks: the far corners, and across the middle
        stage(18, (3, 14), (2, 14), [A, B, C, E, F], [(A, B), (B, C), (B, E), (E, F), (C, F)], 7, A,
              [B, C, E, F, B, C, E], 7, 3, 8, "bridge",
              props=[(B, 0, 0.5, "Console"), (E, 0, -0.5, "Console"), (F, 0.4, 0.4, "Console")],
              portals=[(A, -0.7, -0.7), (C, 0.7, -0.7, 1), (F, 0.7, 0.7), (E, -0.7, 0.7, 1)]),
        # ---- tier 4: master ----
        # 19: four rooms with long routes through all of them
        stage(19, (2, 14), (2, 14), [A, B, D, E], [(A, B), (A, D), (B, E), (D, E)], 6, A, [A, B, D, E, B, D],
              9, 3, 8, "canteen", props=[(B, 0, 0, "Table"), (D, 0, 0, "Table"), (E, 0.4, 0.4, "Table")]),
        # 20: five engine rooms, many eyes
        stage(20, (3, 13), (2, 13), [A, B, C, D, E], [(A, B), (B, C), (A, D), (D, E), (B, E)], 7, D,
              [A, B, C, E, A, C, B], 8, 3, 8, "engine",
              props=[(A, 0, 0.5, "Pipe"), (C, 0, -0.5, "Pipe"), (E, 0.4, 0.4, "Console")],
              portals=[(D, -0.7, 0.7), (C, 0.7, -0.7)]),
        # 21: a long greenhouse in an L and three side rooms; the lights matter
        stage(21, (3, 16), (2, 15), [A, B, C, D, E, F], [(B, E), (C, F), (E, F)], 7, E, [A, B, C, D, F, A, C], 8,
              3, 8, "greenhouse", opens=[(A, B), (B, C), (A, D)],
              props=[(A, 0.4, 0.4, "Plant"), (B, 0, 0.5, "Plant"), (C, -0.4, 0.4, "Plant"), (F, 0, 0, "Plant")]),
        # 22: six holds; the crew cross often
        stage(22, (3, 13), (2, 13), [A, B, C, D, E, F], [(A, B), (B, C), (A, D), (D, E), (E, F), (C, F)], 8, B,
              [A, C, D, F, E, A, C, D], 8, 3, 8, "cargo",
              props=[(A, 0.4, 0.4, "Crate"), (C, -0.4, 0.4, "Crate"), (D, 0.4, -0.4, "Crate"),
                     (F, -0.4, -0.4, "Crate"), (E, 0, 0, "Crate")],
              portals=[(A, -0.7, -0.7), (F, 0.7, 0.7), (C, 0.7, -0.7, 1), (D, -0.7, 0.7, 1)]),
        # 23: six labs round a corridor
        stage(23, [13, 6, 13], (2, 13), [A, B, C, D, E, F], [(A, B), (B, C), (D, E), (E, F), (B, E)], 8, A,
              [A, C, D, F, A, C, D, F], 8, 3, 8, "labs", opens=[],
              props=[(A, 0.4, 0.4, "Console"), (C, -0.4, 0.4, "Table"), (D, 0.4, -0.4, "Table"),
                     (F, -0.4, -0.4, "Console")],
              portals=[(A, -0.7, -0.7), (F, 0.7, 0.7)]),
        # 24: the bridge: six stations, nine crew
        stage(24, (3, 13), (2, 14), [A, B, C, D, E, F], [(A, B), (B, C), (A, D), (D, E), (E, F), (C, F), (B, E)], 9,
              A, [B, C, D, E, F, B, C, E, F], 8, 3, 8, "bridge",
              props=[(B, 0, 0.5, "Console"), (C, 0.4, 0, "Console"), (E, 0, -0.5, "Console"), (F, -0.4, 0, "Console")],
              portals=[(A, -0.7, -0.7), (C, 0.7, -0.7, 1), (F, 0.7, 0.7), (D, -0.7, 0.7, 1)]),
        # ---- tier 5: finale ----
        # 25: five rooms of a canteen, eight crew
        stage(25, (3, 14), (2, 14), [A, B, C, D, E], [(A, B), (B, C), (A, D), (D, E), (B, E)], 8, D,
              [A, B, C, E, A, C, B, E], 8, 3, 8, "canteen",
              props=[(A, 0, 0, "Table"), (C, 0, 0, "Table"), (E, 0.4, 0.4, "Table"), (B, -0.4, -0.4, "Crate")],
              portals=[(A, -0.7, -0.7), (C, 0.7, -0.7), (E, 0.7, 0.7)]),
        # 26: six engine rooms, nine crew
        stage(26, (3, 16), (2, 15), [A, B, C, D, E, F], [(A, B), (B, C), (A, D), (D, E), (E, F), (C, F)], 9, A,
              [B, C, D, E, F, B, C, E, F], 8, 3, 8, "engine",
              props=[(B, 0, 0.5, "Pipe"), (C, 0.4, 0.4, "Console"), (E, 0, -0.5, "Pipe"), (F, -0.4, 0.4, "Console")],
              portals=[(A, -0.7, -0.7), (C, 0.7, -0.7, 1), (F, 0.7, 0.7), (D, -0.7, 0.7, 1)]),
        # 27: a greenhouse ring of six with an L, eleven crew
        stage(27, (3, 13), (2, 13), [A, B, C, D, E, F], [(A, B), (B, C), (A, D), (E, F), (C, F), (B, E)], 11, A,
              [B, C, D, E, F, B, C, D, E, F], 8, 3, 8, "greenhouse", opens=[(D, E)],
              props=[(B, 0.4, 0.4, "Plant"), (C, -0.4, 0.4, "Plant"), (D, 0.4, -0.4, "Plant"), (E, 0, 0.4, "Plant"),
                     (F, -0.4, -0.4, "Plant")],
              portals=[(A, -0.7, -0.7), (F, 0.7, 0.7)]),
        # 28: the last stage: seven holds, twelve crew
        stage(28, (3, 12.5), (3, 11.5), [A, B, C, D, E, F, H], [(A, B), (B, C), (A, D), (D, E), (E, F), (C, F), (E, H)],
              12, H, [A, B, C, D, E, F, A, C, D, F], 8, 3, 8, "cargo",
              props=[(A, 0.4, 0.4, "Crate"), (B, 0, 0.5, "Crate"), (C, -0.4, 0.4, "Crate"), (E, 0.4, -0.4, "Crate"),
                     (F, -0.4, -0.4, "Crate")],
              portals=[(A, -0.7, -0.7), (C, 0.7, -0.7), (H, 0.7, 0.7), (D, -0.7, 0.7, 1), (F, 0.7, -0.7, 1)]),
        # 29: seven labs, eleven crew
        stage(29, (3, 15), (3, 14), [A, B, C, D, E, F, G], [(A, B), (B, C), (A, D), (D, E), (E, F), (C, F), (D, G)],
              11, G, [A, C, D, F, B, E, A, C, D, F, G], 8, 4, 8, "labs",
              blocks=[(B, 0.1, 0.45, 0.5, 5.5), (E, 0.45, 0.1, 6.0, 0.5), (D, -0.1, -0.45, 0.5, 5.5)],
              props=[(A, 0.4, 0.4, "Console"), (B, 0, 0.5, "Table"), (C, -0.4, 0.4, "Console"),
                     (E, 0.4, -0.4, "Table"), (F, -0.4, -0.4, "Console")],
              portals=[(A, -0.7, -0.7), (C, 0.7, -0.7, 1), (G, -0.7, 0.7, 1), (F, 0.7, 0.7)]),
        # 30: seven large stations of the bridge, twelve crew
        stage(30, (3, 17), (3, 16), [A, B, C, D, E, F, H],
              [(A, B), (B, C), (A, D), (D, E), (E, F), (C, F), (B, E), (E, H)], 12, H,
              [A, B, C, D, E, F, A, B, C, D, E, F], 8, 3, 8, "bridge",
              props=[(A, 0.4, 0.4, "Console"), (B, 0, 0.5, "Console"), (C, -0.4, 0.4, "Console"),
                     (D, 0.4, -0.4, "Console"), (E, 0.4, 0.4, "Console"), (F, -0.4, -0.4, "Console")],
              portals=[(A, -0.7, -0.7), (C, 0.7, -0.7, 1), (F, 0.7, 0.7), (H, -0.7, 0.7, 1)]),
    ]


# Play order: layout numbers, easiest first within each tier of six, as the person-like bot measures
# them (bench/difficulty_curve.sh | tools/stages/curve_check.py): its win rate falls and its win
# time rises along each tier. A layout may play in another tier than the one it is listed under
# (layout 8 closes the first tier, layout 6 plays in the second), and the last stage is layout 28.
ORDER = [1, 3, 5, 2, 4, 8, 7, 9, 10, 6, 12, 11, 15, 17, 18, 16, 14, 13, 20, 19, 21, 22, 23, 24, 25, 29, 30, 26, 27, 28]


def all_stages():
    by_layout = {st.layout: st for st in layouts()}
    out = []
    for place, n in enumerate(ORDER):
        st = by_layout[n]
        st.id = "Stage_%d" % (place + 1)
        out.append(st)
    return out


def bench_stage():
    """Not in the stage catalogue: sixteen crew over six rooms with long routes, for frame-cost
    measurements."""
    A, B, C, D, E, F = (0, 0), (1, 0), (2, 0), (0, 1), (1, 1), (2, 1)
    st = stage(99, (3, 14), (2, 14), [A, B, C, D, E, F], [(A, B), (B, C), (A, D), (D, E), (E, F), (C, F)], 16, A,
               [B, C, D, E, F], 10, 7, 8, "engine", props=[(B, 0, 0, "Table"), (E, 0, 0, "Table")])
    st.id = "Bench_16"
    return st


# The stage catalogue's line for each layout, by layout number (the stage information panel shows it).
DESCRIPTIONS = [
    "Walk and strike: one member at a time turns away",
    "A wall that blocks sight",
    "A door between rooms",
    "A vent pair",
    "Round the bend of an L-shaped room",
    "Bodies on the way: hide them",
    "Short tasks: the crew finish fast",
    "A corridor watched from both ends",
    "Lights off: the crew see half as far",
    "A vent chain of three",
    "Two halls and a long corridor",
    "Four rooms in a row, three vents",
    "Crates that break sight lines",
    "A crowded canteen, quiet kitchens",
    "An engine room round a corner",
    "Plants everywhere, vents at the edges",
    "Four labs: the lights are the way",
    "A bridge with two vent networks",
    "Long routes through every room",
    "Five engine rooms, many eyes",
    "A long greenhouse: the lights matter",
    "Six holds: the crew cross often",
    "Six labs round a corridor",
    "Six stations, nine crew",
    "The finale begins: a busy canteen",
    "Six engine rooms, two vent networks",
    "Eleven crew in the greenhouse",
    "The last stage: twelve crew in the holds",
    "Seven labs, eleven crew",
    "Twelve on the bridge, seven stations",
]


def write_catalogue(stages):
    """The stage list of assets/data/Stages.json: every stage in play order, priced in stars as the
    catalogue's pricing gives (two more per stage), only the first one unlocked."""
    path = os.path.join("assets", "data", "Stages.json")
    with open(path) as f:
        catalogue = json.load(f)
    catalogue["list"] = [{
        "name": "Stage %d" % (i + 1), "id": st.id, "index": i, "description": st.description,
        "unlockType": "Star", "unlockPrice": 2 * i, "isUnlocked": i == 0, "isSelected": False, "unlockBy": "Star",
    } for i, st in enumerate(stages)]
    with open(path, "w") as f:
        json.dump(catalogue, f, indent=2)
        f.write("\n")


def main():
    out = os.path.join("assets", "stages")
    write_catalogue(all_stages())
    for st in all_stages() + [bench_stage()]:
        with open(os.path.join(out, st.id + ".json"), "w") as f:
            json.dump(st.json(), f, indent=1)
            f.write("\n")
        print(st.id, st.theme, len(st.routes), "crew", len(st.cells), "cells", len(st.props), "props",
              len(st.portals), "vents", len({p.get("network", 0) for p in st.portals}), "networks")


if __name__ == "__main__":
    main()
