#!/usr/bin/env python3
"""Generates the desktop icon (packaging/pitch-arcade.png): a ball on a striped pitch, 256x256 RGBA.

Run from the repository root: python3 tools/make_icon.py. Deterministic output, no third-party modules.
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "packaging" / "pitch-arcade.png"
SIZE = 256


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def pixel(x, y):
    u, v = (x + 0.5) / SIZE, (y + 0.5) / SIZE
    # A rounded square of pitch, mown in stripes, with a white centre line.
    r = 0.12
    dx, dy = max(abs(u - 0.5) - (0.5 - r), 0.0), max(abs(v - 0.5) - (0.5 - r), 0.0)
    if math.hypot(dx, dy) > r:
        return (0, 0, 0, 0)
    green = (46, 140, 60) if int(v * 8) % 2 == 0 else (58, 160, 72)
    if abs(v - 0.5) < 0.012 or abs(math.hypot(u - 0.5, v - 0.5) - 0.3) < 0.012:
        green = (235, 245, 235)
    # The ball: white with dark patches, lit from the top left.
    d = math.hypot(u - 0.5, v - 0.5)
    if d < 0.2:
        light = 1.0 - 0.35 * max(0.0, (u - 0.5) + (v - 0.5)) / 0.28
        patch = any(math.hypot(u - px, v - py) < 0.055 for px, py in
                    [(0.5, 0.5), (0.5, 0.345), (0.647, 0.452), (0.591, 0.625), (0.409, 0.625), (0.353, 0.452)])
        base = (30, 30, 36) if patch else (250, 250, 250)
        return tuple(int(c * light) for c in base) + (255,)
    if d < 0.215:
        return (20, 40, 24, 255)
    return green + (255,)


def main():
    pixels = []
    for y in range(SIZE):
        for x in range(SIZE):
            pixels.extend(pixel(x, y))
    OUT.parent.mkdir(parents=True, exist_ok=True)
    png(OUT, SIZE, SIZE, pixels)


if __name__ == "__main__":
    main()
