"""Every way the program is ended from outside writes the clock to Config.ini once: the signals
a desktop, systemd or a terminal sends, and logind's announcement of a shut-down. A resume
writes the clock too, so a power cut after it loses nothing."""

import re
import signal
import time

from harness import ConfigWrites, ProgramTest, clear_user_state, config_value, log, wait_for

DATE_TIME = re.compile(r"\d{4}(/|年)\d{1,2}(/|月)\d{1,2}日? \d{1,2}(:|時)\d{2}(:|分)\d{2}秒?")
# Each of the three clock keys is written on its own: one save of the clock is three writes.
CLOCK_KEYS = 3


class Ending(ProgramTest):
    def end_and_count(self, end):
        """Starts the program, ends it with end(app) and returns how often Config.ini was
        written from the end on."""
        app = self.start()
        self.operable(app)
        writes = ConfigWrites()
        try:
            end(app)
            self.assertEqual(app.wait_exit(10), 0, "the program did not end by itself")
            return writes.writes()
        finally:
            writes.close()

    def assert_clock_written(self):
        self.assertRegex(config_value("SystemStartTime", "Value") or "", DATE_TIME)
        self.assertEqual(config_value("TotalSleepingSeconds", "Value"), "0")
        self.assertRegex(config_value("SleepEndTime", "Value") or "", DATE_TIME)

    def test_each_end_signal_takes_the_close_path_once(self):
        for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(sig.name):
                clear_user_state()
                count = self.end_and_count(lambda app: app.proc.send_signal(sig))
                log("%s: %d writes, SleepEndTime=%r" % (sig.name, count,
                                                        config_value("SleepEndTime", "Value")))
                self.assertEqual(count, CLOCK_KEYS)
                self.assert_clock_written()

    def test_a_shut_down_announced_by_logind_ends_the_program_once(self):
        def announce(app):
            # Called off first (nothing happens), then under way, twice over.
            self.logind.shutdown(False)
            time.sleep(0.3)
            self.assertTrue(app.running(), "a called-off shut-down ended the program")
            self.logind.shutdown(True)
            self.logind.shutdown(True)
        count = self.end_and_count(announce)
        log("shut-down: %d writes" % count)
        self.assertEqual(count, CLOCK_KEYS)
        self.assert_clock_written()

    def test_a_resume_writes_the_clock_so_a_power_cut_keeps_it(self):
        app = self.start(boot_offset=7200)
        self.operable(app)
        self.assertIsNone(config_value("SleepEndTime", "Value"), "written before any ending")
        self.logind.sleep(True)
        time.sleep(0.3)
        self.logind.sleep(False)
        # The stand does not really suspend, so the system counts no time asleep and the total
        # stays 0; what shows the write is the work start, which only a close or a resume writes.
        self.assertTrue(wait_for(lambda: config_value("SleepEndTime", "Value") is not None, 3),
                        "the resume wrote no clock keys")
        app.proc.send_signal(signal.SIGKILL)  # the power goes: nothing more is written
        app.wait_exit()
        log("after the cut: TotalSleepingSeconds=%r SleepEndTime=%r" % (
            config_value("TotalSleepingSeconds", "Value"), config_value("SleepEndTime", "Value")))
        self.assertEqual(config_value("TotalSleepingSeconds", "Value"), "0")
        self.assertRegex(config_value("SleepEndTime", "Value") or "", DATE_TIME)
