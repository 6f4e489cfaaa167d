#!/usr/bin/env python3
"""Generates the team badges (assets/Textures/shield_<team>.png) as RGBA PNGs.

Run from the repository root: python3 tools/make_textures.py. Each badge is a shield shape
striped in the team's colours. Deterministic output, no third-party modules.
"""
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "assets" / "Textures"
SIZE = 128

# Stripe colours per team (top to bottom or left to right) and the stripe direction.
TEAMS = {
    "France": ("v", [(0, 35, 149), (255, 255, 255), (237, 41, 57)]),
    "England": ("cross", [(255, 255, 255), (206, 17, 36)]),
    "Spain": ("h", [(170, 21, 27), (241, 191, 0), (170, 21, 27)]),
    "Brazil": ("diamond", [(0, 151, 57), (254, 221, 0), (1, 33, 105)]),
    "Argentina": ("h", [(116, 172, 223), (255, 255, 255), (116, 172, 223)]),
    "Italy": ("v", [(0, 146, 70), (255, 255, 255), (206, 43, 55)]),
    "EEUU": ("stripes", [(178, 34, 52), (255, 255, 255), (60, 59, 110)]),
    "Germany": ("h", [(0, 0, 0), (221, 0, 0), (255, 206, 0)]),
}


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def inside_shield(x, y):
    # Flat top, straight sides, a pointed bottom; coordinates 0..1.
    if y < 0.06 or x < 0.08 or x > 0.92:
        return False
    if y < 0.6:
        return True
    half = 0.42 * (1.0 - (y - 0.6) / 0.36)
    return abs(x - 0.5) <= half


def colour_at(kind, cols, x, y):
    if kind == "v":
        return cols[min(2, int(x * 3))]
    if kind == "h":
        return cols[min(2, int(y * 3))]
    if kind == "cross":
        return cols[1] if abs(x - 0.5) < 0.1 or abs(y - 0.42) < 0.1 else cols[0]
    if kind == "diamond":
        if (x - 0.5) ** 2 + (y - 0.45) ** 2 < 0.03:
            return cols[2]
        return cols[1] if abs(x - 0.5) + abs(y - 0.45) * 1.3 < 0.38 else cols[0]
    if kind == "stripes":
        if x < 0.45 and y < 0.45:
            return cols[2]
        return cols[int(y * 9) % 2]
    return (255, 255, 255)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for team, (kind, cols) in TEAMS.items():
        px = []
        for j in range(SIZE):
            for i in range(SIZE):
                x, y = (i + 0.5) / SIZE, (j + 0.5) / SIZE
                if not inside_shield(x, y):
                    px += [0, 0, 0, 0]
                elif not inside_shield(x - 0.03, y) or not inside_shield(x + 0.03, y) or not inside_shield(x, y - 0.03) or not inside_shield(x, y + 0.03):
                    px += [30, 30, 30, 255]  # rim
                else:
                    px += list(colour_at(kind, cols, x, y)) + [255]
        png(OUT / f"shield_{team}.png", SIZE, SIZE, px)


if __name__ == "__main__":
    main()
