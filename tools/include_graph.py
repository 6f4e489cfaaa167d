#!/usr/bin/env python3
"""The include graph of src/, folder by folder, held against the floors the code is built in.

Prints every folder -> folder edge with its number of includes, then each include that breaks a
rule below (file:line), and exits 1 when there is one. It reads the #include lines as text and
resolves a quoted path as the compiler does: beside the including file first, then from src/.
So a relative include ("../match/Ball.h"), which gets past any include root, is judged by the
file it reaches. It also refuses two tracked paths that differ only in case, which a checkout
on a case-insensitive file system cannot hold.

    tools/include_graph.py                  the graph and the problems of this checkout
    tools/include_graph.py --root DIR       of another tree (src/ under DIR)
    tools/include_graph.py --only includes  just the include rules (or: --only case)

The rules:
  1. A folder includes folders on its own floor and on the floors below, never above. A floor of
     several folders is one web of components that read and write each other's fields.
  2. The engine (platform/) includes nothing but itself.
  3. A header in an internal/ folder of the engine is the engine's own: no game file and no
     public engine header includes it.
  4. A backend's header (SDL, GL, Bullet, FFmpeg, SQLite, ...) is included only by engine sources
     and internal engine headers.
  5. A quoted include names its file from src/ or beside the including file, never through "..".
"""
import argparse
import os
import re
import subprocess
import sys

# The floors, lowest first: each a tuple of the folders of src/ on it (main.cpp stands for the
# executable's own source).
FLOORS = [
    ("platform",),                         # the engine: no football, no player-facing word
    ("texts",),                            # every word a player reads, for every floor above
    ("ads",),                              # the advertising manager and its fame reward
    ("match", "players", "goalkeepers"),   # the match's web: controller, ball, players, keepers
    ("presentation",),                     # cameras, controls, possession bars, in-match effects
    ("stadium",),                          # the stadium's decorations
    ("frontend",),                         # the screens around the match
    ("scenes",),                           # scene assembly: every builder, the scene table
    ("main.cpp",),                         # the executable
]

# Includes that run up a floor and are still one web of components: (file, header), both from
# src/, each with why.
WEB = {
    ("players/Player.cpp", "presentation/ProgressBarBehaviour.h"):
        "the field players write their side's possession count into the bar every frame",
}

ENGINE = "platform"
BACKEND = re.compile(r"(SDL|epoxy/|GL/|btBullet|Bullet|LinearMath/|libav|libsw|sqlite3|enet/|pugixml|sndfile|"
                     r"nice/|glib)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".inl")


def folder_of(rel):
    """The folder of src/ a path from src/ belongs to ("match/Ball.h" -> "match")."""
    return rel.split("/", 1)[0]


def floor_of(folder):
    for i, floor in enumerate(FLOORS):
        if folder in floor:
            return i
    return None


def internal(rel):
    return folder_of(rel) == ENGINE and "/internal/" in "/" + rel


def resolve(src, rel_file, written):
    """The file a quoted include reaches, as a path from src/, or None (also when outside src/)."""
    for base in (os.path.dirname(os.path.join(src, rel_file)), src):
        path = os.path.normpath(os.path.join(base, written))
        if os.path.isfile(path):
            rel = os.path.relpath(path, src)
            return None if rel.startswith("..") else rel.replace(os.sep, "/")
    return None


def source_files(src):
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCES):
                yield os.path.relpath(os.path.join(root, name), src).replace(os.sep, "/")


def check_includes(src):
    """Returns ({(from, to): count}, [problem lines])."""
    edges, problems = {}, []
    for rel in source_files(src):
        here = folder_of(rel)
        with open(os.path.join(src, rel), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            where = f"src/{rel}:{number}: {line.strip()}"
            written = m.group(2)
            if m.group(1) == "<":
                if BACKEND.match(written) and (here != ENGINE or (rel.endswith(".h") and not internal(rel))):
                    problems.append(f"{where}: a backend's header outside the engine's sources and internal headers")
                continue
            if ".." in written.split("/"):
                problems.append(f"{where}: a path through '..'; name it from src/")
            target = resolve(src, rel, written)
            if target is None:
                problems.append(f"{where}: reaches no file under src/")
                continue
            there = folder_of(target)
            if there != here:
                edges[(here, there)] = edges.get((here, there), 0) + 1
            if internal(target) and not internal(rel) and (here != ENGINE or rel.endswith(".h")):
                who = "a public engine header" if here == ENGINE else "a game file"
                problems.append(f"{where}: {who} includes an internal engine header")
            if here == ENGINE:
                if there != ENGINE:
                    problems.append(f"{where}: the engine includes the game")
                continue
            mine, theirs = floor_of(here), floor_of(there)
            if mine is None or theirs is None:
                unknown = here if mine is None else there
                problems.append(f"{where}: folder {unknown}/ is on no floor (tools/include_graph.py, FLOORS)")
            elif theirs > mine and (rel, target) not in WEB:
                problems.append(f"{where}: runs up from {here}/ (floor {mine}) to {there}/ (floor {theirs})")
    return edges, problems


def tracked_paths(top):
    try:
        out = subprocess.run(["git", "-C", top, "ls-files", "-z"], capture_output=True, check=True).stdout
        return sorted(p for p in out.decode("utf-8", "replace").split("\0") if p)
    except (OSError, subprocess.CalledProcessError):
        # Not a git checkout (a source package): every file but the build trees.
        paths = []
        for root, dirs, files in os.walk(top):
            dirs[:] = sorted(d for d in dirs if d not in (".git", "build"))
            paths += [os.path.relpath(os.path.join(root, n), top).replace(os.sep, "/") for n in sorted(files)]
        return paths


def check_case(paths):
    """Paths (and the folders on them) that differ from another only in case."""
    seen, problems = {}, []
    for path in paths:
        parts = path.split("/")
        for i in range(1, len(parts) + 1):
            prefix = "/".join(parts[:i])
            first = seen.setdefault(prefix.lower(), prefix)
            if first != prefix:
                problems.append(f"{prefix}: differs only in case from {first}")
                break
    return sorted(set(problems))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--root", default=os.path.dirname(here), help="the checkout (default: this one)")
    parser.add_argument("--only", choices=("includes", "case"), help="only one of the two checks")
    args = parser.parse_args()
    src = os.path.join(args.root, "src")
    if not os.path.isdir(src):
        print(f"include_graph: no src/ under {args.root}", file=sys.stderr)
        return 2
    problems = []
    if args.only != "case":
        edges, found = check_includes(src)
        for (a, b), n in sorted(edges.items(), key=lambda e: (floor_of(e[0][0]) or 0, e[0])):
            print(f"{a} -> {b}  {n}")
        problems += found
    if args.only != "includes":
        problems += check_case(tracked_paths(args.root))
    for p in problems:
        print(p)
    print(f"include_graph: {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
