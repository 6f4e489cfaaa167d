#!/usr/bin/env python3
"""Soak: plays many seeded headless matches in parallel processes and checks each one.

Three kinds of match take turns by seed: the bot on both sides of a two-person match, the bot
against the computer, and "monkey" input (a seeded random script of the game's input names,
key names and axis values) against the computer. After each match the tool checks:

  - the game exited with code 0 and no sanitizer report or runtime error reached stderr;
  - every line on stdout is a JSON event whose numbers are finite (a non-finite number is
    written as null, and null stands only for "nobody" in the player and receiver fields);
  - the ball, told once a second, stayed inside the arena;
  - a final whistle came, and its score (ScoreLocal and ScoreVisit, the result) equals the
    goal events.

Usage: tools/soak.py --binary build/release/pitcharcade --matches 1000 [--jobs N]
Exit code 0 when every match passed; the failures are listed with the command to repeat them.
"""
import argparse
import concurrent.futures
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import time

# The arena as the match scene builds it: boards 1.5 past the touch lines and 2.5 past the goal
# lines, and right behind them the ball-return ring (out to 7 and 8.5 past the lines, 25 high)
# that puts a ball gone out back on the pitch, and a catch floor 8 below the ground. A ball seen
# past the ring has escaped the stadium; one past the boards' middle line is counted apart.
BOARDS_HALF_WIDTH = 18.0 + 1.5
BOARDS_HALF_LENGTH = 30.0 + 2.5
ARENA_HALF_WIDTH = 18.0 + 7.0
ARENA_HALF_LENGTH = 30.0 + 8.5
ARENA_LOW = -10.0
ARENA_HIGH = 25.0

NULLABLE = {"player", "receiver"}
SANITIZER_MARKS = ("AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:")

MONKEY_BUTTONS = ["joystick button %d" % n for n in range(13)] + ["w", "a", "s", "d", "q", "e", "return", "f", "space"]


def monkey_script(seed, seconds):
    """A seeded random script: presses and releases, some held long, axes now and then."""
    rng = random.Random(seed)
    lines = ["# monkey input, seed %d" % seed]
    t = 0.0
    while t < seconds:
        t += rng.expovariate(8.0)
        r = rng.random()
        if r < 0.1:
            lines.append("%.4f axis %s %.3f" % (t, rng.choice(["Horizontal", "Vertical"]), rng.uniform(-1.0, 1.0)))
        else:
            name = rng.choice(MONKEY_BUTTONS)
            lines.append("%.4f down %s" % (t, name))
            lines.append("%.4f up %s" % (t + rng.expovariate(2.0), name))
    return "\n".join(lines) + "\n"


def match_kind(seed):
    return ("bots", "bot", "monkey")[seed % 3]


def check_events(out, notes=None):
    """Returns a list of faults found in one match's event log; `notes` counts what is odd but allowed."""
    faults = []
    notes = {} if notes is None else notes
    goals = {"home": 0, "visiting": 0}
    final = {}
    results = []
    for n, line in enumerate(out.splitlines(), 1):
        if not line.startswith("{"):
            continue  # the game's own lines (an advertisement note) share stdout
        try:
            ev = json.loads(line, parse_constant=lambda c: float("nan"))
        except ValueError:
            faults.append("line %d is not JSON: %s" % (n, line[:120]))
            continue
        for key, value in ev.items():
            if value is None and key not in NULLABLE:
                faults.append("line %d: %s is not a finite number: %s" % (n, key, line[:160]))
            if isinstance(value, float) and value != value:
                faults.append("line %d: %s is NaN" % (n, key))
        kind = ev.get("event")
        if kind == "scene":
            goals = {"home": 0, "visiting": 0}
            final = {}
        elif kind == "goal":
            goals[ev["side"]] += 1
            want = "%d-%d" % (goals["home"], goals["visiting"])
            if ev.get("score") != want:
                faults.append("line %d: goal says %s, the goal events make %s" % (n, ev.get("score"), want))
        elif kind == "ball":
            x, y, z = ev.get("x"), ev.get("y"), ev.get("z")
            if None in (x, y, z) or abs(x) > ARENA_HALF_WIDTH or abs(z) > ARENA_HALF_LENGTH or not ARENA_LOW <= y <= ARENA_HIGH:
                faults.append("line %d: the ball left the arena: %s" % (n, line))
            elif abs(x) > BOARDS_HALF_WIDTH or abs(z) > BOARDS_HALF_LENGTH:
                notes["ball past the boards"] = notes.get("ball past the boards", 0) + 1
                if y < 1.0:
                    notes["ball past the boards on the ground"] = notes.get("ball past the boards on the ground", 0) + 1
        elif kind == "settings" and ev.get("key") in ("ScoreLocal", "ScoreVisit"):
            final[ev["key"]] = ev["value"]
            side = "home" if ev["key"] == "ScoreLocal" else "visiting"
            if ev["value"] != goals[side]:
                faults.append("line %d: %s = %s but %d %s goal events" % (n, ev["key"], ev["value"], goals[side], side))
        elif kind == "result":
            h, v = final.get("ScoreLocal"), final.get("ScoreVisit")
            results.append(ev["result"])
            want = None if h is None or v is None else "home" if h > v else "visiting" if v > h else "draw"
            if ev["result"] != want:
                faults.append("line %d: result %s after a score of %s-%s" % (n, ev["result"], h, v))
    if not results:
        faults.append("no final whistle")
    return faults


