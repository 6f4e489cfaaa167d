#!/usr/bin/env python3
"""Plays seeded headless one-player matches, the autoplay bot (home) against the computer
(visiting), on each difficulty, and prints what came of them as a markdown table. With
--styles the person's seat is played in other ways too: "beginner" runs at the goal and shoots
with a full bar, "newcomer" is slower and taps shoot from far, "idle" touches nothing (the
game's --autoplay-style), and "hold" is no bot but an input script: it holds the direction the
home side attacks (left) all match and taps shoot every HOLD_SHOT_EVERY seconds.

Every match is its own process with its own settings folder, as many at once as there are
cores. With --write FILE the table goes into FILE under a heading of its own (--title),
replacing an earlier table of the same title, together with the command that made it.

    tools/balance.py --matches 100 --write docs/balance.md --title "After tuning"
"""
import argparse
import concurrent.futures
import json
import os
import shlex
import statistics
import subprocess
import sys
import tempfile

LEVELS = ("Easy", "Medium", "Hard")
MATCH_SECONDS = 330  # four minutes of open play, goal pauses and a margin
HOLD_KEY = "joystick button 4"  # person 1's left: the home side attacks to the left
HOLD_SHOOT = "joystick button 10"
HOLD_SHOT_EVERY = 5.0  # seconds between two taps of shoot
HOLD_TAP = 0.2  # seconds a tap holds shoot down


