#!/usr/bin/env python3
"""Generates the game's icon: a ball on a striped pitch, RGBA, drawn anew at each size.

Writes packaging/icons/hicolor/NxN/apps/pitch-arcade.png for the sizes desktops look for (16 to
512, as Debian's games ship them) and assets/Icons/window.png, the picture the game gives its
window (128 x 128). Each pixel is the mean of several samples, so the small sizes stay smooth.
Each file names this tool in a tEXt "Software" chunk.

Run from the repository root: python3 tools/make_icon.py. Deterministic output, no third-party modules.
"""
import math
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
WINDOW_SIZE = 128


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"tEXt", b"Software\x00tools/make_icon.py")
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.write_bytes(data)


def sample(u, v):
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


def image(size):
    """The icon at `size` pixels: each pixel the mean of n x n samples, colour weighted by alpha."""
    n = 4 if size <= 64 else 2
    pixels = []
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = sample((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3]
            if alpha == 0:
                pixels.extend((0, 0, 0, 0))
            else:
                pixels.extend((round(acc[0] / alpha), round(acc[1] / alpha), round(acc[2] / alpha), round(alpha / (n * n))))
    return pixels


def write(path, size):
    path.parent.mkdir(parents=True, exist_ok=True)
    png(path, size, size, image(size))


def main():
    for size in SIZES:
        write(ROOT / "packaging" / "icons" / "hicolor" / f"{size}x{size}" / "apps" / "pitch-arcade.png", size)
    write(ROOT / "assets" / "Icons" / "window.png", WINDOW_SIZE)


if __name__ == "__main__":
    main()
