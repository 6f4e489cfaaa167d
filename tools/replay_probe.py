#!/usr/bin/env python3
"""Hostile replays: crafted copies of one recorded match, each played with --replay --headless
(and, with --screen, from the REPLAYS screen), and what each run left behind.

  tools/replay_probe.py build/rel/pitcharcade [--screen] [--jobs 4] [--seed N]

Each run gets a data folder and a config folder of its own; a run passes when it ends within its
time with an exit code the docs give (0 ok, 1 diverged or cut, 2 refused, 3 unchecked), a refused
file prints one line and nothing else, and nothing but the replays folder is ever written. The
table at the end counts the runs by kind and exit code; any other ending is listed.
"""
import argparse
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

SCENES = [(0, "MenuStart"), (1, "ModeMenu"), (5, "EndScreen"), (10, "SelectTeams"), (12, "Replays"), (13, "Options"),
          (14, "Online"), (90, "Sandbox"), (91, "KeeperPractice"), (0, "MainMenu"), (-1, "Stadium1"), (3, "Stadium1"),
          (2, "Stadium2"), (2, "Nowhere"), (99999, "Stadium1"), (92, "Stadium1")]


def run(game, args, home, timeout=120):
    # A sanitizer's report (a build with -DPA_SANITIZE=ON) ends the run with a code of its own.
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(home, "config"), SDL_AUDIODRIVER="dummy",
               SDL_VIDEODRIVER="offscreen", ASAN_OPTIONS="detect_leaks=0:exitcode=99",
               UBSAN_OPTIONS="halt_on_error=1:exitcode=98")
    try:
        p = subprocess.run([game] + args, capture_output=True, text=True, timeout=timeout, env=env, errors="replace")
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return "timeout", "", ""


def record(game, work):
    data = os.path.join(work, "data")
    for s in ("TimeMatch=1", "AdsConsent=yes"):
        run(game, ["--data-dir", data, "--set", s], work)
    pause = os.path.join(work, "pause.txt")
    with open(pause, "w") as f:
        f.write("5 down escape\n5.1 up escape\n15 down n\n15.1 up n\n")
    run(game, ["--headless", "--scene", "2", "--autoplay", "--seed", "11", "--seconds", "100", "--data-dir", data,
               "--input-script", pause], work)
    folder = os.path.join(data, "replays")
    names = sorted(os.listdir(folder))
    return open(os.path.join(folder, names[0])).read()


