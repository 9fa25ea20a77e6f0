"""Start at log-on seen from outside: the autostart entry made, found again after a restart and
removed, and a launch from it waiting before the buttons work."""

import os

from harness import AUTOSTART_ENTRY, PROGRAM, ProgramTest, enabled, log, name, press, wait_for

REGISTER = "スタートアップに登録"
REMOVE = "スタートアップから削除"


def entry_fields():
    fields = {}
    with open(AUTOSTART_ENTRY, encoding="utf-8") as f:
        for line in f:
            if "=" in line and not line.startswith("#"):
                k, v = line.rstrip("\n").split("=", 1)
                fields.setdefault(k.strip(), v.strip())
    return fields


class StartUp(ProgramTest):
    def click_and_answer(self, app, caption):
        press(app.button(caption))
        box = app.wait_box()
        self.assertIsNotNone(box, "no box after %s" % caption)
        text = box.text
        box.answer("OK")
        return text

    def test_register_find_again_and_remove_the_autostart_entry(self):
        app = self.start()
        self.operable(app)
        button = app.button(REGISTER)
        self.assertIsNotNone(button, "the button does not offer the registration")
        self.assertEqual(self.click_and_answer(app, REGISTER), "スタートアップに登録しました。")
        self.assertTrue(wait_for(lambda: name(button) == REMOVE, 3), name(button))
        self.assertTrue(os.path.isfile(AUTOSTART_ENTRY), AUTOSTART_ENTRY)
        fields = entry_fields()
        log("autostart entry:", fields)
        self.assertEqual(fields.get("Type"), "Application")
        exec_line = fields.get("Exec", "")
        self.assertIn(os.path.realpath(PROGRAM), exec_line)
        self.assertRegex(exec_line, r"\s/S$")
        self.assertEqual(fields.get("Path", "").rstrip("/"),
                         os.path.dirname(os.path.realpath(PROGRAM)))
        press(app.button("終了"))
        self.assertEqual(app.wait_exit(), 0)

        app = self.start()  # a restart finds the entry
        self.operable(app)
        button = app.button(REMOVE)
        self.assertIsNotNone(button, "the restart did not find the entry")
        self.assertEqual(self.click_and_answer(app, REMOVE), "スタートアップから削除しました。")
        self.assertTrue(wait_for(lambda: name(button) == REGISTER, 3), name(button))
        self.assertFalse(os.path.exists(AUTOSTART_ENTRY))

    def test_a_launch_from_the_entry_waits_before_the_buttons_work(self):
        app = self.start()
        self.operable(app)
        self.click_and_answer(app, REGISTER)
        press(app.button("終了"))
        self.assertEqual(app.wait_exit(), 0)

        # The wait itself is a minute of the wall clock; this checks its beginning only.
        app = self.start("/S")
        main = app.main_window()
        self.assertIsNotNone(main)
        hide, close = app.button("非表示"), app.button("終了")
        self.assertTrue(wait_for(lambda: enabled(hide), 3), "非表示 stayed disabled")
        self.assertFalse(wait_for(lambda: enabled(close), 3), "終了 worked at once")
        self.assertFalse(enabled(app.control("panel", "電源操作")))
