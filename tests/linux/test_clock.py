"""The running times seen from outside: the headline within a second, and a suspend freezing the
display until the resume restarts the work time (sleep announced by the fake logind)."""

import re
import time

from harness import ProgramTest, log, wait_for

HEADLINE = re.compile(r"PC起動から　　　\d+日\d+時間\d+分\d+秒経過\n"
                      r"PC作業開始から　\d+時間\d+分\d+秒経過")
RUNNING = re.compile(r"PC起動から　　　\d+日\d+時間\d+分\d+秒経過")
# Two hours of boot time are added for the program: its uptime reads CLOCK_BOOTTIME.
BOOT_OFFSET = 7200


class Clock(ProgramTest):
    def test_the_headline_shows_the_running_and_work_times_within_a_second(self):
        app = self.start()
        main = app.main_window()
        self.assertIsNotNone(main)
        shown = time.monotonic()
        # The running time comes with the first tick; the work time once the start times are
        # determined.
        first = wait_for(lambda: RUNNING.match(app.headline()), 1.0)
        log("running time %.2f s after the window showed: %r" % (time.monotonic() - shown,
                                                                 app.headline()))
        self.assertTrue(first, app.headline())
        full = wait_for(lambda: HEADLINE.fullmatch(app.headline()), 3.0)
        log("both lines %.2f s after the window showed: %r" % (time.monotonic() - shown,
                                                               app.headline()))
        self.assertTrue(full, app.headline())

    def test_a_suspend_freezes_the_display_and_the_resume_restarts_the_work_time(self):
        app = self.start(boot_offset=BOOT_OFFSET)
        self.operable(app)
        self.assertTrue(wait_for(lambda: HEADLINE.fullmatch(app.headline()), 2), app.headline())
        before = app.headline()
        log("before the sleep:", repr(before))
        # Booted two hours ago: the work time is far from zero before the sleep.
        self.assertNotRegex(before, r"PC作業開始から　0時間0分")

        self.logind.sleep(True)  # the system is about to suspend
        time.sleep(0.3)  # the program's reaction to the signal, then nothing may move
        frozen = app.headline()
        moved = wait_for(lambda: app.headline() != frozen, 1.5)
        self.assertFalse(moved, "the display moved during the sleep: %r -> %r"
                         % (frozen, app.headline()))

        self.logind.sleep(False)  # the system has resumed
        restarted = wait_for(lambda: re.search(r"PC作業開始から　0時間0分[0-2]秒経過",
                                               app.headline()), 2.0)
        log("after the resume:", repr(app.headline()))
        self.assertTrue(restarted, app.headline())
        self.assertRegex(app.headline(), HEADLINE)
        self.assertTrue(app.running())
