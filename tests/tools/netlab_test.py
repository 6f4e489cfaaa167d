#!/usr/bin/env python3
"""tools/netlab's figures from hand-made event lines, and netprobe's flood on loopback (with the
build folder as the first argument)."""
import importlib.machinery
import os
import socket
import subprocess
import sys
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
netlab = importlib.machinery.SourceFileLoader("netlab", os.path.join(HERE, "..", "..", "tools", "netlab")).load_module()
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else None


def side(ticks, wall, delay=2, changes=(), end="finished", hashes=None, netcode="rollback", **fields):
    """A side as the lab reads it: `wall` seconds from its match line to its online_end."""
    e = {"end": end, "ticks": ticks, "waited": 0, "delay": delay, "rtt_ms": 100, "bad": 1, "dropped": 2,
         "netcode": netcode}
    e.update(fields)
    return {"result": ["draw"], "hashes": hashes or [(1, "a"), (2, "b")], "hash_times": [], "end": e,
            "start_delay": delay, "netcode": netcode, "changes": list(changes), "start_t": 0.0, "end_t": wall,
            "wall": wall, "lost_t": None, "exit": 0}


def match(host, guest):
    return {"host": host, "guest": guest, "echo": 100.0}


class Figures(unittest.TestCase):
    def test_time_held_and_felt_latency_come_from_the_wall_time_beyond_the_ticks(self):
        # 6000 ticks are 100 s; one side took 101 s, the other 100.5 s, the second match none.
        ms = [match(side(6000, 101.0), side(6000, 100.5)), match(side(6000, 100.0), side(6000, 99.0))]
        s = netlab.summarise(ms)
        self.assertAlmostEqual(s["held_ms"], 1500.0 / 4)
        self.assertAlmostEqual(s["held_pct"], 100.0 * 1.5 / 400.0)
        self.assertAlmostEqual(s["held_worst_pct"], 1.0)
        # 2 ticks of delay and 1500 ms held over 24000 ticks.
        self.assertAlmostEqual(s["felt_ms"], 2 * netlab.TICK_MS + 1500.0 / 24000)

    def test_the_delay_is_weighted_by_the_ticks_it_played(self):
        # 4 ticks for ticks 1..100, then 2 from tick 101 to 400: the host's change speaks for the
        # guest, which logs none.
        m = match(side(400, 400 / 60, delay=4, changes=[(101, 2)]), side(400, 400 / 60, delay=4))
        self.assertEqual(netlab.mean_delay_ticks(m, "host"), 4 * 100 + 2 * 300)
        self.assertEqual(netlab.mean_delay_ticks(m, "guest"), 4 * 100 + 2 * 300)
        s = netlab.summarise([m])
        self.assertAlmostEqual(s["delay_mean"], 1000 / 400)
        self.assertEqual((s["delay_min"], s["delay_max"]), (2, 4))

    def test_lockstep_rows_have_no_rollback_figures_though_their_lines_carry_zeros(self):
        zeros = dict(rollbacks=0, rb_depth_mean=0, resim_us_p99=0, held_ms=5)
        m = match(side(600, 10.0, netcode="lockstep", **zeros), side(600, 10.0, netcode="lockstep", **zeros))
        self.assertFalse(netlab.summarise([m])["rollback"])

    def test_rollback_figures_are_weighted_by_rollbacks_and_the_worst_p99_counts(self):
        a = side(6000, 100.0, rollbacks=100, rb_depth_mean=2.0, rb_depth_max=5, resim_us_mean=100,
                 resim_us_p99=2500, predict_max=10, held_ms=10)
        b = side(6000, 100.0, rollbacks=300, rb_depth_mean=4.0, rb_depth_max=9, resim_us_mean=300,
                 resim_us_p99=900, predict_max=7, held_ms=30)
        s = netlab.summarise([match(a, b)])
        self.assertTrue(s["rollback"])
        self.assertAlmostEqual(s["rollbacks_s"], 400 / 200.0)
        self.assertAlmostEqual(s["depth_mean"], (200 + 1200) / 400)
        self.assertAlmostEqual(s["resim_mean"], (10000 + 90000) / 400)
        self.assertEqual((s["depth_max"], s["resim_p99"], s["predict_max"]), (9, 2500, 10))
        # Of the two sides' p99s the upper middle; a side with no rollback has none to count.
        self.assertEqual(s["resim_p99_median"], 2500)
        c = side(6000, 100.0, rollbacks=0, resim_us_p99=0)
        self.assertEqual(netlab.summarise([match(a, b), match(c, c)])["resim_p99_median"], 2500)
        self.assertAlmostEqual(s["held_reported_ms"], 20.0)

    def test_a_match_counts_as_a_desync_by_its_end_or_by_other_hashes_and_only_finished_ones_count(self):
        other = side(6000, 100.0, hashes=[(1, "a"), (2, "c")])
        lost = side(3000, 50.0, end="lost")
        ms = [match(side(6000, 100.0), other), match(side(6000, 100.0), side(6000, 100.0, end="desync")),
              match(side(6000, 100.0), lost), match(side(6000, 100.0), side(6000, 100.0))]
        s = netlab.summarise(ms)
        self.assertEqual(s["desyncs"], 2)
        self.assertEqual((s["matches"], s["ended"]), (4, 2))


