"""Config.ini and the reminders seen from outside: each tray menu choice is written at once, the
end writes the clock values, and an hourly reminder due at start is shown once."""

import configparser
import os
import re
import shutil
import unittest

from harness import (PROGRAM, SCRATCH, App, ProgramTest, config_value, log, press,
                     unshare_boottime_available, wait_for, write_config)

HOURLY = "PC作業開始から一定時間ごとに通知する(H)"
INTERVAL = "通知の間隔(I)"
STYLE = "通知方法(S)"
# In the locale's date and time order: 2026/12/16 9:05:00 or 2026年12月16日 9時05分00秒.
DATE_TIME = re.compile(r"\d{4}(/|年)\d{1,2}(/|月)\d{1,2}日? \d{1,2}(:|時)\d{2}(:|分)\d{2}秒?")

# (menu path, section, key, value written), in this order: the last undoes the first.
CHOICES = [
    ((HOURLY,), "ShowHourMsg", "Value", "1"),
    ((INTERVAL, "3時間ごと(3)"), "ShowHourMsg", "Interval", "3"),
    (("PC起動から1日経過ごとに通知する(M)",), "ShowRunedMsg", "Value", "1"),
    ((STYLE, "メッセージボックス(M)"), "MsgShowStyle", "MsgBox", "0"),
    ((STYLE, "バルーンヒント(B)"), "MsgShowStyle", "BalloonHint", "1"),
    ((STYLE, "音声(V)"), "MsgShowStyle", "Voice", "1"),
    (("電源操作で確認ダイアログを出さない(D)",), "NoShowDialogOnPower", "Value", "1"),
    (("スリープ/休止状態から復帰後に情報画面を表示しない",), "NoShowInfoWindowOnResume", "Value", "1"),
    ((HOURLY,), "ShowHourMsg", "Value", "0"),
]

HOURLY_TEXT = re.compile(r"PC作業開始から[1-9][0-9]*時間経ちました。")

USER_DIRS = os.path.join(os.environ.get("XDG_CONFIG_HOME", ""), "user-dirs.dirs")


def data_file(documents):
    return os.path.join(documents, "Tessolbu", "KadriloData", "Config.ini")


def read_ini(path):
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    parser.read(path, encoding="utf-8-sig")
    return parser


