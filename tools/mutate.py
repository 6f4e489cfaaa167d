#!/usr/bin/env python3
"""Mutation check: changes one line of a source file at a time, rebuilds, runs the tests and
lists the changes that no test noticed.

Each mutant changes one thing on one line: a number (0 <-> 1, n -> n + 1, x.y -> twice x.y),
a comparison (< <-> <=, > <-> >=, == <-> !=) or a sign (+ <-> -). The work happens in a copy of
the committed tree (git archive HEAD) with a build folder of its own, so the working tree is
never touched. A mutant that does not compile is skipped.

  tools/mutate.py src/match/CoreGame.cpp --filter 'CoreGame*:Match*' --sample 40
  tools/mutate.py src/players/PlayerKicks.cpp --lines 40-120 --filter 'Player*'

--filter is a GoogleTest filter: the suites that may notice the change (all tests when empty;
'-*Match*' leaves the whole-match suites out). The CTest tests that are not GoogleTest ones (the
installed package, the soak, the bad peers) run too, for a mutant the filter's tests did not
notice, so a mutant costs one build and its tests; --ctest REGEX picks which of them (by CTest
name), --ctest none runs none.
"""
import argparse
import os
import random
import re
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SWAPS = [("<=", "<"), ("<", "<="), (">=", ">"), (">", ">="), ("==", "!="), ("!=", "==")]
NUMBER = re.compile(r"(?<![\w.])(\d+\.\d*|\d+)(f?)(?![\w.])")


def mutants_of(line):
    """Every one-change variant of a line, as (description, new line)."""
    code = line.split("//", 1)[0]
    out = []
    stripped = code.strip()
    if not stripped or stripped.startswith(("#", "*", "/*")):
        return out
    for m in NUMBER.finditer(code):
        text, suffix = m.group(1), m.group(2)
        if "." in text:
            v = float(text)
            new = repr(v * 2.0 if v != 0.0 else 1.0)
        else:
            v = int(text)
            new = "1" if v == 0 else "0" if v == 1 else str(v + 1)
        out.append(("number %s -> %s" % (text + suffix, new + suffix), line[:m.start()] + new + suffix + line[m.end():]))
    for old, new in SWAPS:
        for m in re.finditer(re.escape(old), code):
            s, e = m.start(), m.end()
            # The code is clang-formatted: a comparison stands between spaces, while the brackets
            # of a template (static_cast<int>(x), std::vector<T> v) and the parts of <<, ->, <=>
            # do not.
            if code[s - 1:s] != " " or code[e:e + 1] != " ":
                continue
            out.append(("comparison %s -> %s" % (old, new), line[:s] + new + line[e:]))
    for m in re.finditer(r"(?<=[\w)\]] )([+-])(?= [\w(])", code):
        flip = "-" if m.group(1) == "+" else "+"
        out.append(("sign %s -> %s" % (m.group(1), flip), line[:m.start()] + flip + line[m.end():]))
    return out


def others(build, tests, pattern):
    """The ctest command for the tests CTest runs beyond the GoogleTest binary's, or None."""
    if pattern == "none":
        return None
    listed = subprocess.run(["ctest", "-N"], cwd=build, capture_output=True, text=True).stdout
    names = re.findall(r"Test\s+#\d+: (\S+)", listed)
    gtest = subprocess.run([tests, "--gtest_list_tests"], capture_output=True, text=True).stdout
    ours, suite = set(), ""
    for line in gtest.splitlines():
        if not line.startswith(" "):
            suite = line.split()[0] if line.strip() else suite
        elif line.strip():
            ours.add(suite + line.split()[0])
    picked = [n for n in names if n not in ours and (not pattern or re.search(pattern, n))]
    if not picked:
        return None
    return ["env", "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen", "ctest", "--timeout", "900",
            "-j", "2", "-R", "^(%s)$" % "|".join(re.escape(n) for n in picked)]


