"""Reliability seen from outside: the program killed again and again in the middle of writing
Config.ini leaves the old or the new file and no pile of temporaries, and of ten copies
started at once exactly one runs while the others refuse and end with 0.

Set MIROKANE_SEED to repeat a run's kill moments."""

import os
import random
import re
import signal
import subprocess
import time

from harness import (CONFIG_PATH, PROGRAM, SCRATCH, App, MessageBox, ProgramTest, children, config_value, find,
                     log, name, press, read_config, role, showing, wait_for, write_config)

KILLS = 200
ROUNDS = 20
COPIES = 10
NO_QUESTION = "電源操作で確認ダイアログを出さない(D)"
REFUSAL = "「Mirokane?」は既に起動しています。\nタスクトレイを確認してください。"
DATE_TIME = r"\d{4}/\d{2}/\d{2} \d{1,2}:\d{2}:\d{2}"

# Every key the program keeps, the value it starts from and what a valid value looks like.
# Only [NoShowDialogOnPower] Value is toggled: it changes nothing a start does, so no reminder
# or balloon comes between the kills. Every other value must come through every kill as is.
SEEDED = {
    ("ShowHourMsg", "Value"): ("0", r"[01]"),
    ("ShowHourMsg", "Interval"): ("3", r"[1-9]|1[0-2]"),
    ("ShowRunedMsg", "Value"): ("0", r"[01]"),
    ("MsgShowStyle", "MsgBox"): ("0", r"[01]"),
    ("MsgShowStyle", "BalloonHint"): ("1", r"[01]"),
    ("MsgShowStyle", "Voice"): ("0", r"[01]"),
    ("NoShowDialogOnPower", "Value"): ("1", r"[01]"),
    ("NoShowInfoWindowOnResume", "Value"): ("0", r"[01]"),
    ("SystemStartTime", "Value"): ("2026/01/05 8:30:00", DATE_TIME),
    ("TotalSleepingSeconds", "Value"): ("125", r"\d+"),
    ("SleepEndTime", "Value"): ("2026/01/05 12:00:00", DATE_TIME),
}
TOGGLED = ("NoShowDialogOnPower", "Value")


def config_problems():
    """What is wrong with Config.ini as a complete old or new version; empty when nothing."""
    try:
        with open(CONFIG_PATH, "rb") as f:
            raw = f.read()
    except FileNotFoundError:
        return ["Config.ini is gone"]
    problems = []
    if not raw.endswith(b"\r\n"):
        problems.append("the last line is cut: %r" % raw[-40:])
    try:
        parser = read_config()
    except Exception as e:  # configparser rejects a torn file
        return problems + ["does not parse: %s" % e]
    sections = set(parser.sections())
    if sections != {s for s, _ in SEEDED}:
        problems.append("sections %s" % sorted(sections))
    for (section, key), (seeded, valid) in SEEDED.items():
        value = parser.get(section, key, fallback=None)
        if value is None or not re.fullmatch(valid, value):
            problems.append("[%s] %s=%r" % (section, key, value))
        elif (section, key) != TOGGLED and value != seeded:
            problems.append("[%s] %s changed to %r" % (section, key, value))
    return problems


class Copy(App):
    """A copy held at a gate: a shell blocked opening a FIFO that then becomes the program
    (same process id). Opening the FIFO for writing releases every waiting copy at once."""

    def __init__(self, index, gate):
        self.log_path = os.path.join(SCRATCH, "copy-%d-%d.log" % (index, time.monotonic_ns()))
        out = os.open(self.log_path, os.O_WRONLY | os.O_CREAT, 0o600)
        try:
            self.pid = os.posix_spawn("/bin/sh", ["sh", "-c", 'exec "$0" < "$1"', PROGRAM, gate],
                                      os.environ, file_actions=[(os.POSIX_SPAWN_DUP2, out, 1),
                                                                (os.POSIX_SPAWN_DUP2, out, 2)])
        finally:
            os.close(out)
        self._node = None
        self.code = None

    def proc_file(self, entry):
        try:
            if entry == "exe":
                return os.readlink("/proc/%d/exe" % self.pid)
            with open("/proc/%d/%s" % (self.pid, entry)) as f:
                return f.read()
        except OSError:
            return ""

    def at_gate(self):
        return self.proc_file("wchan") == "wait_for_partner"

    def is_program(self):
        return self.proc_file("exe") == os.path.realpath(PROGRAM)

    def running(self):
        if self.code is None:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.code = os.waitstatus_to_exitcode(status)
        return self.code is None

    def wait_exit(self, limit=10.0):
        wait_for(lambda: not self.running(), limit)
        return self.code

    def stop(self):
        if self.running():
            os.kill(self.pid, signal.SIGTERM)
            if self.wait_exit(5) is None:
                os.kill(self.pid, signal.SIGKILL)
                self.wait_exit()


def start_together(count, gate):
    """count copies started within a few milliseconds; the copies and how long it took."""
    os.mkfifo(gate)
    copies = [Copy(i, gate) for i in range(count)]
    if not wait_for(lambda: all(c.at_gate() for c in copies), 10):
        raise AssertionError("the copies did not reach the gate")
    released = time.monotonic()
    os.close(os.open(gate, os.O_WRONLY))
    wait_for(lambda: all(c.is_program() for c in copies), 5, step=0.001)
    spread = time.monotonic() - released
    os.remove(gate)
    return copies, spread


