#!/usr/bin/env python3
"""What the game costs a terminal, side by side with the least ncurses program that draws its page.

Both programs run in pseudo-terminals of 80x25 (TERM=xterm-256color, or the terminal named by
QUELLIX_TERMINAL_TERM; a UTF-8 locale). The bytes are
counted as the terminal receives them, on the master side of the pty. A small terminal emulator
follows the bytes, so that "the first complete page" is the moment the screen really shows the whole
welcome page with the cursor after its "? ", and so that the pages can be compared cell by cell.

Each figure is the median of several whole runs (QUELLIX_TERMINAL_RUNS, 5), the start-up the median
of every fresh start of them all; the idle figures are the worst run's.

Usage: terminal_cost.py GAME MINIMAL   (QUELLIX_TERMINAL_SHOW=1 also prints the bytes of each step)
"""

import fcntl
import os
import re
import select
import signal
import struct
import sys
import termios
import time

COLUMNS, ROWS = 80, 25
QUIET = 0.3        # seconds without output that count as "the program has finished drawing"
IDLE_SECONDS = 10  # the idle window at a prompt
START_RUNS = 11    # fresh starts per program and run for the start-up time (the median is shown)
RUNS = 5           # whole runs (QUELLIX_TERMINAL_RUNS): the figures shown are their medians
TERM_NAME = os.environ.get("QUELLIX_TERMINAL_TERM", "xterm-256color")  # the description both run under

WELCOME_PAGE = [
    "  Welcome to Quellix V1.1 by Brenn Q",
    "",
    "Type in a following difficulty :",
    "",
    "Normal",
    "Hard",
    "",
    "Quit",
    "? ",
]
WELCOME_CURSOR = (8, 2)  # row and column counted from 0: right after the "? "

# Sequences that ask the terminal something and wait for its answer.
QUERIES = [
    (re.compile(rb"\x1b\[[?]?[0-9;]*n"), "device status report (ESC [ 6 n and the like)"),
    (re.compile(rb"\x1b\[[>=]?[0-9;]*c"), "device attributes (ESC [ c)"),
    (re.compile(rb"\x1b\[(1[1-9]|2[01])t"), "window report (ESC [ 18 t and the like)"),
    (re.compile(rb"\x1b\][^\x07\x1b]*\?(\x07|\x1b\\)"), "colour or palette query (ESC ] ... ?)"),
    (re.compile(rb"\x1bP[$+]q"), "setting or capability request (ESC P $ q, ESC P + q)"),
    (re.compile(rb"\x1b\[[?]?[0-9;]*\$p"), "mode request (ESC [ ? ... $ p)"),
    (re.compile(rb"\x1b\[[?>]u|\x1b\[>[0-9]*q"), "keyboard protocol or version query"),
]


