#!/usr/bin/env python3
"""What `--continue` costs, beside one headless playback of the same game.

Games made by the replay maker, each of about 1,000 and 100,000 keys: status-page commands (99, no
such command: the status page again) and one paste at the difficulty prompt. Each is cut before its
last command (the quit) and its end, as a hang-up leaves it, and continued in an 80x25 pseudo-terminal
(as terminal_cost.py runs the game): the time from the start to the status page it goes on from,
complete on the screen with the cursor after its "? ", and the time the screen was blank before it
(from the first byte the program wrote). Beside it, `--replay FILE --check` of the whole game: one
headless playback, also from the start of the process. Each as wall time and as the process's own
CPU time up to that moment (which a busy machine changes less). Medians of RUNS runs, alternating.

Usage: continue_cost.py GAME REPLAY_MAKER [RUNS]   (RUNS default 5)
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from terminal_cost import Program, median  # noqa: E402

GAMES = [("status", 1000), ("status", 100000), ("paste", 1000), ("paste", 100000)]


def cut_before_quit(text):
    """The recording as a hang-up at the status prompt before the quit leaves it: no end lines, and
    not the last three keys (1, 3, Enter)."""
    lines = text.splitlines(keepends=True)
    end = next(i for i, line in enumerate(lines) if line.startswith("end "))
    keys = [i for i in range(end) if lines[i].startswith("key ")]
    return "".join(lines[: keys[-3]])


def at_status_prompt(screen):
    rows = screen.rows()
    return any(row.startswith("<13> QUIT") for row in rows) and rows[screen.row] == "?" and screen.col == 2


def continue_once(game, cut, work):
    file = os.path.join(work, "continued.replay")
    shutil.copyfile(cut, file)
    program = Program("continue", [game, "--continue", file])
    first_byte = page = None
    deadline = time.perf_counter() + 30
    while page is None and program.status is None and time.perf_counter() < deadline:
        program.pump(0.05)
        now = time.perf_counter() - program.started
        if first_byte is None and program.output:
            first_byte = now
        if at_status_prompt(program.screen):
            page = now
            cpu = program.cpu_nanoseconds() / 1e9
    if page is None:
        program.kill()
        raise SystemExit(f"continue_cost: {game} --continue never showed the status page")
    program.type("13\r")
    program.settle(5.0)
    status = program.reap(5.0)
    program.kill()
    if status != 0:
        raise SystemExit(f"continue_cost: the continued game ended with {status}")
    return page, page - first_byte, cpu


def check_once(game, whole):
    started = time.perf_counter()
    child = subprocess.Popen([game, "--replay", whole, "--check"], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    seconds = time.perf_counter() - started
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        raise SystemExit(f"continue_cost: --check of {whole} failed ({child.returncode})")
    return seconds, usage.ru_utime + usage.ru_stime


def main():
    if len(sys.argv) not in (3, 4):
        raise SystemExit(__doc__)
    game, maker = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 5
    print(f"game: {game}")
    print(f"{'':<24}{'wall ms':>31}{'CPU ms':>27}")
    print(f"{'game':<16}{'keys':>8}{'headless':>10}{'continue':>10}{'ratio':>7}{'blank':>7}"
          f"{'headless':>10}{'continue':>10}{'ratio':>7}")
    with tempfile.TemporaryDirectory(prefix="quellix-continue-cost-") as work:
        for name, size in GAMES:
            whole = os.path.join(work, f"{name}{size}.replay")
            subprocess.run([maker, name, whole, str(size)], check=True)
            with open(whole) as f:
                text = f.read()
            cut = os.path.join(work, f"{name}{size}.cut.replay")
            with open(cut, "w") as f:
                f.write(cut_before_quit(text))
            keys = sum(1 for line in text.splitlines() if line.startswith("key "))
            checks, check_cpus, pages, blanks, cpus = [], [], [], [], []
            for _ in range(runs):  # alternating, so that a busy moment falls on both
                seconds, cpu = check_once(game, whole)
                checks.append(seconds)
                check_cpus.append(cpu)
                page, blank, cpu = continue_once(game, cut, work)
                pages.append(page)
                blanks.append(blank)
                cpus.append(cpu)
            headless, page, blank = median(checks), median(pages), median(blanks)
            headless_cpu, cpu = median(check_cpus), median(cpus)
            label = "status commands" if name == "status" else "a paste"
            print(f"{label:<16}{keys:>8}{headless * 1000:>10.1f}{page * 1000:>10.1f}{page / headless:>7.2f}"
                  f"{blank * 1000:>7.1f}{headless_cpu * 1000:>10.1f}{cpu * 1000:>10.1f}{cpu / headless_cpu:>7.2f}")


if __name__ == "__main__":
    main()
