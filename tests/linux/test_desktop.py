"""Desktops unlike the test desktop's default: one without a tray (stock GNOME), where the
window hidden must stay reachable from the taskbar, and one with a notification service, which
gets each balloon notice once, with a tray or without."""

import re
import time
import unittest

from harness import (Notifications, NoTray, ProgramTest, find_tray_icon, log, main_window_ids,
                     name, press, role, start_tray, unshare_boottime_available, wait_for, walk,
                     write_config, x_window_facts)

HOURLY_TEXT = re.compile(r"PC作業開始から[1-9][0-9]*時間経ちました。")
DAILY_TEXT = re.compile(r"PC起動から[1-9][0-9]*日経ちました。")
DAY_AND_TWO_HOURS = 26 * 3600


def taskbar_window(pid):
    """(mapped, types) of the main window's X window once it has a taskbar's kind, or None."""
    for window in main_window_ids(pid):
        mapped, types = x_window_facts(window)
        if "_NET_WM_WINDOW_TYPE_NORMAL" in types and "SKIP_TASKBAR" not in types:
            return mapped, types
    return None


def mapped_main_windows(pid):
    return [w for w in main_window_ids(pid) if x_window_facts(w)[0]]


class NoTrayDesktop(ProgramTest):
    def test_hiding_keeps_the_window_on_the_taskbar_until_a_tray_comes(self):
        with NoTray():
            app = self.start()
            main = self.operable(app)
            facts = taskbar_window(app.pid)
            self.assertIsNotNone(facts, "without a tray the window has no taskbar entry")
            press(app.button("非表示", main))
            # Minimised, not hidden: still mapped (no window manager here to iconify it) and
            # still of the kind a taskbar lists.
            time.sleep(1.0)  # what the press sets off has happened
            facts = taskbar_window(app.pid)
            log("after 非表示 without a tray: %s" % (facts,))
            self.assertIsNotNone(facts, "after 非表示 the window left the taskbar")
            self.assertTrue(facts[0], "after 非表示 the window is gone from the screen")

            # A tray that comes later takes the window over.
            start_tray()
            self.assertTrue(wait_for(lambda: not mapped_main_windows(app.pid), 6),
                            "the window stayed out though a tray came")
            self.assertIsNotNone(app.tray_icon_geometry(10), "no icon in the tray that came")
            self.assertTrue(app.running())


class Notices(ProgramTest):
    def setUp(self):
        super().setUp()
        available, why = unshare_boottime_available()
        if not available:
            raise unittest.SkipTest("no time namespace for a boot a day ago: " + why)
        # The daily notice and the hourly one are both due at start, as balloons only.
        write_config({("ShowHourMsg", "Value"): "1", ("ShowHourMsg", "Interval"): "1",
                      ("ShowRunedMsg", "Value"): "1", ("MsgShowStyle", "MsgBox"): "0",
                      ("MsgShowStyle", "Voice"): "0", ("MsgShowStyle", "BalloonHint"): "1"})

    def balloon_windows(self, app):
        """Qt's own balloon: an unnamed top-level filler holding the notice's title label."""
        root = app.node()
        return [w for w in (list(root) if root else [])
                if role(w) == "filler" and any(role(l) == "label" and name(l) in
                                               ("Mirokane?", "Velkanis?") for l in walk(w))]

    def assert_one_notify_per_notice(self, service, app):
        self.assertTrue(wait_for(lambda: len(service.notifies()) >= 2, 15),
                        "notices sent: %r" % service.notifies())
        # Ticks go on: no notice is sent again.
        wait_for(lambda: len(service.notifies()) > 2, 2)
        sent = service.notifies()
        for n in sent:
            log("Notify %r %r %r icon=%r expire=%r hints=%r" % (
                n["app_name"], n["summary"], n["body"], n["app_icon"], n["expire_timeout"],
                sorted(n["hints"])))
        self.assertEqual([(n["summary"], bool(DAILY_TEXT.fullmatch(n["body"])),
                           bool(HOURLY_TEXT.fullmatch(n["body"]))) for n in sent],
                         [("Velkanis?", True, False), ("Mirokane?", False, True)])
        for n in sent:
            self.assertEqual(n["app_name"], "Mirokane?")
            self.assertEqual(n["expire_timeout"], 10000)
            self.assertEqual(n["app_icon"], "mirokane")
            self.assertEqual(n["hints"]["image-data"]["width"], 48)
            self.assertEqual(n["hint_types"]["urgency"], "y")
        self.assertEqual(self.balloon_windows(app), [], "the tray's balloon showed as well")

    def test_with_a_tray_each_due_notice_goes_to_the_service_once(self):
        with Notifications() as service:
            app = self.start(boot_offset=DAY_AND_TWO_HOURS)
            self.assert_one_notify_per_notice(service, app)

    def test_without_a_tray_the_service_still_gets_each_notice_once(self):
        with NoTray(), Notifications() as service:
            app = self.start(boot_offset=DAY_AND_TWO_HOURS)
            self.assert_one_notify_per_notice(service, app)

    def test_without_a_service_the_trays_balloon_stands_in(self):
        app = self.start(boot_offset=DAY_AND_TWO_HOURS)
        self.assertTrue(wait_for(lambda: self.balloon_windows(app), 15),
                        "no balloon from the tray")
        self.assertTrue(app.running())
