#!/usr/bin/env python3
"""A contact sheet of every stage of the catalogue at the start of play.

Plays each stage headlessly for a few seconds (the impostor standing at its start), keeps the last
frame of each and lays them out in a grid with the stage's number, in one PNG.

Usage: [JOBS=4] tools/stages/contact_sheet.py LURK [OUT.png] [--frames N]
  (default OUT: build/screens/stages-contact-sheet.png)
"""
import concurrent.futures
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SHOT_W, SHOT_H = 360, 640
SCALE = 2          # each shot shrunk by this much on the sheet
COLUMNS = 6
GAP = 6


def read_png(path):
    """Width, height and rows of RGB triples of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + ": not a PNG")
    pos, idat, w = 8, b"", 0
    while pos < len(data):
        (n,), kind = struct.unpack(">I", data[pos:pos + 4]), data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(path + ": only 8-bit RGB(A) PNGs without interlace")
            bpp = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        ftype, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(v for k, v in enumerate(line) if k % 4 != 3))
        prev = line
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def shot(lurk, stage, folder, frames):
    out = os.path.join(folder, stage + ".png")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", ALSOFT_DRIVERS="null")
    subprocess.run([lurk, "--headless", "--data-dir", os.path.join(folder, stage), "--stage", stage, "--frames",
                    str(frames), "--window-size", "%dx%d" % (SHOT_W, SHOT_H), "--screenshot", out],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=False)
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    frames = 360
    if "--frames" in sys.argv:
        frames = int(sys.argv[sys.argv.index("--frames") + 1])
        args = [a for a in args if a != str(frames)]
    if not args:
        sys.exit(__doc__)
    lurk = args[0]
    out = args[1] if len(args) > 1 else os.path.join("build", "screens", "stages-contact-sheet.png")
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "..", "assets", "data", "Stages.json")) as f:
        stages = [s["id"] for s in json.load(f)["list"]]
    tw, th = SHOT_W // SCALE, SHOT_H // SCALE
    cols = min(COLUMNS, len(stages))
    rows_n = (len(stages) + cols - 1) // cols
    W, H = cols * tw + (cols + 1) * GAP, rows_n * th + (rows_n + 1) * GAP
    sheet = [bytearray(b"\x18\x18\x20" * W) for _ in range(H)]
    with tempfile.TemporaryDirectory() as folder:
        with concurrent.futures.ThreadPoolExecutor(int(os.environ.get("JOBS", 0)) or os.cpu_count() or 2) as pool:
            paths = list(pool.map(lambda s: shot(lurk, s, folder, frames), stages))
        for n, path in enumerate(paths):
            x0, y0 = GAP + (n % cols) * (tw + GAP), GAP + (n // cols) * (th + GAP)
            try:
                w, h, rows = read_png(path)
            except (OSError, ValueError) as e:
                print("no picture of %s: %s" % (stages[n], e), file=sys.stderr)
                continue
            for y in range(min(th, h // SCALE)):
                src = rows[y * SCALE]
                line = bytearray()
                for x in range(min(tw, w // SCALE)):
                    line += src[x * SCALE * 3:x * SCALE * 3 + 3]
                sheet[y0 + y][x0 * 3:x0 * 3 + len(line)] = line
    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
    write_png(out, W, H, [bytes(r) for r in sheet])
    print(out, len(stages), "stages")


if __name__ == "__main__":
    main()
