#!/usr/bin/env python3
"""Many players on one machine: what each costs in memory when the game's pages are shared.

Starts PLAYERS games (default 1,000), each in its own 80x25 pseudo-terminal (TERM=xterm-256color,
C.UTF-8), a few a moment apart; each player types "normal" and Enter, then "99" and Enter at the status
page, again and again, one key every KEY_SECONDS (0.4 s) from a moment of its own.
Once every game is up and has had ROUNDS commands (or the time limit has passed), it reads
/proc/PID/smaps_rollup of every game: the proportional set size (PSS, each shared page divided among
the processes that map it) is what a player adds to the machine; RSS is one game's on its own. Then
it ends every game and stops. Everything it starts ends with it, bounded in time and count.

Usage: players_load.py GAME [PLAYERS]   (the most ptys the kernel gives, if fewer)
"""

import fcntl
import os
import random
import resource
import selectors
import signal
import struct
import sys
import termios
import time

COLUMNS, ROWS = 80, 25
KEY_SECONDS = 0.4   # between two keys of one player
ROUNDS = 3          # "99" and Enter this many times per player before the figures are read
START_PACE = 0.005  # seconds between two games' starts
TIME_LIMIT = 300.0  # seconds for the whole run, whatever happens


def pty_limit():
    """The ptys this instance can still open (the kernel's max, less the reserve of the initial
    devpts and those open now)."""
    def read(name):
        with open(f"/proc/sys/kernel/pty/{name}") as f:
            return int(f.read())
    return read("max") - read("reserve") - read("nr")


class Player:
    def __init__(self, game):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        env = {k: v for k, v in os.environ.items() if k not in ("LINES", "COLUMNS", "TMUX")}
        env.update(TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        pid = os.fork()
        if pid == 0:
            os.close(master)
            os.login_tty(slave)
            os.execve(game, [game], env)
        os.close(slave)
        os.set_blocking(master, False)
        self.pid, self.fd = pid, master
        self.keys = "normal\r" + "99\r" * ROUNDS
        self.typed = 0
        self.next_key = time.monotonic() + 1.0 + random.random() * KEY_SECONDS
        self.received = 0

    def done(self):
        return self.typed == len(self.keys)

    def type_due(self, now):
        if not self.done() and now >= self.next_key and self.received:
            os.write(self.fd, self.keys[self.typed].encode())
            self.typed += 1
            self.next_key = now + KEY_SECONDS

    def drain(self):
        try:
            while True:
                data = os.read(self.fd, 65536)
                if not data:
                    return
                self.received += len(data)
        except (BlockingIOError, OSError):
            pass

    def memory(self):
        """(RSS, PSS) in KiB, from smaps_rollup."""
        figures = {}
        with open(f"/proc/{self.pid}/smaps_rollup") as f:
            for line in f:
                name, _, rest = line.partition(":")
                if name in ("Rss", "Pss"):
                    figures[name] = int(rest.split()[0])
        return figures["Rss"], figures["Pss"]

    def end(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    game = os.path.abspath(sys.argv[1])
    wanted = int(sys.argv[2]) if len(sys.argv) == 3 else 1000
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, wanted + 64)), hard))
    limit = pty_limit()
    count = min(wanted, limit - 8)
    if count < wanted:
        print(f"players: {wanted} asked, the kernel's ptys allow {count}")

    deadline = time.monotonic() + TIME_LIMIT
    players = []
    selector = selectors.DefaultSelector()
    try:
        while len(players) < count and time.monotonic() < deadline:
            player = Player(game)
            players.append(player)
            selector.register(player.fd, selectors.EVENT_READ, player)
            for key, _ in selector.select(0):
                key.data.drain()
            time.sleep(START_PACE)
        started = time.monotonic()
        while time.monotonic() < deadline and not all(p.done() for p in players):
            for key, _ in selector.select(0.02):
                key.data.drain()
            now = time.monotonic()
            for player in players:
                player.type_due(now)
        # The last command's page drawn, then every game measured where it stands.
        settle = time.monotonic() + 1.0
        while time.monotonic() < settle:
            for key, _ in selector.select(0.05):
                key.data.drain()
        figures = []
        for player in players:
            try:
                figures.append(player.memory())
            except (OSError, KeyError):
                pass
        typed = sum(p.typed for p in players)
        elapsed = time.monotonic() - started
    finally:
        for player in players:
            player.end()
        for player in players:
            try:
                os.waitpid(player.pid, 0)
            except ChildProcessError:
                pass
            os.close(player.fd)

    rss = [r for r, _ in figures]
    pss = [p for _, p in figures]
    print(f"game: {game}")
    print(f"players measured: {len(figures)} of {len(players)} started; keys typed: {typed} in {elapsed:.1f} s")
    print(f"RSS of one game: median {median(rss)} KiB (least {min(rss)}, most {max(rss)})")
    print(f"PSS per player: mean {sum(pss) / len(pss):.0f} KiB, median {median(pss)} KiB; "
          f"all players together {sum(pss) / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
