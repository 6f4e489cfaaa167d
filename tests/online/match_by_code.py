#!/usr/bin/env python3
"""A headless online match by match code, as two friends would play it: a lobby
(pitcharcade-lobby) and a relay (Debian's coturn, with a configuration of this test's own) are
started here, the host asks the lobby for a code, the guest joins by it, ICE finds the path and
the bots play a short match to the same result and hashes on both sides. With --relay-only both
sides take only relayed paths, so the match goes through coturn. Before the match, a guest with
an unknown code and one with no lobby at its address are refused with their reasons.

Everything runs inside a network namespace of the test's own (unshare -n), so no datagram can
leave it: the lobby listens on its loopback, and one end of a veth pair gives the namespace
the address 10.231.0.1, coturn's and both games' (libnice leaves loopback out of its
candidates, and Linux does not route coturn's answers from 127.0.0.1 to another address). Without
namespaces (no root, a container that forbids them) or without coturn it skips (exit 77).

  tests/online/match_by_code.py BUILD_DIR [--relay-only]
"""
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import lobbyrig  # noqa: E402
from lobbyrig import free_port  # noqa: E402

SKIP = 77


def events(path, name):
    out = []
    with open(path) as f:
        for line in f:
            if line.startswith("{"):
                e = json.loads(line)
                if e.get("event") == name:
                    out.append(e)
    return out


def wait_for_event(path, name, proc, seconds):
    end = time.time() + seconds
    while time.time() < end:
        if os.path.exists(path):
            found = events(path, name)
            if found:
                return found[0]
        if proc.poll() is not None:
            return None
        time.sleep(0.05)
    return None


def inner(build, relay_only):
    failed = lobbyrig.run_quietly(["ip", "link", "set", "lo", "up"],
                                  ["ip", "link", "add", "pa0", "type", "veth", "peer", "name", "pa1"],
                                  ["ip", "addr", "add", "10.231.0.1/24", "dev", "pa0"],
                                  ["ip", "link", "set", "pa0", "up"], ["ip", "link", "set", "pa1", "up"])
    if failed:
        print("match_by_code: skipped: cannot set up the namespace's links (%s)" % failed)
        return SKIP
    game = os.path.join(build, "pitcharcade")
    work = tempfile.mkdtemp(prefix="pa-code-")
    procs = []
    try:
        rig = lobbyrig.Rig(build, work, "10.231.0.1")
        procs.extend(rig.procs)
        if rig.problem():
            print("match_by_code:", rig.problem())
            return 1
        lobby_port = int(rig.lobby_address.split(":")[1])
        extra = ["--relay-only"] if relay_only else []
        dirs = {}
        for side in ("host", "guest", "stray", "lost"):
            d = os.path.join(work, side)
            address = "127.0.0.1:%d" % (lobby_port if side != "lost" else free_port(socket.SOCK_STREAM))
            subprocess.run([game, "--data-dir", d, "--set", "TimeMatch=1", "--set", "LobbyAddress=" + address],
                           check=True, capture_output=True)
            dirs[side] = d
        failures = []

        # Refusals first: they say why, and exit with the code of a match code not matched.
        for side, args, want in (("stray", ["--join-code", "ZZZ-ZZZ"], "code_unknown"),
                                 ("lost", ["--join-code", "ZZZ-ZZZ"], "no_lobby")):
            log = os.path.join(work, side + ".log")
            with open(log, "w") as out:
                r = subprocess.run([game, "--headless", "--events", "--autoplay", "--data-dir", dirs[side]] + args,
                                   stdout=out, stderr=subprocess.PIPE, text=True, timeout=60)
            got = [e["error"] for e in events(log, "online_code_error")]
            if r.returncode != 19 or got != [want]:
                failures.append("%s: exit %d, errors %s, wanted %s; stderr %s" % (side, r.returncode, got, want,
                                                                                   r.stderr.strip()))

        host_log, guest_log = os.path.join(work, "host.log"), os.path.join(work, "guest.log")
        host = subprocess.Popen([game, "--headless", "--events", "--autoplay", "--seed", "3", "--host",
                                 str(free_port()), "--host-code", "--data-dir", dirs["host"]] + extra,
                                stdout=open(host_log, "w"), stderr=open(host_log + ".err", "w"))
        procs.append(host)
        code = wait_for_event(host_log, "online_code", host, 20)
        if not code:
            print("match_by_code: the host got no code:", open(host_log + ".err").read()[-2000:])
            return 1
        started = time.time()
        guest = subprocess.Popen([game, "--headless", "--events", "--autoplay", "--seed", "8", "--join-code",
                                  code["code"], "--data-dir", dirs["guest"]] + extra,
                                 stdout=open(guest_log, "w"), stderr=open(guest_log + ".err", "w"))
        procs.append(guest)
        lobby_screen = wait_for_event(guest_log, "online_path", guest, 30)
        joined = time.time() - started
        codes = {}
        for name, p in (("host", host), ("guest", guest)):
            try:
                codes[name] = p.wait(timeout=240)
            except subprocess.TimeoutExpired:
                p.kill()
                codes[name] = "hung"
        want_path = "relayed" if relay_only else "direct"
        for side, log in (("host", host_log), ("guest", guest_log)):
            if codes[side] != 0:
                failures.append("%s exited %s: %s" % (side, codes[side], open(log + ".err").read()[-1500:]))
            paths = events(log, "online_path")
            if [(p["path"], p["by_code"]) for p in paths] != [(want_path, True)]:
                failures.append("%s: online_path %s, wanted %s by code" % (side, paths, want_path))
            ends = events(log, "online_end")
            if len(ends) != 1 or ends[0]["end"] != "finished":
                failures.append("%s: online_end %s" % (side, ends))
        if events(host_log, "result") != events(guest_log, "result") or not events(host_log, "result"):
            failures.append("results differ: %s / %s" % (events(host_log, "result"), events(guest_log, "result")))
        hashes = [e["hash"] for e in events(host_log, "online_hash")]
        if len(hashes) < 30 or hashes != [e["hash"] for e in events(guest_log, "online_hash")]:
            failures.append("hashes differ or too few (%d)" % len(hashes))
        pair = events(guest_log, "online_code_path")
        print("match_by_code: %s path, JOIN to the lobby screen %.2f s (%s), %d hashes alike, result %s" % (
            want_path, joined, pair[0]["pair"] if pair else "?", len(hashes),
            events(host_log, "result")[0] if events(host_log, "result") else None))
        if not lobby_screen:
            failures.append("the guest never reached the lobby screen")
        for f in failures:
            print("match_by_code: FAILED:", f)
        return 1 if failures else 0
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
                p.wait()
        if os.environ.get("PA_KEEP"):
            print("match_by_code: kept", work)
        else:
            shutil.rmtree(work, ignore_errors=True)


def main():
    build = os.path.abspath(sys.argv[1])
    relay_only = "--relay-only" in sys.argv[2:]
    if os.environ.get("PA_CODE_TEST_INNER"):
        return inner(build, relay_only)
    if not shutil.which("turnserver"):
        print("match_by_code: skipped: no coturn (turnserver); scripts/bootstrap.sh installs it")
        return SKIP
    env = dict(os.environ, PA_CODE_TEST_INNER="1")
    probe = subprocess.run(["unshare", "-n", "true"], capture_output=True)
    if probe.returncode != 0:
        print("match_by_code: skipped: no network namespace here (%s)" % probe.stderr.decode().strip())
        return SKIP
    return subprocess.run(["unshare", "-n", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                          env=env).returncode


if __name__ == "__main__":
    sys.exit(main())