def folder_files():
    return sorted(os.listdir(os.path.dirname(CONFIG_PATH)))


class Reliability(ProgramTest):
    def menu_item(self, app, caption):
        """The tray menu item's node, found once with the menu open; pressing it later (the menu
        closed) chooses it as a click would."""
        menu = app.open_tray_menu()
        item = wait_for(lambda: next((c for c in children(menu)
                                      if role(c) == "menu item" and name(c) == caption), None), 2)
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_for(lambda: not showing(menu), 1)
        self.assertIsNotNone(item, "no menu item %r" % caption)
        return item

    def test_kills_in_the_middle_of_writes_leave_a_complete_file_and_no_pile_of_temporaries(self):
        seed = int(os.environ.get("MIROKANE_SEED", time.time_ns() % 1000003))
        rng = random.Random(seed)
        log("seed %d: %d kills, each 0-300 ms into a stream of menu choices" % (seed, KILLS))
        write_config({k: v for k, (v, _) in SEEDED.items()})
        t0 = time.monotonic()
        most = []
        torn = []
        presses = 0
        for kill in range(1, KILLS + 1):
            c0 = time.monotonic()
            app = App(label="kill")
            self.assertIsNotNone(self.operable(app))
            c1 = time.monotonic()
            item = self.menu_item(app, NO_QUESTION)
            c2 = time.monotonic()
            if kill == 1:
                # A choice with the menu closed reaches the program: the stream below writes.
                before = config_value(*TOGGLED)
                press(item)
                self.assertTrue(wait_for(lambda: config_value(*TOGGLED) != before, 3),
                                "a press of the closed menu's item wrote nothing")
            delay = rng.uniform(0, 0.3)
            end = time.monotonic() + delay
            sent = 0
            while True:
                press(item)
                sent += 1
                if time.monotonic() >= end:
                    break
                time.sleep(0.003)
            os.kill(app.pid, signal.SIGKILL)
            app.wait_exit()
            app.stop()
            presses += sent
            files = folder_files()
            problems = config_problems()
            if len(files) > len(most):
                most = files
            log("kill %3d (operable in %.2f s, menu in %.2f s) after %3.0f ms, %2d choices sent:"
                " %s=%s, folder %s%s" % (kill, c1 - c0, c2 - c1, delay * 1000, sent, TOGGLED[1], config_value(*TOGGLED), files,
                "; " + "; ".join(problems) if problems else ""))
            if problems:
                torn.append((kill, problems))
            # Temporaries a kill leaves must be taken over, never pile up.
            self.assertLessEqual(len(files), 2, "after kill %d: %s" % (kill, files))
        log("%d kills, %d choices sent in %.1f s; most files at once: %s" % (
            KILLS, presses, time.monotonic() - t0, most))
        self.assertEqual(torn, [])

        # A clean start and end after the last kill leaves the file alone in its folder.
        app = self.start()
        self.operable(app)
        app.choose("終了(E)")
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(folder_files(), ["Config.ini"])

    def test_of_ten_copies_started_at_once_one_runs_and_the_others_refuse(self):
        t0 = time.monotonic()
        for round_ in range(1, ROUNDS + 1):
            started = time.monotonic()
            apps, spread = start_together(COPIES, os.path.join(SCRATCH, "gate-%d" % round_))
            self.apps += apps
            # How long the machine took to exec them all: a few ms when it is idle, up to a few
            # hundred on a loaded one, when fewer of them race for the lock at the same instant;
            # one runs and the others refuse either way.
            log("round %d: the copies started within %.0f ms" % (round_, spread * 1000))
            self.assertLess(spread, 0.5, "the copies took %.0f ms to start" % (spread * 1000))
            boxes = {}

            def refusals():
                for app in apps:
                    if app.pid not in boxes and app.running():
                        box = next((w for w in app.top_levels()
                                    if role(w) == "alert" and showing(w)), None)
                        if box is not None:
                            boxes[app.pid] = box
                return len(boxes) == COPIES - 1
            wait_for(refusals, 20)
            refused = [a for a in apps if a.pid in boxes]
            self.assertEqual(len(refused), COPIES - 1,
                             "round %d: %d refusal boxes" % (round_, len(boxes)))
            for app in refused:
                box = MessageBox(boxes[app.pid])
                self.assertEqual((box.title, box.text), ("Mirokane?", REFUSAL))
                press(find(box.node, "push button", "OK"))
            codes = [a.wait_exit(10) for a in refused]
            survivors = [a for a in apps if a.pid not in boxes]
            self.assertEqual(codes, [0] * (COPIES - 1), "round %d" % round_)
            self.assertEqual(len(survivors), 1)
            survivor = survivors[0]
            self.assertIsNotNone(survivor.main_window(), "round %d: the survivor shows no window"
                                 % round_)
            self.assertTrue(survivor.running())
            log("round %2d: started within %2.0f ms; pid %d runs, %d refused with exit codes %s"
                " (%.1f s)" % (round_, spread * 1000, survivor.pid, len(refused), set(codes),
                               time.monotonic() - started))
            survivor.stop()
            for app in apps:
                app.stop()
        log("%d rounds of %d copies in %.1f s" % (ROUNDS, COPIES, time.monotonic() - t0))
