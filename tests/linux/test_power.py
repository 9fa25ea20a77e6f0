"""The power buttons seen from outside, against the fake logind: every request is only recorded
there, nothing happens to this machine."""

import re
import time

from harness import ProgramTest, log, press, wait_for

# (caption, question, the call the fake logind records on Yes, whether the program then ends)
BUTTONS = [
    ("シャットダウン", "PCをシャットダウンしますか?", r"PowerOff:", True),
    ("再起動", "PCを再起動しますか?", r"Reboot:", True),
    ("ログオフ", "PCをログオフしますか?", r"Session\.Terminate", True),
    ("スリープ", "PCをスリープにしますか?", r"Suspend:", False),
    ("休止状態", "PCを休止状態にしますか?", r"Hibernate:", False),
]


class Power(ProgramTest):
    def ask(self, app, caption):
        press(app.button(caption))
        box = app.wait_box()
        self.assertIsNotNone(box, "no question after %s" % caption)
        return box

    def test_each_button_asks_first_and_no_changes_nothing(self):
        app = self.start()
        self.operable(app)
        for caption, question, _, _ in BUTTONS:
            with self.subTest(caption):
                box = self.ask(app, caption)
                log("%s asks %r with %r" % (caption, box.text, box.buttons()))
                self.assertEqual(box.title, "Mirokane?")
                self.assertEqual(box.text, question)
                box.answer("&No", "No", "いいえ(N)", "いいえ")
                self.assertEqual(self.logind.power_calls(), [])
                self.assertTrue(app.running())
                # The clock keeps moving: nothing was requested.
                before = app.headline()
                self.assertTrue(wait_for(lambda: app.headline() != before, 2), before)

    def test_yes_reaches_logind_and_only_the_session_ending_requests_end_the_program(self):
        for caption, _, call, ends in BUTTONS:
            with self.subTest(caption):
                self.logind.reset()
                app = self.start()
                try:
                    self.operable(app)
                    self.ask(app, caption).answer("&Yes", "Yes", "はい(Y)", "はい")
                    self.assertTrue(wait_for(lambda: any(re.match(call, c) for c in
                                                         self.logind.power_calls()), 3),
                                    self.logind.calls())
                    log("%s: the fake logind saw %r" % (caption, self.logind.power_calls()))
                    self.assertEqual(len(self.logind.power_calls()), 1, self.logind.calls())
                    if ends:
                        self.assertEqual(app.wait_exit(5), 0)
                    else:
                        self.assertIsNone(app.wait_exit(1.0), "the program ended on a sleep")
                finally:
                    app.stop()

    def test_a_sleep_asked_for_stops_the_clock_until_the_resume(self):
        app = self.start(boot_offset=7200)
        self.operable(app)
        self.ask(app, "スリープ").answer("&Yes", "Yes", "はい(Y)", "はい")
        self.assertTrue(wait_for(lambda: any(c.startswith("Suspend:")
                                             for c in self.logind.calls()), 3),
                        self.logind.calls())
        # The fake only records: the system announces the sleep and the resume itself.
        self.logind.sleep(True)
        time.sleep(0.3)
        frozen = app.headline()
        self.assertFalse(wait_for(lambda: app.headline() != frozen, 1.5),
                         "the clock ran on: %r" % app.headline())
        self.logind.sleep(False)
        self.assertTrue(wait_for(lambda: re.search(r"PC作業開始から　0時間0分[0-2]秒経過",
                                                   app.headline()), 2.0), app.headline())

    def test_a_refused_shut_down_says_so_in_japanese_and_the_program_stays(self):
        app = self.start()
        self.operable(app)
        refusals = [
            ("logind says no at once", lambda: self.logind.set_can("CanPowerOff", "no")),
            ("polkit denies the request", lambda: (
                self.logind.set_can("CanPowerOff", "challenge"),
                self.logind.set_reply("PowerOff", "org.freedesktop.DBus.Error.AccessDenied"))),
        ]
        for name, refuse in refusals:
            with self.subTest(name):
                refuse()
                self.ask(app, "シャットダウン").answer("&Yes", "Yes", "はい(Y)", "はい")
                box = app.wait_box()
                self.assertIsNotNone(box, "no word of the refusal")
                log("refusal: %r" % box.text)
                self.assertEqual(box.text, "シャットダウンできません。")
                box.answer("OK")
                self.assertTrue(app.running())
        self.assertEqual(self.logind.power_calls(), ["PowerOff:True"])

    def test_a_slow_answer_lets_the_clock_run_and_is_no_refusal(self):
        # A password prompt that takes longer than a D-Bus call waits by default.
        self.logind.set_reply("PowerOff", delay=40)
        app = self.start()
        self.operable(app)
        self.ask(app, "シャットダウン").answer("&Yes", "Yes", "はい(Y)", "はい")
        self.assertTrue(wait_for(lambda: "PowerOff:True" in self.logind.calls(), 3),
                        self.logind.calls())
        asked = time.monotonic()
        last = app.headline()
        while time.monotonic() - asked < 36:
            time.sleep(2)
            self.assertEqual(app.alerts(), [], "a box showed while logind was still answering")
            self.assertTrue(app.running())
            now = app.headline()
            self.assertNotEqual(now, last, "the clock stood still")
            last = now
        # The answer is a yes: the program closes as after any shut down it asked for.
        self.assertEqual(app.wait_exit(15), 0)