class Targets(unittest.TestCase):
    def row(self, rtt, felt, held=0.5, p99=1000, desyncs=0, rollback=True):
        return (("rollback" if rollback else "lockstep", rtt, 20, 2.0),
                {"rollback": rollback, "felt_ms": felt, "held_pct": held, "resim_p99": p99, "desyncs": desyncs})

    def test_each_target_names_the_rows_that_miss_it(self):
        met = netlab.verdicts([self.row(100, 30), self.row(200, 90)])
        self.assertTrue(all("**met**" in v for v in met), met)
        missed = netlab.verdicts([self.row(100, 40), self.row(300, 20, held=2.5, p99=4100, desyncs=1)])
        self.assertIn("**not met** (100 ms ±20 2 %: 40 ms)", missed[0])
        self.assertIn("**not met** (300 ms ±20 2 %: 2.50 %)", missed[1])
        self.assertIn("**not met** (300 ms ±20 2 %: 4.10 ms)", missed[2])
        self.assertIn("**not met**", missed[3])

    def test_lockstep_rows_are_compared_not_judged(self):
        self.assertEqual(netlab.verdicts([self.row(100, 100, held=30, rollback=False)]), [])


class Page(unittest.TestCase):
    def run_table(self, rows, previous=""):
        class Args:
            pass
        return netlab.rollback_table(Args(), rows, 60.0, previous)

    def rows(self, netcode, rtt):
        m = match(side(6000, 100.0, netcode=netcode), side(6000, 100.0, netcode=netcode))
        return [("row", (netcode, rtt, 20, 2.0), 1, None, m)[i] for i in (0, 1, 2, 4)]

    def table_rows(self, text):
        return [line.split("|")[1].strip() + " " + line.split("|")[2].strip()
                for line in text.splitlines() if line.startswith("| rollback") or line.startswith("| lockstep")]

    def test_a_run_of_one_netcode_keeps_the_others_rows_and_replaces_its_own(self):
        first = self.run_table([self.rows("lockstep", 300), self.rows("lockstep", 100)])
        self.assertEqual(self.table_rows(first), ["lockstep 100 ms", "lockstep 300 ms"])
        second = self.run_table([self.rows("rollback", 50)], first)
        self.assertEqual(self.table_rows(second), ["rollback 50 ms", "lockstep 100 ms", "lockstep 300 ms"])
        self.assertEqual([line[:16] for line in second.splitlines() if line.endswith("minutes).")],
                         ["- rollback rows:", "- lockstep rows:"])
        third = self.run_table([self.rows("lockstep", 200)], second)
        self.assertEqual(self.table_rows(third), ["rollback 50 ms", "lockstep 200 ms"])


class Flood(unittest.TestCase):
    def test_the_flood_is_judged_by_when_each_side_lost_the_other(self):
        host, guest = side(6000, 100.0), side(6000, 100.0)
        # The host played 10 match seconds in the flood's 20 s; the guest lost the host 5 s in.
        host["hash_times"] = [(float(t), t) for t in range(0, 26)] + [(45.0, 35), (46.0, 36)]
        guest["lost_t"], guest["end"]["end"] = 30.0, "lost"
        m = match(host, guest)
        m["flood"] = {"t0": 25.0, "t1": 45.0}
        f = netlab.flood_figures(m)
        self.assertTrue(f["host"]["through"])
        self.assertAlmostEqual(f["host"]["held"], 10.0)
        self.assertFalse(f["guest"]["through"])
        self.assertAlmostEqual(f["guest"]["lost_after"], -15.0)
        guest["lost_t"] = 58.0  # after the flood: rode it out, dropped later
        f = netlab.flood_figures(m)
        self.assertTrue(f["guest"]["through"])
        self.assertAlmostEqual(f["guest"]["lost_after"], 13.0)


@unittest.skipUnless(BUILD, "needs the build folder (netprobe)")
class Netprobe(unittest.TestCase):
    def probe(self, *args):
        return subprocess.run([os.path.join(BUILD, "netprobe"), "flood", *args], capture_output=True, text=True,
                              timeout=30)

    def test_it_floods_no_address_but_loopback_and_the_labs(self):
        for address in ("192.168.1.1", "10.76.0.1", "10.79.0.1", "8.8.8.8", "nonsense"):
            out = self.probe(address, "9", "0.2", "100")
            self.assertEqual(out.returncode, 2, address)
            self.assertNotIn("flood sent", out.stdout, address)
        # The lab's own are taken (for no time at all: nothing leaves this machine's loopback).
        for address in ("10.77.3.1", "10.78.3.1", "127.0.0.2"):
            out = self.probe(address, "9", "0", "100")
            self.assertEqual(out.returncode, 0, address)
            self.assertIn("flood sent 0 datagrams", out.stdout, address)

    def test_it_sends_its_rate_of_random_sizes(self):
        s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4 << 20)
        s.bind(("127.0.0.1", 0))
        s.settimeout(1.0)
        sizes = []

        def read():
            try:
                while True:
                    sizes.append(len(s.recv(4096)))
            except OSError:
                pass
        reader = threading.Thread(target=read)
        reader.start()
        out = self.probe("127.0.0.1", str(s.getsockname()[1]), "1", "2000")
        reader.join()
        s.close()
        self.assertEqual(out.returncode, 0, out.stderr)
        said = out.stdout.split()
        sent, sent_bytes = int(said[3]), int(said[5].strip("("))
        self.assertTrue(1900 <= sent <= 2000, out.stdout)
        # Loopback loses nothing: what it says it sent is what came.
        self.assertEqual((len(sizes), sum(sizes)), (sent, sent_bytes), out.stdout)
        self.assertIn("; 0 sends refused", out.stdout)
        self.assertTrue(all(1 <= n <= 1472 for n in sizes))
        self.assertGreater(sum(n > 128 for n in sizes), len(sizes) // 4)
        self.assertGreater(sum(n <= 128 for n in sizes), len(sizes) // 4)


if __name__ == "__main__":
    unittest.main()
