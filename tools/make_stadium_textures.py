#!/usr/bin/env python3
"""Generates the stadium's and the match screen's pictures under assets/Textures:

  boards.png    the advertising boards' strip: made-up sponsors on coloured panels (ImageMagick
                draws the lettering in DejaVu Sans Bold)
  crowd.png     a block of spectators on the terraces: heads and shirts in rows, tiled on the stands
  net.png       one cell of a goal net: white cords on a clear ground, tiled on the nets
  pause.png     the pause button's two pictures: two bars while the game runs,
  continue.png  a "play" triangle while it is paused

Run from the repository root: python3 tools/make_stadium_textures.py. Deterministic output.
"""
import random
import subprocess
import tempfile
from pathlib import Path

from make_textures import png

OUT = Path(__file__).resolve().parent.parent / "assets" / "Textures"

# Sponsors of our own invention, each on its panel colour with its lettering colour.
SPONSORS = [
    ("PITCH ARCADE", "#0b3d91", "#ffffff"),
    ("GOLDEN BOOTS", "#f2c200", "#202020"),
    ("TURBO COLA", "#c8102e", "#ffffff"),
    ("NET & POST", "#1f7a3a", "#ffffff"),
    ("KICK MOBILE", "#202020", "#37d4ff"),
    ("SUPER STRIKER", "#ff7a00", "#ffffff"),
]
PANEL_W, PANEL_H = 256, 32


def boards():
    # One row of panels, each lettered by ImageMagick, appended side by side.
    with tempfile.TemporaryDirectory() as tmp:
        parts = []
        for i, (name, bg, fg) in enumerate(SPONSORS):
            part = Path(tmp) / f"panel{i}.png"
            subprocess.run(["convert", "-size", f"{PANEL_W}x{PANEL_H}", f"xc:{bg}", "-font", "DejaVu-Sans-Bold",
                            "-pointsize", "22", "-fill", fg, "-gravity", "center", "-annotate", "+0+0", name,
                            "-fill", "none", "-stroke", "#ffffff55", "-draw", f"rectangle 1,1 {PANEL_W - 2},{PANEL_H - 2}",
                            "-define", "png:color-type=6", str(part)], check=True)
            parts.append(str(part))
        subprocess.run(["convert", *parts, "+append", "-strip", "-define", "png:color-type=6",
                        str(OUT / "boards.png")], check=True)


def crowd():
    # 16 spectators a row, 4 rows, in a picture that repeats both ways.
    w, h = 256, 128
    rnd = random.Random(7)
    shirts = [(200, 30, 40), (20, 60, 170), (240, 240, 240), (250, 200, 20), (30, 140, 60), (120, 40, 140),
              (230, 110, 20), (40, 40, 40)]
    skins = [(235, 200, 170), (200, 150, 110), (140, 95, 65), (95, 65, 45)]
    px = [[(58, 58, 66)] * w for _ in range(h)]  # the terrace behind them
    cols, rows = 16, 4
    cw, rh = w // cols, h // rows
    for r in range(rows):
        for c in range(cols):
            cx = c * cw + cw // 2 + rnd.randint(-2, 2)
            base = (r + 1) * rh - 2
            shirt = rnd.choice(shirts)
            skin = rnd.choice(skins)
            sw = rnd.randint(5, 7)
            for y in range(base - 14, base):
                for x in range(cx - sw, cx + sw + 1):
                    px[y % h][x % w] = shirt
            hr = 4
            hy = base - 18
            for y in range(hy - hr, hy + hr + 1):
                for x in range(cx - hr, cx + hr + 1):
                    if (x - cx) ** 2 + (y - hy) ** 2 <= hr * hr:
                        px[y % h][x % w] = skin
            if rnd.random() < 0.3:  # a raised arm
                side = rnd.choice((-1, 1))
                for y in range(hy - 8, base - 10):
                    px[y % h][(cx + side * (sw + 1)) % w] = skin
    flat = []
    for row in px:
        for p in row:
            flat += [p[0], p[1], p[2], 255]
    png(OUT / "crowd.png", w, h, flat)


def net():
    # A 16 x 16 cell: a two-pixel cord on the top and left edges, the rest clear.
    n = 16
    flat = []
    for y in range(n):
        for x in range(n):
            cord = x < 2 or y < 2
            flat += [255, 255, 255, 230 if cord else 0]
    png(OUT / "net.png", n, n, flat)


def icons():
    n = 64
    pause, play = [], []
    for y in range(n):
        for x in range(n):
            bar = 18 <= y < 46 and (20 <= x < 28 or 36 <= x < 44)
            pause += [20, 20, 20, 255] if bar else [0, 0, 0, 0]
            # A triangle pointing right: from x 22 to 46, narrowing toward its tip.
            half = (46 - x) * 14 / 24
            tri = 22 <= x < 46 and abs(y - 31.5) <= half
            play += [20, 20, 20, 255] if tri else [0, 0, 0, 0]
    png(OUT / "pause.png", n, n, pause)
    png(OUT / "continue.png", n, n, play)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    boards()
    crowd()
    net()
    icons()


if __name__ == "__main__":
    main()