def hold_script(path):
    """The hold-one-direction person as an input script."""
    lines = [f"0 down {HOLD_KEY}"]
    t = HOLD_SHOT_EVERY
    while t < MATCH_SECONDS:
        lines += [f"{t:.2f} down {HOLD_SHOOT}", f"{t + HOLD_TAP:.2f} up {HOLD_SHOOT}"]
        t += HOLD_SHOT_EVERY
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def play(binary, level, seed, scene, style, helped):
    with tempfile.TemporaryDirectory(prefix="pa-balance-") as data:
        for setting in [f"LevelOfDifficulty={level}"] + ([f"Help={helped}"] if helped else []):
            subprocess.run([binary, "--data-dir", data, "--set", setting], check=True, stdout=subprocess.DEVNULL)
        if style == "hold":
            script = os.path.join(data, "hold.txt")
            hold_script(script)
            person = ["--input-script", script]
        else:
            person = ["--autoplay", "--autoplay-style", style]
        run = subprocess.run([binary, "--headless", "--scene", str(scene), "--events", "--seed", str(seed),
                              "--seconds", str(MATCH_SECONDS), "--data-dir", data] + person,
                             check=True, capture_output=True, text=True)
    return summarise([json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")])


def side_of(player):
    if player is None:
        return None
    if "Keeper" in player:
        return "keeper"
    return "home" if player.startswith("Home") else "visiting"


TICK = 1.0 / 60.0
# A goal this soon after the conceding keeper's own throw, with nobody touching the ball in
# between, came from that throw.
OWN_THROW_WINDOW = (0.1, 1.5)
# Owner changes this close together are one flicker. Physics steps at 50 Hz, ticks at 60 Hz, so a
# change every step is sometimes two ticks apart.
FLICKER_GAP = 2 * TICK + 1e-3
FLICKER_RUN = 6


def keeper_side(name):
    return "home" if name.startswith("Home") else "visiting"


def summarise(events):
    m = {"result": None, "goals": {"home": 0, "visiting": 0}, "shots": {"home": 0, "visiting": 0},
         "saves": {"home": 0, "visiting": 0}, "held": {"home": 0.0, "visiting": 0.0},
         "own_throws": [], "flicker_runs": [], "rings": 0, "help": False}  # when each happened
    holder, since = None, 0.0
    # A shot stays live until somebody takes the ball; a keeper's catch of it counts in the same tick.
    live = {"home": False, "visiting": False}
    caught_at = {"home": None, "visiting": None}
    throw = None  # (keeper's side, time) of the latest throw nobody has touched since
    run, run_from, last_change = 0, 0.0, None
    for e in events:
        kind, t = e["event"], e["t"]
        if kind == "goal":
            m["goals"][e["side"]] += 1
            if (throw and throw[0] != e["side"]
                    and OWN_THROW_WINDOW[0] <= t - throw[1] <= OWN_THROW_WINDOW[1]):
                m["own_throws"].append(t)
            throw = None
        elif kind == "shot":
            side = side_of(e["player"])
            m["shots"][side] += 1
            live[side] = True
            throw = None
        elif kind == "select" and e["side"] == "home":
            m["rings"] += 1  # the ring under person 1's player moved
        elif kind == "help":
            m["help"] = True
        elif kind == "save":
            shooter = "visiting" if e["side"] == "home" else "home"  # the save event names the keeper's side
            if live[shooter] or caught_at[shooter] == t:
                m["saves"][e["side"]] += 1
            live[shooter] = False
        elif kind == "throw":
            throw = (keeper_side(e["keeper"]), t)
        elif kind in ("pass", "tackle"):
            throw = None
        elif kind == "possession":
            if holder in m["held"]:
                m["held"][holder] += t - since
            holder, since = side_of(e["player"]), t
            player = e["player"]
            if player is not None:
                for s in live:
                    if live[s] and holder == "keeper":
                        caught_at[s] = t
                    live[s] = False
                if throw and not ("Keeper" in player and keeper_side(player) == throw[0]):
                    throw = None
            if last_change is not None and t - last_change <= FLICKER_GAP:
                run += 1
            else:
                if run >= FLICKER_RUN:
                    m["flicker_runs"].append(run_from)
                run, run_from = 1, t
            last_change = t
        elif kind == "result":
            # What follows the final whistle (the next stadium of a run of wins) is another match.
            m["result"] = e["result"]
            if holder in m["held"]:
                m["held"][holder] += t - since
            break
    if run >= FLICKER_RUN:
        m["flicker_runs"].append(run_from)
    return m


def percent(n, d):
    return 100.0 * n / d if d else 0.0


def quartiles(values):
    if len(values) < 2:
        return values[0], values[0]
    q = statistics.quantiles(values, n=4, method="inclusive")
    return q[0], q[2]


def row(style, level, matches):
    n = len(matches)
    finished = [m for m in matches if m["result"]]
    goals = sorted(m["goals"]["home"] + m["goals"]["visiting"] for m in finished)
    q1, q3 = quartiles(goals)
    wins = sum(m["result"] == "home" for m in finished)
    draws = sum(m["result"] == "draw" for m in finished)
    losses = sum(m["result"] == "visiting" for m in finished)
    nil = sum(m["goals"]["home"] + m["goals"]["visiting"] == 0 for m in finished)
    scored = sum(m["goals"]["home"] > 0 for m in finished)
    conceded = sum(m["goals"]["visiting"] > 0 for m in finished)

    def total(key, side):
        return sum(m[key][side] for m in finished)

    # On target: shots that the keeper saved or that went in (a save of a ball nobody shot is no shot).
    on_target = {s: total("goals", s) + total("saves", "visiting" if s == "home" else "home")
                 for s in ("home", "visiting")}
    saves = total("saves", "home") + total("saves", "visiting")
    held = total("held", "home") + total("held", "visiting")
    return {
        "style": style, "level": level, "matches": n, "scored": percent(scored, len(finished)), "unfinished": n - len(finished),
        "conceded": percent(conceded, len(finished)),
        "rings": sum(m["rings"] for m in finished) / max(len(finished), 1),
        "help": "on" if finished and all(m["help"] for m in finished) else "off" if not any(m["help"] for m in finished) else "mixed",
        "win": percent(wins, len(finished)), "draw": percent(draws, len(finished)),
        "loss": percent(losses, len(finished)),
        "goals_median": statistics.median(goals) if goals else 0, "goals_q1": q1, "goals_q3": q3,
        "goals_min": goals[0] if goals else 0, "goals_max": goals[-1] if goals else 0,
        "bot_goals": total("goals", "home") / max(len(finished), 1),
        "cpu_goals": total("goals", "visiting") / max(len(finished), 1),
        "nil": percent(nil, len(finished)),
        "bot_shots": total("shots", "home") / max(len(finished), 1),
        "cpu_shots": total("shots", "visiting") / max(len(finished), 1),
        "bot_on_target": on_target["home"] / max(len(finished), 1),
        "cpu_on_target": on_target["visiting"] / max(len(finished), 1),
        "save_share": percent(saves, on_target["home"] + on_target["visiting"]),
        "bot_possession": percent(total("held", "home"), held),
        "own_throws": sum(len(m["own_throws"]) for m in matches),
        "flicker_runs": sum(len(m["flicker_runs"]) for m in matches),
    }


def table(rows):
    out = ["| person | difficulty | help | matches | person wins / draws / losses | person scored | computer scored "
           "| goals a match: median (quartiles; range) | person – computer goals | 0-0 | shots, person – computer "
           "| on target, person – computer | keeper saves | person's possession | ring changes | own-goal throws "
           "| flicker runs |",
           "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"]
    for r in rows:
        unfinished = f" ({r['unfinished']} unfinished)" if r["unfinished"] else ""
        out.append(
            f"| {r['style']} | {r['level']} | {r['help']} | {r['matches']}{unfinished} "
            f"| {r['win']:.0f} % / {r['draw']:.0f} % / {r['loss']:.0f} % | {r['scored']:.0f} % | {r['conceded']:.0f} % "
            f"| {r['goals_median']:g} ({r['goals_q1']:g}–{r['goals_q3']:g}; {r['goals_min']}–{r['goals_max']}) "
            f"| {r['bot_goals']:.2f} – {r['cpu_goals']:.2f} | {r['nil']:.0f} % "
            f"| {r['bot_shots']:.1f} – {r['cpu_shots']:.1f} | {r['bot_on_target']:.1f} – {r['cpu_on_target']:.1f} "
            f"| {r['save_share']:.0f} % | {r['bot_possession']:.0f} % | {r['rings']:.1f} | {r['own_throws']} "
            f"| {r['flicker_runs']} |")
    return "\n".join(out)


PLAY_MINUTES = 5 * 48.5 / 60  # the match length option 5: about 4 minutes of play


def verdict(rows):
    """The aims the tuning works to, each with whether it is met."""
    style = {(r["style"], r["level"]): r for r in rows}
    lines = []

    def aim(what, ok, got):
        lines.append((what, ok, got))

    aim("no own-goal throws and no flicker runs", all(r["own_throws"] == 0 and r["flicker_runs"] == 0 for r in rows),
        f"{sum(r['own_throws'] for r in rows)} and {sum(r['flicker_runs'] for r in rows)}")
    if ("newcomer", "Easy") in style:
        n = style[("newcomer", "Easy")]
        aim(f"help {n['help']}, EASY: a newcomer wins at least half", n["win"] >= 50, f"{n['win']:.0f} %")
    if ("hold", "Easy") in style:
        h = style[("hold", "Easy")]
        aim(f"help {h['help']}, EASY: holding the attack direction and tapping shoot scores in at least half",
            h["scored"] >= 50, f"{h['scored']:.0f} %")
        aim("holding one direction (EASY) sees at most four ring changes a minute",
            h["rings"] / PLAY_MINUTES <= 4, f"{h['rings'] / PLAY_MINUTES:.1f} a minute")
    if ("bot", "Easy") in style:
        b = style[("bot", "Easy")]
        aim("the bot on EASY wins 80 to 95 %, the computer scoring in at least a third",
            80 <= b["win"] <= 95 and b["conceded"] >= 100 / 3, f"wins {b['win']:.0f} %, computer scored in {b['conceded']:.0f} %")
        aim("the computer shoots at least once every minute and a half against the bot on EASY",
            b["cpu_shots"] >= PLAY_MINUTES / 1.5, f"{b['cpu_shots']:.1f} shots a match")
    for st, level, lo, hi in (("bot", "Medium", 40, 60), ("bot", "Hard", 10, 25), ("newcomer", "Medium", 15, 35),
                              ("newcomer", "Hard", 0, 10)):
        if (st, level) in style:
            w = style[(st, level)]["win"]
            aim(f"the {st} on {level.upper()} wins {lo} to {hi} %", lo <= w <= hi, f"{w:.0f} %")
    for st in sorted({r["style"] for r in rows} - {"idle"}):
        if all((st, lv) in style for lv in LEVELS):
            e, m, h = (style[(st, lv)]["win"] for lv in LEVELS)
            if st == "hold":
                # With help off (MEDIUM, HARD) holding one direction is a person who does not play:
                # it wins nothing on either, as the idle person does, so only EASY's step counts.
                aim(f"{st}: wins fall at least 15 points from EASY (help) to MEDIUM (no help; MEDIUM to HARD "
                    "not counted, as for idle)", e - m >= 15, f"{e:.0f} / {m:.0f} / {h:.0f} %")
                continue
            aim(f"{st}: wins fall at least 15 points a step from EASY to MEDIUM to HARD", e - m >= 15 and m - h >= 15,
                f"{e:.0f} / {m:.0f} / {h:.0f} %")
    idle = [style[("idle", lv)]["cpu_goals"] for lv in LEVELS if ("idle", lv) in style]
    if len(idle) == len(LEVELS):
        aim("the computer scores more on each harder level against a person who touches nothing",
            idle[0] < idle[1] < idle[2], " / ".join(f"{x:.2f}" for x in idle))
    bots = [r for r in rows if r["style"] == "bot"]
    if bots:
        med = [r["goals_median"] for r in bots]
        aim("bot: median goals a match between 2 and 8", all(2 <= x <= 8 for x in med), " / ".join(f"{x:g}" for x in med))
        nil = [r["nil"] for r in bots]
        aim("bot: at most 15 % of matches 0-0", all(x <= 15 for x in nil), " / ".join(f"{x:.0f} %" for x in nil))
        save = [r["save_share"] for r in bots]
        aim("bot: keepers save 30 to 60 % of the shots on target", all(30 <= x <= 60 for x in save),
            " / ".join(f"{x:.0f} %" for x in save))
    return "\n".join(f"- {'met' if ok else 'NOT met'}: {what} ({got})" for what, ok, got in lines)


def write(path, title, command, body):
    start, end = f"<!-- balance: {title} -->", f"<!-- /balance: {title} -->"
    block = f"{start}\n## {title}\n\n`{command}`\n\n{body}\n{end}"
    text = open(path).read() if os.path.exists(path) else "# Balance\n"
    if start in text and end in text:
        text = text[:text.index(start)] + block + text[text.index(end) + len(end):]
    else:
        text = text.rstrip("\n") + "\n\n" + block + "\n"
    with open(path, "w") as f:
        f.write(text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--matches", type=int, default=100, help="matches per difficulty (default 100)")
    ap.add_argument("--binary", default=os.path.join(here, "..", "build", "release", "pitcharcade"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="matches played at once")
    ap.add_argument("--first-seed", type=int, default=1)
    ap.add_argument("--scene", default="2", help="the match scene (default the first stadium)")
    ap.add_argument("--levels", default=",".join(LEVELS))
    ap.add_argument("--styles", default="bot", help="ways to play the person's seat: bot, beginner, newcomer, idle, hold")
    ap.add_argument("--help-setting", choices=("on", "off"), help="store Help=on or off (default: the level's own)")
    ap.add_argument("--write", metavar="FILE", help="put the table into FILE (markdown)")
    ap.add_argument("--title", default="Figures")
    args = ap.parse_args()
    levels = [lv for lv in args.levels.split(",") if lv]
    seeds = range(args.first_seed, args.first_seed + args.matches)
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        styles = [st for st in args.styles.split(",") if st]
        futures = {(st, lv): [pool.submit(play, args.binary, lv, s, args.scene, st, args.help_setting) for s in seeds]
                   for st in styles for lv in levels}
        rows = [row(st, lv, [f.result() for f in futures[(st, lv)]]) for st in styles for lv in levels]
    body = table(rows) + "\n\n" + verdict(rows)
    print(body)
    if args.write:
        shown = ["tools/balance.py"] + sys.argv[1:]
        write(args.write, args.title, " ".join(shlex.quote(a) for a in shown), body)


if __name__ == "__main__":
    main()
