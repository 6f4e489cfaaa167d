"""The NAT lab (tools/netlab --nat): matches by code between two homes behind routers that do
NAT with nftables, over the internet of the lab, where the lobby and the relay live.

Per match, namespaces of the lab's own: an "internet" (the lobby, pitcharcade-lobby, and the
relay, Debian's coturn, on 198.19.0.1; it routes between the two routers), two routers, each
with a WAN tap joined to the internet's by a vde cable (a switch on each end and a wirefilter
between them adding half the round trip it is given, and its jitter; the two cables together
make the round trip between the homes), and two homes (192.168.1.2 behind each router's
192.168.1.1; both homes use the same private network, as real ones do). The routers' NAT:

  endpoint-independent  source ports kept (masquerade), and anything that arrives at a port
                        goes to the home (a full cone: endpoint-independent filtering)
  address-restricted    source ports kept; what arrives goes in only from an address the home
                        has sent to in the last minute
  symmetric             a new random port for every destination (masquerade random), and only
                        answers of each destination come in

The host (home A) hosts with --host-code, the guest (home B) joins with the code from the
host's event log; both bots play a whole match (TimeMatch=1) at the wall clock's pace. Then: the
lobby killed in a direct match 20 s in (the match goes on), coturn killed in a relayed match 20 s
in (both say "connection lost" within 11 s), and a stranger at the lobby (random lines and
guessed codes).
"""
import ast
import importlib.machinery
import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
netlab = importlib.machinery.SourceFileLoader("netlab", os.path.join(HERE, "netlab")).load_module()
run, wait_for = netlab.run, netlab.wait_for

KINDS = ("endpoint-independent", "address-restricted", "symmetric")
PAIRS = [(a, b) for i, a in enumerate(KINDS) for b in KINDS[i:]]
SERVICES = "198.19.0.1"
# What README's coturn for friends denies besides multicast (the rig denies it anyway): a relay that reaches no private, loopback, link-local
# or carrier-grade NAT address (the lab's homes are 192.168.1.2, its internet 198.18-19.x).
DENY_PRIVATE = ["denied-peer-ip=" + r for r in (
    "0.0.0.0-0.255.255.255", "10.0.0.0-10.255.255.255", "100.64.0.0-100.127.255.255",
    "127.0.0.0-127.255.255.255", "169.254.0.0-169.254.255.255", "172.16.0.0-172.31.255.255",
    "192.168.0.0-192.168.255.255", "::1", "fc00::-fdff:ffff:ffff:ffff:ffff:ffff:ffff:ffff",
    "fe80::-febf:ffff:ffff:ffff:ffff:ffff:ffff:ffff")]
TURN_LINES = []  # extra lines for coturn's configuration (--turn-deny-private)
SINK, SINK_GATEWAY = "198.19.255.1", "198.19.255.2"
LOBBY_PORT = 47120
HOME, ROUTER_LAN = "192.168.1.2", "192.168.1.1"
LOST_WITHIN = netlab.LOST_WITHIN


def nat_rules(kind):
    lines = ["table ip nat {"]
    if kind == "address-restricted":
        lines += ["  set contacted { type ipv4_addr; flags timeout; timeout 60s; }"]
    lines += ["  chain pre { type nat hook prerouting priority -100;"]
    if kind == "endpoint-independent":
        lines += ['    iifname "wan" udp dport 1024-65535 dnat to %s' % HOME]
    elif kind == "address-restricted":
        lines += ['    iifname "wan" ip saddr @contacted udp dport 1024-65535 dnat to %s' % HOME]
    lines += ["  }", "  chain post { type nat hook postrouting priority 100;"]
    lines += ['    oifname "wan" masquerade' + (" random" if kind == "symmetric" else "")]
    lines += ["  }"]
    if kind == "address-restricted":
        lines += ["  chain out { type filter hook forward priority 0;",
                  '    iifname "lan" oifname "wan" update @contacted { ip daddr }', "  }"]
    lines += ["}"]
    return "\n".join(lines) + "\n"


