"""A lobby and a relay of one's own for a match by code, inside the network namespace the
caller is in (tests/online/match_by_code.py, tools/window-code-match, tools/netlab's NAT lab):
pitcharcade-lobby on the given address (port 0: it picks one) and Debian's coturn with a
configuration, a secret and a folder of its own. Nothing here reaches outside the namespace.
"""
import os
import socket
import subprocess
import time


def free_port(kind=socket.SOCK_DGRAM, host="127.0.0.1"):
    s = socket.socket(socket.AF_INET, kind)
    s.bind((host, 0))
    port = s.getsockname()[1]
    s.close()
    return port


def run_quietly(*commands):
    """Runs each command; the first that fails is returned (None when all went)."""
    for cmd in commands:
        if subprocess.run(cmd, capture_output=True).returncode != 0:
            return " ".join(cmd)
    return None


class Rig:
    """coturn listening on `turn_ip` (relaying from it too) and the lobby on `lobby_ip`."""

    def __init__(self, build, work, turn_ip, lobby_ip="127.0.0.1", netns=None, relay_ports=(40000, 40100),
                 turn_lines=()):
        self.work, self.procs = work, []
        prefix = ["ip", "netns", "exec", netns] if netns else []
        self.secret = "rig-secret-%d-%s" % (os.getpid(), os.urandom(8).hex())
        secret_file = os.path.join(work, "turn-secret")
        with open(secret_file, "w") as f:
            f.write(self.secret + "\n")
        self.turn_ip, self.turn_port = turn_ip, 3478
        conf = os.path.join(work, "turnserver.conf")
        with open(conf, "w") as f:
            f.write("\n".join([
                "listening-ip=" + turn_ip, "listening-port=%d" % self.turn_port, "relay-ip=" + turn_ip,
                "min-port=%d" % relay_ports[0], "max-port=%d" % relay_ports[1], "use-auth-secret",
                "static-auth-secret=" + self.secret, "realm=pitcharcade.test", "fingerprint", "no-tcp", "no-tls",
                "no-dtls", "no-tcp-relay", "no-cli", "no-multicast-peers",
                "pidfile=" + os.path.join(work, "turnserver.pid"), "userdb=" + os.path.join(work, "turndb"),
                "log-file=" + os.path.join(work, "turn.log"), "simple-log"] + list(turn_lines) + [""]))
        self.turn = subprocess.Popen(prefix + ["turnserver", "-c", conf], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.procs.append(self.turn)
        out_path = os.path.join(work, "lobby.out")
        self.lobby = subprocess.Popen(prefix + [os.path.join(build, "pitcharcade-lobby"), "--config", "/dev/null",
                                                "--listen", lobby_ip + ":0", "--turn-host", turn_ip, "--turn-port",
                                                str(self.turn_port), "--turn-secret-file", secret_file],
                                      stdout=open(out_path, "w"), stderr=subprocess.STDOUT)
        self.procs.append(self.lobby)
        self.lobby_address = None
        for _ in range(100):
            text = open(out_path).read()
            marker = "listening on %s:" % lobby_ip
            if marker in text:
                self.lobby_address = "%s:%s" % (lobby_ip, text.split(marker)[1].split(",")[0])
                break
            time.sleep(0.05)
        time.sleep(0.3)  # coturn's sockets

    def problem(self):
        """Why the rig is not up, or None."""
        if not self.lobby_address:
            return "the lobby did not start: " + open(os.path.join(self.work, "lobby.out")).read()
        if self.turn.poll() is not None:
            log = os.path.join(self.work, "turn.log")
            return "coturn did not start: " + (open(log).read()[-2000:] if os.path.exists(log) else "")
        return None

    def stop(self):
        for p in self.procs:
            if p.poll() is None:
                p.kill()
                p.wait()