def run_match(binary, seed, seconds, time_match, keep):
    work = tempfile.mkdtemp(prefix="pa-soak-%d-" % seed)
    kind = match_kind(seed)
    scene = "TwoPlayerMatch" if kind == "bots" else "Stadium1"
    args = [binary, "--headless", "--events", "--scene", scene, "--seed", str(seed), "--seconds", str(seconds),
            "--data-dir", work]
    if kind == "monkey":
        script = os.path.join(work, "monkey.txt")
        with open(script, "w") as f:
            f.write(monkey_script(seed, seconds))
        args += ["--input-script", script]
    else:
        args.append("--autoplay")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    faults = []
    if time_match:
        subprocess.run([binary, "--data-dir", work, "--set", "TimeMatch=%d" % time_match], env=env, check=True,
                       stdout=subprocess.DEVNULL)
    started = time.monotonic()
    try:
        p = subprocess.run(args, env=env, capture_output=True, text=True, errors="replace", timeout=max(600, seconds * 4))
        out, err, code = p.stdout, p.stderr, p.returncode
    except subprocess.TimeoutExpired:
        out, err, code = "", "", None
        faults.append("did not finish in time (a hang)")
    took = time.monotonic() - started
    if code is not None and code != 0:
        faults.append("exit code %s" % code)
    for mark in SANITIZER_MARKS:
        if mark in err:
            at = err.find(mark)
            faults.append("stderr: " + err[max(0, at - 40):at + 200].replace("\n", " | "))
            break
    notes = {}
    if code is not None:
        faults += check_events(out, notes)
    if faults and keep:
        with open(os.path.join(work, "events.txt"), "w") as f:
            f.write(out)
        with open(os.path.join(work, "stderr.txt"), "w") as f:
            f.write(err)
    else:
        shutil.rmtree(work, ignore_errors=True)
    command = " ".join(args)
    return seed, kind, faults, took, command, work if faults and keep else None, notes


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", required=True)
    ap.add_argument("--matches", type=int, default=1000)
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    ap.add_argument("--seconds", type=float, default=360.0,
                    help="simulated seconds per run; the default covers a whole match of the default length "
                         "(about 242 s of play and 4 s a goal) with up to 29 goals")
    ap.add_argument("--time-match", type=int, default=0,
                    help="store this TimeMatch first (1 gives a whole match in about 50 s of play)")
    ap.add_argument("--keep", action="store_true", help="keep the events and stderr of failed matches")
    a = ap.parse_args()
    started = time.monotonic()
    failed = []
    kinds = {}
    notes = {}
    slowest = 0.0
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        futures = [pool.submit(run_match, a.binary, s, a.seconds, a.time_match, a.keep)
                   for s in range(a.first_seed, a.first_seed + a.matches)]
        for done, fut in enumerate(concurrent.futures.as_completed(futures), 1):
            seed, kind, faults, took, command, kept, found = fut.result()
            kinds[kind] = kinds.get(kind, 0) + 1
            slowest = max(slowest, took)
            for k, v in found.items():
                notes[k] = notes.get(k, 0) + v
                notes["matches with the " + k] = notes.get("matches with the " + k, 0) + 1
            if faults:
                failed.append((seed, kind, faults, command, kept))
                print("seed %d (%s) FAILED: %s" % (seed, kind, "; ".join(faults[:3])), flush=True)
            if done % 50 == 0:
                print("%d/%d matches, %d failed, %.0f s" % (done, a.matches, len(failed), time.monotonic() - started),
                      flush=True)
    wall = time.monotonic() - started
    print("soak: %d matches (%s) in %.1f s with %d jobs; slowest match %.1f s" %
          (a.matches, ", ".join("%d %s" % (n, k) for k, n in sorted(kinds.items())), wall, a.jobs, slowest))
    for k, v in sorted(notes.items()):
        print("  noted: %s: %d" % (k, v))
    for seed, kind, faults, command, kept in failed:
        print("  seed %d (%s): %s\n    repeat: %s%s" % (seed, kind, "; ".join(faults), command,
                                                       "\n    kept in " + kept if kept else ""))
    print("%d passed, %d failed" % (a.matches - len(failed), len(failed)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