class Screen:
    """The part of an xterm that ncurses drives: printing with the deferred wrap, cursor moves,
    erasing, scrolling regions, inserting and deleting. Colours and modes are read and dropped."""

    def __init__(self):
        self.cells = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row = self.col = 0
        self.pending_wrap = False
        self.top, self.bottom = 0, ROWS - 1
        self.saved = (0, 0)
        self.rest = b""      # an escape sequence or a UTF-8 character cut by a read
        self.graphics = False

    def rows(self):
        return ["".join(r).rstrip() for r in self.cells]

    def shows(self, page, cursor):
        wanted = [line.rstrip() for line in page] + [""] * (ROWS - len(page))
        return self.rows() == wanted and (self.row, self.col) == cursor

    def feed(self, data):
        data = self.rest + data
        self.rest = b""
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                end = self._escape(data, i)
                if end is None:
                    self.rest = data[i:]
                    return
                i = end
            elif b >= 0x80:
                length = 2 if b < 0xE0 else 3 if b < 0xF0 else 4
                if i + length > len(data):
                    self.rest = data[i:]
                    return
                self._print(data[i:i + length].decode("utf-8", "replace"))
                i += length
            else:
                self._control_or_print(b)
                i += 1

    def _control_or_print(self, b):
        if b == 0x0D:
            self.col, self.pending_wrap = 0, False
        elif b in (0x0A, 0x0B, 0x0C):
            self._line_feed()
        elif b == 0x08:
            self.col, self.pending_wrap = max(0, self.col - 1), False
        elif b == 0x09:
            self.col = min(COLUMNS - 1, (self.col // 8 + 1) * 8)
        elif b in (0x0E, 0x0F, 0x07, 0x00):
            pass
        elif b >= 0x20:
            self._print(chr(b))

    def _print(self, ch):
        if self.pending_wrap:
            self.col, self.pending_wrap = 0, False
            self._line_feed()
        self.cells[self.row][self.col] = ch
        if self.col == COLUMNS - 1:
            self.pending_wrap = True
        else:
            self.col += 1

    def _line_feed(self):
        self.pending_wrap = False
        if self.row == self.bottom:
            self._scroll_up(1)
        elif self.row < ROWS - 1:
            self.row += 1

    def _scroll_up(self, n):
        for _ in range(n):
            del self.cells[self.top]
            self.cells.insert(self.bottom, [" "] * COLUMNS)

    def _scroll_down(self, n):
        for _ in range(n):
            del self.cells[self.bottom]
            self.cells.insert(self.top, [" "] * COLUMNS)

    def _escape(self, data, i):
        if i + 1 >= len(data):
            return None
        kind = data[i + 1]
        if kind == ord("["):
            match = re.compile(rb"\x1b\[([\x30-\x3f]*)([\x20-\x2f]*)([\x40-\x7e])").match(data, i)
            if not match:
                return None
            self._csi(match.group(1).decode(), match.group(2), chr(match.group(3)[0]))
            return match.end()
        if kind in (ord("]"), ord("P"), ord("_"), ord("^")):
            end = re.compile(rb"\x07|\x1b\\").search(data, i + 2)
            return None if end is None else end.end()
        if kind in (ord("("), ord(")"), ord("*"), ord("+"), ord("#"), ord("%")):
            return None if i + 2 >= len(data) else i + 3
        if kind == ord("7"):
            self.saved = (self.row, self.col)
        elif kind == ord("8"):
            self.row, self.col = self.saved
        elif kind == ord("M"):
            if self.row == self.top:
                self._scroll_down(1)
            elif self.row > 0:
                self.row -= 1
        elif kind == ord("D"):
            self._line_feed()
        elif kind == ord("E"):
            self.col = 0
            self._line_feed()
        elif kind == ord("c"):
            self.__init__()
        return i + 2

    def _csi(self, params, _intermediate, final):
        private = params[:1] in ("?", ">", "=", "<")
        numbers = [int(p) if p.isdigit() else 0 for p in params.lstrip("?>=<").split(";")]
        first = numbers[0] if numbers else 0
        count = max(1, first)
        self.pending_wrap = False if final not in "mhlt" else self.pending_wrap
        if private:
            return
        if final in "Hf":
            self.row = min(ROWS - 1, max(1, first) - 1)
            self.col = min(COLUMNS - 1, max(1, numbers[1] if len(numbers) > 1 else 1) - 1)
        elif final == "A":
            self.row = max(0, self.row - count)
        elif final in "Be":
            self.row = min(ROWS - 1, self.row + count)
        elif final in "Ca":
            self.col = min(COLUMNS - 1, self.col + count)
        elif final == "D":
            self.col = max(0, self.col - count)
        elif final in "G`":
            self.col = min(COLUMNS - 1, count - 1)
        elif final == "d":
            self.row = min(ROWS - 1, count - 1)
        elif final == "J":
            self._erase_display(first)
        elif final == "K":
            self._erase_line(first)
        elif final == "X":
            for c in range(self.col, min(COLUMNS, self.col + count)):
                self.cells[self.row][c] = " "
        elif final == "P":
            line = self.cells[self.row]
            del line[self.col:self.col + count]
            line.extend([" "] * (COLUMNS - len(line)))
        elif final == "@":
            line = self.cells[self.row]
            line[self.col:self.col] = [" "] * count
            del line[COLUMNS:]
        elif final in "LM" and self.top <= self.row <= self.bottom:
            saved_top, self.top = self.top, self.row
            (self._scroll_down if final == "L" else self._scroll_up)(count)
            self.top = saved_top
        elif final == "S":
            self._scroll_up(count)
        elif final == "T":
            self._scroll_down(count)
        elif final == "r":
            self.top = max(1, first) - 1
            self.bottom = (numbers[1] if len(numbers) > 1 and numbers[1] else ROWS) - 1
            self.row = self.col = 0

    def _erase_display(self, how):
        if how == 0:
            self._erase_line(0)
            for r in range(self.row + 1, ROWS):
                self.cells[r] = [" "] * COLUMNS
        elif how == 1:
            self._erase_line(1)
            for r in range(0, self.row):
                self.cells[r] = [" "] * COLUMNS
        else:
            self.cells = [[" "] * COLUMNS for _ in range(ROWS)]

    def _erase_line(self, how):
        line = self.cells[self.row]
        span = {0: range(self.col, COLUMNS), 1: range(0, self.col + 1)}.get(how, range(COLUMNS))
        for c in span:
            line[c] = " "


def least_bytes(page, cursor):
    """The least a plain writer sends to paint the page on a screen in an unknown state: clear and
    home (ESC [ H ESC [ 2 J, 7 bytes), then each row's characters, reaching each row by the cheaper of
    CR and line feeds or a cursor address, stepping over blanks by writing them or by a
    cursor-forward, whichever is shorter (blanks written count as text), and leaving the cursor where the page has it.
    Returns the total, the bytes of text and the bytes of cursor moves."""
    def forward(n):  # (blanks written, bytes of a cursor-forward)
        sequence = len(f"\x1b[{n}C")
        return (n, 0) if n <= sequence else (0, sequence)

    def move(r0, c0, r1, c1):
        if (r0, c0) == (r1, c1):
            return (0, 0)
        ways = [(0, len(f"\x1b[{r1 + 1};{c1 + 1}H") if c1 else len(f"\x1b[{r1 + 1}H"))]
        if r1 == r0 and c1 > c0:
            ways.append(forward(c1 - c0))
        if r1 > r0:
            blanks, sequence = forward(c1) if c1 else (0, 0)
            ways.append((blanks, (1 if c0 else 0) + (r1 - r0) + sequence))
        return min(ways, key=sum)

    text, moves = 0, 0
    r0 = c0 = 0
    for r, line in enumerate(page):
        for run in re.finditer(r"[^ ]+", line):
            blanks, sequence = move(r0, c0, r, run.start())
            text += blanks + len(run.group(0))
            moves += sequence
            r0, c0 = r, run.end()
    blanks, sequence = move(r0, c0, *cursor)
    text, moves = text + blanks, moves + sequence
    return 7 + text + moves, text, moves


class Program:
    """One program in its own 80x25 pseudo-terminal, with every byte it writes kept and timed."""

    def __init__(self, name, argv):
        self.name = name
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        env = {k: v for k, v in os.environ.items() if k not in ("LINES", "COLUMNS", "TMUX")}
        env.update(TERM=TERM_NAME, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.started = time.perf_counter()
        pid = os.fork()
        if pid == 0:
            os.close(master)
            os.login_tty(slave)
            os.execve(argv[0], argv, env)
        os.close(slave)
        self.pid, self.fd = pid, master
        self.output = b""
        self.screen = Screen()
        self.page_time = None
        self.status = None

    def pump(self, timeout):
        """Reads what has come within the timeout; False when nothing came."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.reap(0.5)
            return False
        self.output += data
        self.screen.feed(data)
        if self.page_time is None and self.screen.shows(WELCOME_PAGE, WELCOME_CURSOR):
            self.page_time = time.perf_counter() - self.started
        return True

    def settle(self, limit=5.0):
        """Reads until the program has been quiet for QUIET seconds; returns the bytes that came."""
        before = len(self.output)
        deadline = time.perf_counter() + limit
        while time.perf_counter() < deadline and self.status is None:
            if not self.pump(QUIET):
                break
        return self.output[before:]

    def wait_for_page(self, limit=2.0):
        deadline = time.perf_counter() + limit
        while self.page_time is None and time.perf_counter() < deadline and self.status is None:
            self.pump(0.05)
        return self.page_time

    def type(self, text):
        os.write(self.fd, text.encode())

    def cpu_ticks(self):
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def cpu_nanoseconds(self):
        """Time on a CPU, from the scheduler's own account: finer than the clock ticks of stat."""
        total = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            with open(f"/proc/{self.pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        return total

    def switches(self):
        total = 0
        for task in os.listdir(f"/proc/{self.pid}/task"):
            with open(f"/proc/{self.pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        return total

    def peak_memory_kib(self):
        with open(f"/proc/{self.pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def reap(self, limit):
        deadline = time.perf_counter() + limit
        while self.status is None and time.perf_counter() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.status = os.waitstatus_to_exitcode(status)
                return self.status
            time.sleep(0.01)
        return self.status

    def kill(self):
        if self.status is None:
            os.kill(self.pid, signal.SIGKILL)
            self.reap(2.0)
        os.close(self.fd)


def start_up_time(argv):
    program = Program("start", argv)
    seconds = program.wait_for_page()
    program.kill()
    return seconds


def median(values):
    values = sorted(v for v in values if v is not None)
    return values[len(values) // 2] if values else None


def queries_in(data):
    found = []
    for pattern, what in QUERIES:
        for match in pattern.finditer(data):
            found.append(f"{what}: {match.group(0)!r}")
    return found


def set_up_bytes(data):
    """The bytes before the first erase of the whole screen: the terminal's set-up, not the page."""
    found = re.search(rb"\x1b\[H\x1b\[2J|\x1b\[2J", data)
    return found.start() if found else 0


def write_page_file(rows, cursor):
    """The game's page as the minimal program reads it: its rows down to the cursor's, that last one
    as long as the cursor's column, so that drawing it leaves the cursor where the game has it."""
    row, column = cursor
    lines = [line.rstrip() for line in rows[:row + 1]]
    if len(lines[row]) > column:
        return None
    lines[row] = lines[row].ljust(column)
    path = f"/tmp/quellix_terminal_cost_{os.getpid()}.page"
    with open(path, "w") as f:
        f.write("".join(line + "\n" for line in lines))
    return path


def measure_once(game_argv, minimal_argv, page_file):
    """One run of both programs side by side; page_file (or None) is the status page for the
    minimal program to draw, from an earlier run."""
    figures = {"game": {}, "minimal": {}}
    phases = {"game": {}, "minimal": {}}
    notes = []
    minimal_argv = minimal_argv + ([page_file] if page_file else [])

    # Start-up, alternating the two programs so that both see the same machine.
    times = {"game": [], "minimal": []}
    for _ in range(START_RUNS):
        times["game"].append(start_up_time(game_argv))
        times["minimal"].append(start_up_time(minimal_argv))
    for key in times:
        figures[key]["start times"] = times[key]

    game = Program("game", game_argv)
    minimal = Program("minimal", minimal_argv)
    for key, program in (("game", game), ("minimal", minimal)):
        program.wait_for_page()
        program.settle()
        phases[key]["first page"] = program.output
        figures[key]["first page"] = len(program.output)
        figures[key]["set-up"] = set_up_bytes(program.output)
        if not program.screen.shows(WELCOME_PAGE, WELCOME_CURSOR):
            notes.append(f"{key}: the first page is not the welcome page: {program.screen.rows()[:10]}")
        program.type("n")
        phases[key]["echo"] = program.settle()
        figures[key]["echo"] = len(phases[key]["echo"])

    # "normal" typed in both; then the game's Enter goes on to its status page, and the minimal
    # program's Ctrl+P draws the same page (from the file) over the same welcome page.
    for program in (game, minimal):
        program.type("ormal")
        program.settle()
    game.type("\r")
    phases["game"]["status page after normal"] = game.settle()
    figures["game"]["status page fresh"] = len(phases["game"]["status page after normal"])
    status_rows = game.screen.rows()
    status_cursor = (game.screen.row, game.screen.col)
    if page_file:
        minimal.type("\x10")
        phases["minimal"]["status page after normal"] = minimal.settle()
        figures["minimal"]["status page fresh"] = len(phases["minimal"]["status page after normal"])
        if (minimal.screen.rows(), (minimal.screen.row, minimal.screen.col)) != (status_rows, status_cursor):
            notes.append("minimal: its status page is not the game's")
    else:
        minimal.type("\r")
        minimal.settle()

    # The same page again after a command: "99" and Enter, counted from the Enter on.
    for key, program in (("game", game), ("minimal", minimal)):
        before_rows = program.screen.rows()
        program.type("99")
        program.settle()
        program.type("\r")
        phases[key]["redraw"] = program.settle()
        figures[key]["redraw"] = len(phases[key]["redraw"])
        if program.screen.rows() != before_rows:
            notes.append(f"{key}: the page after 99 differs from the page before it")

    # Ten idle seconds at the prompt, both programs at once.
    start = {p: (p.cpu_ticks(), p.cpu_nanoseconds(), p.switches(), len(p.output)) for p in (game, minimal)}
    deadline = time.perf_counter() + IDLE_SECONDS
    while time.perf_counter() < deadline:
        ready, _, _ = select.select([game.fd, minimal.fd], [], [], max(0.0, deadline - time.perf_counter()))
        for program in (game, minimal):
            if program.fd in ready:
                program.pump(0)
    ticks_per_second = os.sysconf("SC_CLK_TCK")
    for key, program in (("game", game), ("minimal", minimal)):
        ticks, nanoseconds, switches, written = start[program]
        figures[key]["idle cpu"] = (program.cpu_ticks() - ticks) * 1000 // ticks_per_second
        figures[key]["idle cpu us"] = (program.cpu_nanoseconds() - nanoseconds) // 1000
        figures[key]["idle wakeups"] = program.switches() - switches
        figures[key]["idle bytes"] = len(program.output) - written
        figures[key]["peak memory"] = program.peak_memory_kib()

    # The way out: the game's quit command, the minimal program's Ctrl+C.
    game.type("13\r")
    game.settle()
    minimal.type("\x03")
    minimal.settle()
    for key, program in (("game", game), ("minimal", minimal)):
        status = program.reap(3.0)
        if status != 0:
            notes.append(f"{key}: exit status {status}")
        figures[key]["queries"] = queries_in(program.output)
        program.kill()
    return figures, notes, status_rows, status_cursor, phases


# How the runs' figures are put together: the idle ones by the worst run (any activity is a miss),
# the queries by every run's, the others by the median.
WORST = ("idle cpu", "idle cpu us", "idle wakeups", "idle bytes")


def measure(game_argv, minimal_argv, runs):
    """RUNS runs; the first finds the game's status page, which the minimal program draws from then on
    (a run more when RUNS is 1)."""
    results = []
    page_file = None
    try:
        while len([r for r in results if r[4]]) < runs:
            figures, notes, rows, cursor, phases = measure_once(game_argv, minimal_argv, page_file)
            results.append((figures, notes, rows, cursor, page_file is not None, phases))
            if page_file is None:
                page_file = write_page_file(rows, cursor)
                if page_file is None:
                    results[-1] = (figures, notes + ["the status page's cursor is inside its text"], rows, cursor,
                                   True, phases)
                    break
    finally:
        if page_file:
            os.unlink(page_file)
    counted = [r for r in results if r[4]]
    combined = {"game": {}, "minimal": {}, "runs": {"game": {}, "minimal": {}}}
    for key in ("game", "minimal"):
        names = set().union(*(r[0][key].keys() for r in counted))
        for name in names:
            values = [r[0][key][name] for r in counted if name in r[0][key]]
            combined["runs"][key][name] = values
            if name == "start times":
                combined[key]["start"] = median([t for v in values for t in v])
            elif name == "queries":
                combined[key][name] = sorted(set(q for v in values for q in v))
            elif name in WORST:
                combined[key][name] = max(values)
            else:
                combined[key][name] = median(values)
    # The start-up figures of the first run count too: the programs are the same.
    for key in ("game", "minimal"):
        every = [t for r in results for t in r[0][key]["start times"]]
        combined[key]["start"] = median(every)
        combined["runs"][key]["start count"] = len([t for t in every if t is not None])
    notes = [n for r in results for n in r[1]]
    last = counted[-1]
    return combined, notes, last[2], last[3], last[5]


def report(figures, notes, status_rows, status_cursor, runs):
    least, text, moves = least_bytes(WELCOME_PAGE, WELCOME_CURSOR)
    status_least, status_text, status_moves = least_bytes(status_rows, status_cursor)
    g, m = figures["game"], figures["minimal"]

    def ms(seconds):
        return "-" if seconds is None else f"{seconds * 1000:.1f} ms"

    def ratio(value, base):
        return "-" if value is None or not base else f"{value / base:.3f}x"

    def within(value, base, share):
        return value is not None and base is not None and value <= base * (1 + share)

    status_minimal = m.get("status page fresh")
    status_met = g["status page fresh"] <= status_least * 1.1
    status_floor = status_minimal is not None and g["status page fresh"] <= status_minimal
    rows = [
        ("bytes to draw the first page, all told", g["first page"], m["first page"],
         f"<= {least * 1.1:.0f} (least {least})", g["first page"] <= least * 1.1),
        ("  of which terminal set-up before the clear", g["set-up"], m["set-up"], "", None),
        ("  of which the page from its clear on", g["first page"] - g["set-up"], m["first page"] - m["set-up"],
         f"<= {least * 1.1:.0f} (least {least})", g["first page"] - g["set-up"] <= least * 1.1),
        ("bytes to echo one typed character", g["echo"], m["echo"], "1", g["echo"] == 1),
        ("bytes to redraw the same page after a command", g["redraw"], m["redraw"], "a few (<= 8)",
         g["redraw"] <= 8),
        ("bytes to change to the status page after normal", g["status page fresh"],
         "-" if status_minimal is None else status_minimal,
         f"<= {status_least * 1.1:.0f} (least {status_least})",
         True if status_met else ("ncurses' floor" if status_floor else False)),
        ("time from start to the first complete page", ms(g["start"]), ms(m["start"]),
         "within 10% of minimal", within(g["start"], m["start"], 0.1)),
        ("  the game's time over the minimal program's", ratio(g["start"], m["start"]), "", "<= 1.10x", None),
        (f"CPU over {IDLE_SECONDS} idle seconds (utime+stime)", f"{g['idle cpu']} ms", f"{m['idle cpu']} ms", "0",
         g["idle cpu"] == 0),
        ("  the same by the scheduler's account", f"{g['idle cpu us']} us", f"{m['idle cpu us']} us", "0",
         g["idle cpu us"] == 0),
        (f"wake-ups over {IDLE_SECONDS} idle seconds", g["idle wakeups"], m["idle wakeups"], "0",
         g["idle wakeups"] == 0),
        (f"bytes written over {IDLE_SECONDS} idle seconds", g["idle bytes"], m["idle bytes"], "0",
         g["idle bytes"] == 0),
        ("peak resident memory (VmHWM)", f"{g['peak memory']} KiB", f"{m['peak memory']} KiB",
         "within 25% of minimal", within(g["peak memory"], m["peak memory"], 0.25)),
        ("  the game's peak over the minimal program's", ratio(g["peak memory"], m["peak memory"]), "",
         "<= 1.25x", None),
        ("terminal queries sent", len(g["queries"]), len(m["queries"]), "0", not g["queries"]),
    ]
    print(f"Terminal cost in an 80x25 pty, TERM={TERM_NAME}, bytes as the terminal receives them")
    print(f"{'':48} {'game':>12} {'minimal':>12}  {'target':<26} verdict")
    for label, game_value, minimal_value, target, met in rows:
        verdict = "" if met is None else met if isinstance(met, str) else ("met" if met else "MISSED")
        print(f"{label:48} {str(game_value):>12} {str(minimal_value):>12}  {target:<26} {verdict}".rstrip())
    print(f"least bytes for the welcome page: clear and home 7 + text {text} + cursor moves {moves} = {least}")
    print(f"least bytes for the status page: clear and home 7 + text {status_text} + cursor moves {status_moves}"
          f" = {status_least}; the minimal program draws the same page over the same welcome page")
    runs_of = figures["runs"]
    print(f"medians of {runs} runs (the idle figures: the worst run); start-up: median of "
          f"{runs_of['game']['start count']} fresh starts each, alternating, until the page and cursor are complete")
    for key in ("game", "minimal"):
        print(f"{key} peak memory by run: " + ", ".join(f"{v} KiB" for v in runs_of[key]["peak memory"]))
    for query in g["queries"]:
        print(f"game query: {query}")
    for note in notes:
        print(f"note: {note}")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    game_argv, minimal_argv = [os.path.abspath(sys.argv[1])], [os.path.abspath(sys.argv[2])]
    runs = max(1, int(os.environ.get("QUELLIX_TERMINAL_RUNS", RUNS)))
    figures, notes, status_rows, status_cursor, phases = measure(game_argv, minimal_argv, runs)
    report(figures, notes, status_rows, status_cursor, runs)
    if os.environ.get("QUELLIX_TERMINAL_SHOW"):
        # The bytes themselves, to see where a figure comes from.
        for key in phases:
            for phase, data in phases[key].items():
                print(f"\n{key}, {phase} ({len(data)} bytes):\n{data!r}")


if __name__ == "__main__":
    main()