def kinds(text, rng):
    """(kind, content) pairs: every crafted shape once, then random damage."""
    head, body = text.split("start\n", 1)
    scene_line = re.search(r"^scene .*$", head, re.M).group(0)
    end = re.search(r"^end (\d+)$", body, re.M)
    out = [("original", text)]
    for index, name in SCENES:
        out.append(("scene %d %s" % (index, name), text.replace(scene_line, "scene %d %s" % (index, name), 1)))
    for tick in (648000, 648001, 10 ** 9, 10 ** 18):
        out.append(("end at %d" % tick, text[:text.rfind("end ")] + "end %d\n" % tick))
        out.append(("change at %d" % tick, text[:text.rfind("end ")] + "%d down space\n" % tick))
    lines = body.splitlines(True)
    hashes = [l for l in lines if l.startswith("hash ")]
    out.append(("no hashes", head + "start\n" + "".join(l for l in lines if not l.startswith("hash "))))
    out.append(("every other hash", head + "start\n" + "".join(l for l in lines if l not in hashes[::2])))
    if hashes:
        at = lines.index(hashes[len(hashes) // 2])
        out.append(("a hash twice", head + "start\n" + "".join(lines[:at + 1] + [lines[at]] + lines[at + 1:])))
    out.append(("format 1 with blocks", text.replace("pitcharcade-replay 2", "pitcharcade-replay 1", 1)))
    out.append(("blocks removed", head + "start\n" + "".join(l for l in lines if "block" not in l)))
    out.append(("block never lifted", head + "start\n" + "".join(l for l in lines if "unblock" not in l)))
    first = re.search(r"^(\d+) ", body, re.M)
    for v in ("1", "-1", "1.0", "-1.0", "1.00000012", "-1.00000012", "-0", "1e-45", "nan", "inf"):
        at = first.start()
        out.append(("axis %s" % v, head + "start\n" + body[:at] + "%s axis %s Horizontal\n" % (first.group(1), v) +
                    body[at:]))
        out.append(("axis-start %s" % v, head + "axis-start %s %s Horizontal\nstart\n" % (v, v) + body))
    for _ in range(200):
        t = bytearray(text.encode())
        for _ in range(rng.randint(1, 8)):
            what = rng.random()
            at = rng.randrange(len(t))
            if what < 0.4:
                t[at] = rng.choice(b"0123456789 -\nabcdefz.\x00\xff")
            elif what < 0.7:
                del t[at:at + rng.randint(1, 40)]
            else:
                t[at:at] = t[rng.randrange(len(t)):][:rng.randint(1, 60)]
        out.append(("random damage", t.decode(errors="replace")))
    return out


def probe(game, work, n, kind, content, screen):
    home = os.path.join(work, "run%04d" % n)
    os.makedirs(home)
    path = os.path.join(home, "crafted.replay")
    with open(path, "w", errors="replace") as f:
        f.write(content)
    code, out, err = run(game, ["--headless", "--events", "--replay", path, "--data-dir", os.path.join(home, "nothing")],
                         home)
    said = re.search(r'"event":"replay".*?"result":"(\w+)"', out)
    if code == 2:
        said = "refused"
    elif said:
        said = said.group(1)
    if said == "cut" and "is damaged" in err:
        said = "damaged"
    problems = []
    if code not in (0, 1, 2, 3):
        problems.append("exit %s" % code)
    if code == 2 and (out or err.count("\n") != 1):
        problems.append("a refusal printed more than one line")
    for left in ("nothing", "config"):
        if os.path.exists(os.path.join(home, left)):
            problems.append("wrote %s" % left)
    watched = None
    if screen:
        data = os.path.join(home, "data")
        run(game, ["--data-dir", data, "--set", "AdsConsent=no"], home)
        os.makedirs(os.path.join(data, "replays"))
        shutil.copy(path, os.path.join(data, "replays", "20990101-000000_Home-Visiting.replay"))
        script = os.path.join(home, "watch.txt")
        with open(script, "w") as f:
            f.write("0.5 down r\n0.6 up r\n1.0 down e\n1.1 up e\n")
        wcode, wout, _ = run(game, ["--headless", "--events", "--seconds", "150", "--input-script", script, "--data-dir",
                                    data], home)
        watched = '"event":"replay_watch"' in wout
        if wcode != 0:
            problems.append("screen exit %s" % wcode)
        if code == 2 and watched:
            problems.append("the screen watched a file --replay refuses")
        if os.path.exists(os.path.join(home, "config")):
            problems.append("the screen wrote config")
        stored = sorted(os.listdir(os.path.join(data, "replays")))
        if stored != ["20990101-000000_Home-Visiting.replay"]:
            problems.append("the screen left %s" % stored)
    shutil.rmtree(home, ignore_errors=True)
    return kind, "%s %s" % (code, said), watched, problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--screen", action="store_true", help="also watch each from the REPLAYS screen")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    a = ap.parse_args()
    game = os.path.abspath(a.game)
    work = tempfile.mkdtemp(prefix="pa-replay-probe-")
    try:
        text = record(game, work)
        cases = kinds(text, random.Random(a.seed))
        table, bad = {}, []
        with concurrent.futures.ThreadPoolExecutor(max_workers=min(a.jobs, 4)) as pool:
            futures = [pool.submit(probe, game, work, n, k, c, a.screen) for n, (k, c) in enumerate(cases)]
            for f in futures:
                kind, code, watched, problems = f.result()
                key = (kind, code)
                table[key] = table.get(key, 0) + 1
                if problems:
                    bad.append((kind, problems))
        for (kind, code), count in sorted(table.items(), key=lambda kv: (kv[0][0], str(kv[0][1]))):
            print("%-32s exit %-16s x%d" % (kind, code, count))
        print("%d runs, %d with a problem" % (len(cases), len(bad)))
        for kind, problems in bad:
            print("  %s: %s" % (kind, "; ".join(problems)))
        return 1 if bad else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
