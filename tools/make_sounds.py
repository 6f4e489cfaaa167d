#!/usr/bin/env python3
"""Generates the game's placeholder sound effects into assets/Sounds (16-bit mono WAV).

Run from the repository root: python3 tools/make_sounds.py
The announcer's calls are spoken by espeak-ng and given a stadium echo by sox
(apt-get install espeak-ng sox); everything else is synthesised here.
Deterministic: the same script always writes the same files.
"""
import math
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

RATE = 22050
OUT = Path(__file__).resolve().parent.parent / "assets" / "Sounds"


def write(name, samples):
    OUT.mkdir(parents=True, exist_ok=True)
    with wave.open(str(OUT / f"{name}.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        peak = max(1e-9, max(abs(s) for s in samples))
        w.writeframes(b"".join(struct.pack("<h", int(s / peak * 0.8 * 32767)) for s in samples))


def env(i, n, attack=0.01, release=0.1):
    t = i / RATE
    length = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (length - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freqs, seconds, vibrato=0.0, attack=0.01, release=0.1):
    n = int(seconds * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(math.sin(2 * math.pi * f * t + vibrato * math.sin(2 * math.pi * 30 * t)) for f in freqs)
        out.append(v * env(i, n, attack, release))
    return out


def noise(seconds, smooth, rng, swell=0.0):
    n = int(seconds * RATE)
    out, y = [], 0.0
    for i in range(n):
        y += (rng.uniform(-1, 1) - y) * smooth
        s = 1.0 + swell * math.sin(2 * math.pi * 0.4 * i / RATE)
        out.append(y * s * env(i, n, 0.5, 0.8))
    return out


def melody(notes, step):
    out = []
    for f in notes:
        out += tone([f, f * 2], step, attack=0.01, release=0.05)
    return out


def speak(name, text, pitch, speed):
    """An announcer's call: espeak-ng's voice, an echo as over a stadium's speakers, normalised."""
    for tool in ("espeak-ng", "sox"):
        if not shutil.which(tool):
            sys.exit(f"make_sounds: {tool} is needed for the announcer's calls (apt-get install espeak-ng sox)")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        raw = Path(tmp) / "voice.wav"
        subprocess.run(["espeak-ng", "-v", "en+m3", "-p", str(pitch), "-s", str(speed), "-a", "200",
                        "-w", str(raw), text], check=True)
        # -D -R: no dither and a fixed seed, so the file is the same every run.
        subprocess.run(["sox", "-D", "-R", str(raw), "-r", str(RATE), "-c", "1", "-b", "16",
                        str(OUT / f"{name}.wav"), "gain", "-8", "reverb", "45", "50", "80", "gain", "-n", "-2"], check=True)


def thump(seconds, rng):
    """The ball hitting the net: a low knock under a short rustle."""
    n = int(seconds * RATE)
    rustle = noise(seconds, 0.5, rng)
    return [(math.sin(2 * math.pi * 70 * i / RATE) * math.exp(-i / (RATE * 0.06)) +
             0.5 * rustle[i] * math.exp(-i / (RATE * 0.15))) for i in range(n)]


def main():
    rng = random.Random(7)
    write("whistle", tone([2900], 0.9, vibrato=4.0, release=0.2))
    write("final_minutes", noise(10.0, 0.25, rng, swell=0.4))
    write("win", melody([523, 659, 784, 1047], 0.18))
    write("draw", melody([523, 523, 494, 523], 0.22))
    write("game_over", melody([523, 440, 349, 262], 0.3))
    write("kick", [v * math.exp(-i / (RATE * 0.03)) for i, v in enumerate(noise(0.15, 0.6, rng))])
    write("implosion", [v * (1 - i / (RATE * 0.6)) for i, v in enumerate(tone([110, 165], 0.6))])
    write("crowd_roar", noise(2.5, 0.35, rng, swell=0.8))
    write("skid", noise(0.4, 0.9, rng))
    write("coin", melody([988, 1319], 0.08))
    write("goal_net", thump(0.5, rng))
    # Three calls of the goal, told apart by words and pitch; the goal call alternates them.
    speak("goal_call1", "Goal!", 70, 125)
    speak("goal_call2", "Gooooaal!", 85, 95)
    speak("goal_call3", "What a goal!", 60, 150)
    # The menus: the title's prompt without credit, the selection click, the countdown's call.
    speak("insert_coin", "Insert coin!", 75, 140)
    write("click", [v * math.exp(-i / (RATE * 0.02)) for i, v in enumerate(tone([1800, 2400], 0.06, release=0.01))])
    speak("get_ready", "Get ready!", 80, 130)


if __name__ == "__main__":
    main()