class Net:
    """The namespaces, cables and services of one match."""

    def __init__(self, lab, index, kinds, rtt_ms, jitter_ms, build):
        self.lab, self.index = lab, index
        self.tag = "pan%dx%d" % (os.getpid() % 10000, index)
        self.dir = os.path.join(lab.dir, "nat%d" % index)
        os.makedirs(self.dir)
        self.ns = {"net": self.tag + "i", "ra": self.tag + "ra", "rb": self.tag + "rb", "a": self.tag + "a",
                   "b": self.tag + "b"}
        self.procs = {}
        for ns in self.ns.values():
            lab.netns(ns)
        net = self.ns["net"]
        run(["ip", "-n", net, "addr", "add", SERVICES + "/32", "dev", "lo"])
        run(["ip", "netns", "exec", net, "sysctl", "-qw", "net.ipv4.ip_forward=1"])
        # The rest of the internet: a default route into a cable whose far end answers nothing.
        # A real relay's datagram to a private address (a home's own candidate) goes out and is
        # lost; without this route the internet's kernel refused such a send outright, and
        # coturn then passed next to nothing on that allocation (docs/netplay.md).
        run(["ip", "-n", net, "link", "add", "rest", "type", "veth", "peer", "name", "rest1"])
        run(["ip", "-n", net, "addr", "add", SINK + "/30", "dev", "rest"])
        for dev in ("rest", "rest1"):
            run(["ip", "-n", net, "link", "set", dev, "up"])
        run(["ip", "-n", net, "neigh", "add", SINK_GATEWAY, "lladdr", "02:00:00:00:00:01", "dev", "rest"])
        run(["ip", "-n", net, "route", "add", "default", "via", SINK_GATEWAY, "dev", "rest"])
        for k, (side, kind) in enumerate((("a", kinds[0]), ("b", kinds[1]))):
            router, home = self.ns["r" + side], self.ns[side]
            wan_net, wan_router = "198.18.%d.1" % k, "198.18.%d.2" % k
            # The home's cable to its router: a veth pair (the LAN has no delay of its own).
            run(["ip", "-n", router, "link", "add", "lan", "type", "veth", "peer", "name", "eth0", "netns", home])
            run(["ip", "-n", router, "addr", "add", ROUTER_LAN + "/24", "dev", "lan"])
            run(["ip", "-n", router, "link", "set", "lan", "up"])
            run(["ip", "-n", home, "addr", "add", HOME + "/24", "dev", "eth0"])
            run(["ip", "-n", home, "link", "set", "eth0", "up"])
            run(["ip", "-n", home, "route", "add", "default", "via", ROUTER_LAN])
            # The router's WAN and the internet's end: taps joined by a vde cable.
            for ns, dev, addr in ((router, "wan", wan_router), (net, "w" + side, wan_net)):
                run(["ip", "-n", ns, "tuntap", "add", "dev", dev, "mode", "tap"])
                run(["ip", "-n", ns, "addr", "add", addr + "/24", "dev", dev])
                run(["ip", "-n", ns, "link", "set", dev, "up"])
            run(["ip", "-n", router, "route", "add", "default", "via", wan_net])
            run(["ip", "netns", "exec", router, "sysctl", "-qw", "net.ipv4.ip_forward=1"])
            rules = os.path.join(self.dir, "nat-%s.nft" % side)
            with open(rules, "w") as f:
                f.write(nat_rules(kind))
            run(["ip", "netns", "exec", router, "nft", "-f", rules])
            self._cable(side, router, "wan", net, "w" + side, rtt_ms // 2, jitter_ms // 2)
            # A veth pair reports its carrier a moment after both ends are up, and ICE leaves out
            # an interface that is not running yet.
            wait_for(lambda: "state UP" in subprocess.run(["ip", "-n", home, "link", "show", "eth0"],
                                                          capture_output=True, text=True).stdout, 10,
                     "the home's link")
        # Services: coturn and the lobby, on the internet's address.
        self.rig_dir = os.path.join(self.dir, "rig")
        os.makedirs(self.rig_dir)
        sys.path.insert(0, HERE)
        import lobbyrig
        self.rig = lobbyrig.Rig(build, self.rig_dir, SERVICES, lobby_ip=SERVICES, netns=net,
                                relay_ports=(49152, 49400), turn_lines=TURN_LINES)
        for p in self.rig.procs:
            lab.procs.append(p)
        if self.rig.problem():
            raise RuntimeError(self.rig.problem())

    def _cable(self, side, ns1, dev1, ns2, dev2, delay_ms, jitter_ms):
        socks = []
        for ns, dev, end in ((ns1, dev1, "r"), (ns2, dev2, "i")):
            sock = os.path.join(self.dir, "sw-%s%s" % (side, end))
            self.lab.spawn(["vde_switch", "-s", sock], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            wait_for(lambda: os.path.exists(os.path.join(sock, "ctl")), 5, "vde_switch " + sock)
            self.lab.spawn(["ip", "netns", "exec", ns, "vde_plug2tap", "-s", sock, dev], stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            socks.append(sock)
        delay = str(delay_ms // 2) + ("+%dU" % (jitter_ms // 2) if jitter_ms and delay_ms else "")
        self.lab.spawn(["wirefilter", "-v", socks[0] + ":" + socks[1], "-M", os.path.join(self.dir, "wire-" + side),
                        "-d", delay], stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def close(self):
        self.rig.stop()
        for ns in self.ns.values():
            self.lab.drop_netns(ns)


class Game:
    """One game process in a home; its event lines with their wall times."""

    def __init__(self, lab, net, side, binary, seed, how):
        self.data = os.path.join(net.dir, "data-" + side)
        subprocess.run([binary, "--data-dir", self.data, "--set", "TimeMatch=1", "--set",
                        "LobbyAddress=%s:%s" % tuple(net.rig.lobby_address.split(":"))],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        argv = ["ip", "netns", "exec", net.ns[side], binary, "--headless", "--realtime", "--autoplay", "--events",
                "--seed", str(seed), "--data-dir", self.data] + how
        self.started = time.monotonic()
        self.lines = []
        self.log = open(os.path.join(net.dir, side + ".log"), "w")
        self.proc = lab.spawn(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=open(os.path.join(net.dir, side + ".err"), "w"), text=True)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.log.write(line)
            try:
                self.lines.append((time.monotonic(), json.loads(line)))
            except ValueError:
                pass
        self.log.close()

    def first(self, name, **match):
        for t, e in list(self.lines):
            if e.get("event") == name and all(e.get(k) == v for k, v in match.items()):
                return t, e
        return None

    def all(self, name):
        return [e for _, e in list(self.lines) if e.get("event") == name]

    def wait(self, lab, until):
        try:
            self.proc.wait(timeout=max(0.1, until - time.monotonic()))
        except subprocess.TimeoutExpired:
            lab.stop(self.proc)
        self.reader.join(timeout=5)


def play(lab, binary, build, index, kinds, rtt, jitter, seed, cut=None):
    """One match by code; `cut` ("lobby" or "relay") is killed 20 s into play."""
    net = Net(lab, index, kinds, rtt, jitter, build)
    out = {"kinds": kinds}
    try:
        host = Game(lab, net, "a", binary, seed, ["--host", "47110", "--host-code"] +
                    (["--relay-only"] if cut == "relay" else []))
        wait_for(lambda: host.first("online_code") or host.proc.poll() is not None, 30, "a code")
        code = host.first("online_code")
        if not code:
            return dict(out, error="no code: " + open(os.path.join(net.dir, "a.err")).read()[-300:])
        guest = Game(lab, net, "b", binary, seed + 1, ["--join-code", code[1]["code"]])
        until = time.monotonic() + netlab.MATCH_TIMEOUT
        if cut:
            wait_for(lambda: host.first("online", what="match") and guest.first("online", what="match"), 60,
                     "the match's start")
            time.sleep(20)
            at = time.monotonic()
            lab.stop(net.rig.lobby if cut == "lobby" else net.rig.turn)
            for name, g in (("host", host), ("guest", guest)):
                g.wait(lab, until if cut == "lobby" else at + 30)
                lost = g.first("online", what="lost")
                end = g.first("online_end")
                out[name] = {"lost": None if not lost else lost[0] - at, "end": end[1].get("end") if end else None}
            return out
        guest.wait(lab, until)
        # A guest that never met the host leaves a host that waits for ever: 30 s more at most.
        host.wait(lab, min(until, time.monotonic() + 30))
        for name, g in (("host", host), ("guest", guest)):
            path = g.first("online_code_path")
            lobby = g.first("online_path")
            start, end = g.first("online", what="match"), g.first("online_end")
            out[name] = {
                "path": path[1]["path"] if path else None,
                "pair": path[1]["pair"] if path else None,
                "lobby_s": lobby[0] - g.started if lobby else None,
                "end": end[1] if end else None,
                "wall": end[0] - start[0] if start and end else None,
                "hashes": [(e["second"], e["hash"]) for e in g.all("online_hash")],
                "result": [e.get("result") for e in g.all("result")],
                "error": [e.get("error") for e in g.all("online_code_error")],
            }
        return out
    finally:
        net.close()


def stranger(lab, build):
    """10,000 random lines and a code-guessing run at a lobby of its own; what it answered."""
    lab.netns("pans%d" % os.getpid())
    ns = "pans%d" % os.getpid()
    run(["ip", "-n", ns, "addr", "add", SERVICES + "/32", "dev", "lo"])
    work = os.path.join(lab.dir, "stranger")
    os.makedirs(work)
    sys.path.insert(0, HERE)
    import lobbyrig
    rig = lobbyrig.Rig(build, work, SERVICES, lobby_ip=SERVICES, netns=ns)
    for k in range(1, 101):
        run(["ip", "-n", ns, "addr", "add", "198.19.2.%d/32" % k, "dev", "lo"])
    run(["ip", "-n", ns, "addr", "add", "198.19.3.1/32", "dev", "lo"])
    script = r'''
import random, socket, sys
host, port = sys.argv[1], int(sys.argv[2])
rnd = random.Random(37)
answers = {}
def exchange(line, source):
    s = socket.socket()
    s.bind((source, 0))
    s.settimeout(2)
    try:
        s.connect((host, port))
        s.sendall(line)
        s.shutdown(socket.SHUT_WR)
        got = b""
        while True:
            d = s.recv(4096)
            if not d: break
            got += d
    except OSError:
        got = b""
    s.close()
    return (got.decode(errors="replace").splitlines() or [""])[0]
# Random messages, each on a connection of its own, from a hundred addresses in turn.
for k in range(10000):
    kind = rnd.random()
    if kind < 0.4:
        line = bytes(rnd.randrange(256) for _ in range(rnd.randrange(1, 80))) + b"\n"
    elif kind < 0.8:
        w = rnd.choice([b"HOST", b"JOIN", b"ICE", b"CAND", b"DONE", b"ERROR", b"RELAY"])
        line = w + b" " + bytes(rnd.choice(b"ABC234-. x") for _ in range(rnd.randrange(0, 40))) + b"\n"
    else:
        line = b"J" * rnd.randrange(400, 3000) + b"\n"
    a = exchange(line, "198.19.2.%d" % (k % 100 + 1))
    key = " ".join(a.split(" ")[:2]) if a.startswith("ERROR") else a.split(" ")[0] or "(closed)"
    answers[key] = answers.get(key, 0) + 1
# Guessing from one address: unknown codes until the limit, then more.
found = limits = unknown = 0
for k in range(40):
    code = "".join(rnd.choice("23456789ABCDEFGHJKLMNPQRSTUVWXYZ") for _ in range(6))
    a = exchange(("JOIN %s-%s 0.9.0\n" % (code[:3], code[3:])).encode(), "198.19.0.1")
    if a == "ERROR unknown": unknown += 1
    elif a == "ERROR limit": limits += 1
    elif a.startswith("RELAY"): found += 1
# Still serving: a HOST from an address of its own (the guesser's is under its limit for a minute).
alive = exchange(b"HOST 0.9.0\n", "198.19.3.1")
print(repr((answers, unknown, limits, found, alive.startswith("CODE"))))
'''
    try:
        if rig.problem():
            return {"error": rig.problem()}
        r = subprocess.run(["ip", "netns", "exec", ns, sys.executable, "-c", script, SERVICES,
                            rig.lobby_address.split(":")[1]], capture_output=True, text=True, timeout=900)
        answers, unknown, limits, found, alive = ast.literal_eval(r.stdout.strip())
        return {"answers": answers, "unknown": unknown, "limits": limits, "found": found,
                "alive": alive and rig.lobby.poll() is None}
    except Exception as err:
        return {"error": str(err)}
    finally:
        rig.stop()
        lab.drop_netns(ns)


def lan(lab, binary):
    """Two hosts and a third machine on one home network (a bridge): what the third one's JOIN
    page heard (its online_lan_host events)."""
    tag = "panl%d" % (os.getpid() % 10000)
    work = os.path.join(lab.dir, "lan")
    os.makedirs(work)
    names = [tag + "s", tag + "1", tag + "2", tag + "3"]
    for n in names:
        lab.netns(n)
    run(["ip", "-n", names[0], "link", "add", "br0", "type", "bridge"])
    run(["ip", "-n", names[0], "link", "set", "br0", "up"])
    for k, n in enumerate(names[1:], 1):
        run(["ip", "-n", names[0], "link", "add", "p%d" % k, "type", "veth", "peer", "name", "eth0", "netns", n])
        run(["ip", "-n", names[0], "link", "set", "p%d" % k, "master", "br0"])
        run(["ip", "-n", names[0], "link", "set", "p%d" % k, "up"])
        run(["ip", "-n", n, "addr", "add", "192.168.7.%d/24" % k, "dev", "eth0"])
        run(["ip", "-n", n, "link", "set", "eth0", "up"])
    procs = []
    try:
        for k, team in ((1, "Italy"), (2, "Brazil")):
            data = os.path.join(work, "h%d" % k)
            subprocess.run([binary, "--data-dir", data, "--set", "Local=" + team], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            procs.append(lab.spawn(["ip", "netns", "exec", names[k], binary, "--headless", "--realtime", "--lan-beacon",
                                    "--host", "47110", "--seconds", "15", "--data-dir", data],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        script = os.path.join(work, "join.txt")
        with open(script, "w") as f:
            f.write("0.5 down j\n0.6 up j\n")
        r = subprocess.run(["ip", "netns", "exec", names[3], binary, "--headless", "--realtime", "--lan-beacon",
                            "--scene", "Online", "--input-script", script, "--seconds", "6", "--events", "--data-dir",
                            os.path.join(work, "h3")], capture_output=True, text=True, timeout=60)
        heard = []
        for line in r.stdout.splitlines():
            if '"online_lan_host"' in line:
                e = json.loads(line)
                heard.append("%s:%d %s" % (e["address"], e["port"], e["team"]))
        return {"heard": heard}
    except Exception as err:
        return {"error": str(err)}
    finally:
        for p in procs:
            lab.stop(p)
        for n in names:
            lab.drop_netns(n)


def write_lan(args, result):
    import datetime
    text = ("## Two hosts on one network\n\nMade on %s with `sudo tools/netlab --nat --lan-only`: three "
            "machines on one home network (namespaces joined by a bridge, 192.168.7.1 to .3); the first two "
            "host (`--host --lan-beacon`, teams Italy and Brazil), the third opens the JOIN page (an input "
            "script presses J on the ONLINE screen) and for 6 s logs the hosts its LAN beacon hears "
            "(`online_lan_host`): %s.\n" % (datetime.date.today().isoformat(),
                                           result.get("error") or (", ".join(result["heard"]) or "none")))
    if args.out == "-":
        print(text)
        return
    old = open(args.out).read() if os.path.exists(args.out) else ""
    with open(args.out, "w") as f:
        f.write(netlab.replace_section(old, "## Two hosts on one network", text))
    print("netlab --nat: wrote " + args.out)


def main(argv):
    import argparse
    ap = argparse.ArgumentParser(prog="tools/netlab --nat")
    ap.add_argument("--build", default=os.path.join(netlab.ROOT, "build/release"))
    ap.add_argument("--matches", type=int, default=5, help="matches per pair of NAT kinds")
    ap.add_argument("--rtt", type=int, default=100, help="round trip between the homes in ms")
    ap.add_argument("--jitter", type=int, default=10)
    ap.add_argument("--parallel", type=int, default=4, help="matches played at once")
    ap.add_argument("--pairs", help="only these pairs, e.g. symmetric/symmetric")
    ap.add_argument("--no-extras", action="store_true", help="no kills and no stranger")
    ap.add_argument("--lan-only", action="store_true", help="only the two hosts on one network")
    ap.add_argument("--turn-deny-private", action="store_true",
                    help="coturn as README sets it up for friends: no relaying to private addresses")
    ap.add_argument("--out", default=os.path.join(netlab.ROOT, "docs/netplay.md"), help="'-' to print only")
    args = ap.parse_args(argv)
    if os.geteuid() != 0:
        sys.exit("netlab --nat: needs root (network namespaces, taps, nftables)")
    for tool in ("vde_switch", "vde_plug2tap", "wirefilter", "ip", "nft", "turnserver"):
        if not shutil.which(tool):
            sys.exit("netlab --nat: %s is missing (apt-get install vde2 iproute2 nftables coturn)" % tool)
    binary = os.path.join(args.build, "pitcharcade")
    if args.turn_deny_private:
        TURN_LINES.extend(DENY_PRIVATE)
    lab = netlab.Lab()

    def interrupted(signum, frame):
        lab.teardown()
        sys.exit("netlab --nat: interrupted; everything it made is gone")

    signal.signal(signal.SIGINT, interrupted)
    signal.signal(signal.SIGTERM, interrupted)
    if args.lan_only:
        try:
            result = lan(lab, binary)
        finally:
            lab.teardown()
        return write_lan(args, result)
    started = time.monotonic()
    pairs = PAIRS if not args.pairs else [tuple(p.split("/")) for p in args.pairs.split(",")]
    plan = [(kinds, None) for kinds in pairs for _ in range(args.matches)]
    if not args.no_extras:
        plan += [(("endpoint-independent", "endpoint-independent"), "lobby"), (("symmetric", "symmetric"), "relay")]
    results = {}
    sem = threading.Semaphore(args.parallel)

    def worker(i, kinds, cut):
        with sem:
            try:
                r = play(lab, binary, args.build, i, kinds, args.rtt, args.jitter, 2000 + 7 * i, cut)
            except Exception as err:
                r = {"kinds": kinds, "error": str(err)}
            results[i] = (kinds, cut, r)
            print("netlab --nat: %d/%d %s / %s%s %s" % (len(results), len(plan), kinds[0], kinds[1],
                  " (" + cut + " killed)" if cut else "", r.get("error", "done")), flush=True)

    try:
        threads = [threading.Thread(target=worker, args=(i, k, c), daemon=True) for i, (k, c) in enumerate(plan)]
        for t in threads:
            t.start()
        strange = None if args.no_extras else stranger(lab, args.build)
        for t in threads:
            t.join()
    finally:
        lab.teardown()
    write(args, [results[i] for i in sorted(results)], strange, time.monotonic() - started)


def write(args, results, strange, elapsed):
    import datetime
    shown, skip = [], False
    for a in sys.argv[2:]:
        if skip or a.startswith("--out"):
            skip = a == "--out"
            continue
        shown.append(a)
    command = "sudo tools/netlab --nat " + " ".join(shown)
    rows, extras, errors = [], [], []
    for kinds in dict.fromkeys(k for k, c, _ in results if not c):
        ms = [r for k, c, r in results if k == kinds and not c]
        ok, paths, lobby, desync, held, waited, ticks, rtts = 0, [], [], 0, [], 0, 0, []
        for r in ms:
            if "error" in r:
                errors.append("%s / %s: %s" % (kinds + (r["error"],)))
                continue
            h, g = r["host"], r["guest"]
            ends = [x["end"].get("end") if x["end"] else None for x in (h, g)]
            if ends == ["finished", "finished"]:
                ok += 1
            if "desync" in ends or h["hashes"] != g["hashes"] or h["result"] != g["result"]:
                desync += 1
            paths.append(g["path"] or "none")
            if g["lobby_s"] is not None:
                lobby.append(g["lobby_s"])
            for x in (h, g):
                if x["end"] and x["wall"]:
                    held.append(max(0.0, x["wall"] - x["end"]["ticks"] / 60.0))
                    waited += x["end"]["waited"]
                    ticks += x["end"]["ticks"]
                    rtts.append(x["end"]["rtt_ms"])
        path_text = ", ".join("%s %d" % (p, paths.count(p)) for p in dict.fromkeys(paths)) or "-"
        lobby_text = ("%.2f s (%.2f..%.2f)" % (sum(lobby) / len(lobby), min(lobby), max(lobby))) if lobby else "-"
        held_text = "%.2f s" % (sum(held) / len(held)) if held else "-"
        rows.append("| %s | %s | %d/%d | %s | %s | %s | %d | %s | %.2f %% |" % (
            kinds[0], kinds[1], ok, len(ms), path_text, lobby_text,
            "%.0f ms" % (sum(rtts) / len(rtts)) if rtts else "-", desync, held_text, 100.0 * waited / max(1, ticks)))
    for kinds, cut, r in results:
        if not cut:
            continue
        if "error" in r:
            extras.append("- %s killed: %s" % (cut, r["error"]))
            continue
        if cut == "lobby":
            extras.append("- the lobby killed 20 s into a match (%s / %s): the match went on, it ended "
                          "\"%s\" on the host and \"%s\" on the guest" % (kinds[0], kinds[1], r["host"]["end"],
                                                                           r["guest"]["end"]))
        else:
            extras.append("- coturn killed 20 s into a relayed match (%s / %s, the host with --relay-only): "
                          "\"connection lost\" after %s on the host and %s on the guest (within %g s: %s)" % (
                              kinds[0], kinds[1], "%.2f s" % r["host"]["lost"] if r["host"]["lost"] else "never",
                              "%.2f s" % r["guest"]["lost"] if r["guest"]["lost"] else "never", LOST_WITHIN,
                              "yes" if all(r[s]["lost"] and r[s]["lost"] <= LOST_WITHIN for s in ("host", "guest"))
                              else "NO"))
    if strange:
        if "error" in strange:
            extras.append("- the stranger at the lobby: " + strange["error"])
        else:
            extras.append("- 10,000 random messages at the lobby, each on a connection of its own from 100 "
                          "addresses in turn, answered: %s; then 40 guessed codes from one address: %d unknown, "
                          "%d refused by the limit, %d found; the lobby %s afterwards" % (
                              ", ".join("%s %d" % kv for kv in sorted(strange["answers"].items())), strange["unknown"],
                              strange["limits"], strange["found"],
                              "still answered a HOST" if strange["alive"] else "DID NOT ANSWER"))
    text = ["## Through home routers (NAT)", "",
            "Made on %s with `%s` as root (%d s). Each match by code has namespaces of its own: an "
            "\"internet\" with the lobby and coturn, two routers doing NAT with nftables and a home behind "
            "each (both 192.168.1.2), each router's WAN joined to the internet by a vde cable (wirefilter) "
            "adding half of the %d ms round trip between the homes (jitter %d ms). The host (first kind) "
            "hosts with `--host-code`, the guest (second kind) joins with `--join-code`; both bots play a "
            "whole match (`TimeMatch=1`) at the wall clock's pace. The kinds and the lab: `tools/natlab.py`." % (
                datetime.date.today().isoformat(), command, elapsed, args.rtt, args.jitter), "",
            "- *connected*: matches played to the end on both sides; *path*: what ICE chose (the guest's "
            "`online_code_path`); *JOIN to lobby screen*: from the guest's start with the code to its "
            "`online_path` (the lobby screen), mean (least..most); *ENet round trip*: `online_end`'s "
            "`rtt_ms`, mean of both sides (ENet answers at its next service, about 17 ms later); *desyncs*: another result or other hashes; "
            "*held*: wall time beyond the match's ticks, per side; *ticks that waited*: as above.", "",
            "| host's NAT | guest's NAT | connected | path | JOIN to lobby screen | ENet round trip | desyncs | held | ticks that waited |",
            "|---|---|---|---|---|---|---|---|---|"] + rows + [""] + extras + ([""] + ["Errors:"] + ["- " + e for e in errors] if errors else []) + [""]
    page = "\n".join(text)
    if args.out == "-":
        print(page)
        return
    old = open(args.out).read() if os.path.exists(args.out) else ""
    with open(args.out, "w") as f:
        f.write(netlab.replace_section(old, "## Through home routers (NAT)", page))
    print("netlab --nat: wrote " + args.out)