def run(cmd, cwd, timeout=900):
    p = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, errors="replace", timeout=timeout)
    return p.returncode, p.stdout + p.stderr


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("file", help="a source file, relative to the repository root")
    ap.add_argument("--lines", help="FIRST-LAST: only these lines")
    ap.add_argument("--filter", default="", help="GoogleTest filter of the tests to run")
    ap.add_argument("--sample", type=int, default=0, help="try this many mutants, drawn with --seed (0: all)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--jobs", type=int, default=4, help="parallel compile jobs (default 4: a shared machine)")
    ap.add_argument("--ctest", default="", help="which CTest tests outside GoogleTest also run (a regex; none: none)")
    ap.add_argument("--work", default=os.path.join(ROOT, "build", "mutate"), help="scratch folder")
    a = ap.parse_args()

    src = os.path.join(a.work, "src-tree")
    build = os.path.join(a.work, "build")
    os.makedirs(src, exist_ok=True)
    subprocess.run("git -C %s archive HEAD | tar -x -C %s" % (ROOT, src), shell=True, check=True)
    if not os.path.exists(os.path.join(build, "build.ninja")):
        subprocess.run(["cmake", "-S", src, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                        "-DPA_BUILD_TESTS=ON", "-DPA_BUILD_BENCH=OFF"], check=True, stdout=subprocess.DEVNULL)
    tests = os.path.join(build, "pitcharcade_tests")
    env_cmd = ["env", "SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=offscreen", tests, "--gtest_brief=1"]
    if a.filter:
        env_cmd.append("--gtest_filter=" + a.filter)
    # Everything the tests use (the game, the bad peer, the package's files), as a plain build would.
    build_cmd = ["cmake", "--build", build, "-j", str(a.jobs)]
    code, log = run(build_cmd, src, 3600)
    if code != 0:
        sys.exit("the unchanged tree does not build:\n" + log[-2000:])
    code, log = run(env_cmd, build)
    if code != 0:
        sys.exit("the tests fail on the unchanged tree:\n" + log[-2000:])
    ctest_cmd = others(build, tests, a.ctest)
    if ctest_cmd:
        code, log = run(ctest_cmd, build, timeout=1800)
        if code != 0:
            sys.exit("the CTest tests fail on the unchanged tree:\n" + log[-2000:])

    path = os.path.join(src, a.file)
    os.utime(path)  # newer than any object a mutant of an earlier run left
    original = open(path).read().split("\n")
    first, last = 1, len(original)
    if a.lines:
        first, last = (int(x) for x in a.lines.split("-"))
        first, last = max(first, 1), min(last, len(original))  # a range past the end stops at it
    todo = [(n, d, new) for n in range(first, last + 1) for d, new in mutants_of(original[n - 1])]
    if a.sample and a.sample < len(todo):
        todo = sorted(random.Random(a.seed).sample(todo, a.sample))
    print("%s: %d mutants on lines %d-%d" % (a.file, len(todo), first, last), flush=True)
    survived, killed, broken = [], 0, 0
    started = time.monotonic()
    try:
        for i, (n, desc, new) in enumerate(todo, 1):
            lines = list(original)
            lines[n - 1] = new
            with open(path, "w") as f:
                f.write("\n".join(lines))
            code, _ = run(build_cmd, src)
            if code != 0:
                broken += 1
                continue
            try:
                code, _ = run(env_cmd, build, timeout=600)
                if code == 0 and ctest_cmd:
                    code, _ = run(ctest_cmd, build, timeout=1800)
            except subprocess.TimeoutExpired:
                code = -1  # a hang is noticed too
            if code == 0:
                survived.append((n, desc, new.strip()))
                print("  line %d: %s survived: %s" % (n, desc, new.strip()), flush=True)
            else:
                killed += 1
            if i % 10 == 0:
                print("  %d/%d tried, %.0f s" % (i, len(todo), time.monotonic() - started), flush=True)
    finally:
        with open(path, "w") as f:
            f.write("\n".join(original))
        # The objects must match the restored file, or the next run starts from the last mutant.
        run(build_cmd, src)
    tried = len(todo) - broken
    print("%s: %d mutants tried, %d noticed by a test, %d not noticed, %d did not compile; %.0f s" %
          (a.file, tried, killed, len(survived), broken, time.monotonic() - started))
    for n, desc, new in survived:
        print("  not noticed: line %d: %s: %s" % (n, desc, new))
    return 0


if __name__ == "__main__":
    sys.exit(main())