class Settings(ProgramTest):
    def test_each_menu_choice_is_written_at_once(self):
        app = self.start()
        self.operable(app)
        for path, section, key, value in CHOICES:
            with self.subTest(path=path):
                app.choose(*path)
                written = wait_for(lambda: config_value(section, key) == value, 3)
                log("%s -> [%s] %s=%s" % (" > ".join(path), section, key,
                                          config_value(section, key)))
                self.assertTrue(written, "[%s] %s is %r" % (section, key,
                                                            config_value(section, key)))
        # The interval items are one exclusive group: the mark moved to the chosen one.
        marks = app.menu_marks(INTERVAL)
        log("interval marks:", marks)
        self.assertEqual([c for c, checked in marks.items() if checked], ["3時間ごと(3)"])

    def test_end_writes_the_clock_values_and_a_restart_keeps_the_sleep_total(self):
        app = self.start()
        self.operable(app)
        app.choose("終了(E)")
        self.assertEqual(app.wait_exit(), 0)
        boot = config_value("SystemStartTime", "Value")
        log("after the end: SystemStartTime=%r TotalSleepingSeconds=%r SleepEndTime=%r" % (
            boot, config_value("TotalSleepingSeconds", "Value"),
            config_value("SleepEndTime", "Value")))
        self.assertRegex(boot or "", DATE_TIME)
        self.assertEqual(config_value("TotalSleepingSeconds", "Value"), "0")
        self.assertRegex(config_value("SleepEndTime", "Value") or "", DATE_TIME)

        # The same boot: the sleep total read back is kept.
        write_config({("TotalSleepingSeconds", "Value"): "123"})
        app = self.start()
        self.operable(app)
        press(app.button("終了"))
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(config_value("TotalSleepingSeconds", "Value"), "123")

    def test_the_settings_live_in_the_documents_folder_that_user_dirs_names(self):
        home = os.environ["HOME"]
        with open(USER_DIRS) as f:
            saved = f.read()

        def restore():
            with open(USER_DIRS, "w") as f:
                f.write(saved)
            for folder in ("Tessolbu", "書類"):
                shutil.rmtree(os.path.join(home, folder), ignore_errors=True)
        self.addCleanup(restore)
        # (user-dirs.dirs, the documents folder it gives)
        cases = [(None, os.path.join(home, "Documents")),
                 ('XDG_DOCUMENTS_DIR="$HOME/書類"\n', os.path.join(home, "書類"))]
        for user_dirs, documents in cases:
            with self.subTest(user_dirs=user_dirs):
                restore()
                if user_dirs is None:
                    os.remove(USER_DIRS)
                else:
                    with open(USER_DIRS, "w") as f:
                        f.write(user_dirs)
                # What an earlier version kept under the home folder when user-dirs.dirs named
                # no documents folder: it is moved, not started over.
                former = data_file(home)
                os.makedirs(os.path.dirname(former))
                with open(former, "w") as f:
                    f.write("[ShowRunedMsg]\r\nValue=1\r\n")
                app = self.start()
                self.operable(app)
                press(app.button("終了"))
                self.assertEqual(app.wait_exit(), 0)
                kept = read_ini(data_file(documents))
                log("%s: %s" % (data_file(documents), {s: dict(kept[s]) for s in kept.sections()}))
                self.assertEqual(kept.get("ShowRunedMsg", "Value", fallback=None), "1")
                self.assertRegex(kept.get("SystemStartTime", "Value", fallback=""), DATE_TIME)
                self.assertFalse(os.path.exists(former))

    def enable_hourly_reminder(self, voice):
        available, why = unshare_boottime_available()
        if not available:
            raise unittest.SkipTest("no time namespace for a boot two hours ago: " + why)
        write_config({("ShowHourMsg", "Value"): "1", ("ShowHourMsg", "Interval"): "1",
                      ("MsgShowStyle", "MsgBox"): "1", ("MsgShowStyle", "Voice"): str(int(voice)),
                      ("MsgShowStyle", "BalloonHint"): "0"})

    def test_an_hourly_reminder_due_at_start_shows_its_box_once(self):
        self.enable_hourly_reminder(voice=False)
        # Booted two hours ago: the work time passed an hour before the program started.
        app = self.start(boot_offset=7200)
        box = app.wait_box(limit=15)
        self.assertIsNotNone(box, "no reminder box")
        log("reminder %r: %r" % (box.title, box.text))
        self.assertEqual(box.title, "Mirokane?")
        self.assertRegex(box.text, HOURLY_TEXT)
        box.answer("OK")
        # Given once: no second box follows on the next ticks.
        again = app.wait_box(limit=1.5)
        self.assertIsNone(again, again and again.text)
        self.assertTrue(app.running())

    def test_voice_without_the_speech_library_costs_only_the_voice(self):
        self.enable_hourly_reminder(voice=True)
        # A copy of the program in a folder without f1/.
        folder = os.path.join(SCRATCH, "no-voice")
        os.makedirs(folder, exist_ok=True)
        copy = os.path.join(folder, "mirokane")
        shutil.copy2(PROGRAM, copy)
        app = App(boot_offset=7200, label="no-voice", program=copy)
        self.apps.append(app)
        missing = app.wait_box(limit=15)
        self.assertIsNotNone(missing, "no box at all")
        log("first box: %r" % missing.text)
        self.assertEqual(missing.text, "声のデータが存在しないためしゃべることができません。")
        missing.answer("OK")
        box = app.wait_box(limit=5)
        self.assertIsNotNone(box, "the reminder's box did not follow")
        log("then: %r" % box.text)
        self.assertRegex(box.text, HOURLY_TEXT)
        box.answer("OK")
