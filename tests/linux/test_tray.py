"""The tray icon seen from outside: its tip is the four-line hint, and a tray that starts after
the program still gets the icon and its menu."""

import os
import re
import subprocess

from harness import (TRAYER, ProgramTest, find_tray_icon, key, log, name, role, tray_owner,
                     trayers_on_this_display, wait_for, walk)

HINT = re.compile(r"Mirokane\?\n [0-9]+日[0-9]+時間[0-9]+分[0-9]+秒経過\n"
                  r"PC作業開始から\n [0-9]+時間[0-9]+分[0-9]+秒経過")


class Tray(ProgramTest):
    def test_the_tip_is_the_four_line_hint(self):
        app = self.start()
        self.operable(app)
        geometry = app.tray_icon_geometry()
        self.assertIsNotNone(geometry, "the program's icon is not in the tray")
        x, y, w, h = geometry
        # A tip needs a motion inside the icon, not only the arrival on it.
        subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2)], check=True)
        subprocess.run(["xdotool", "mousemove_relative", "--", "1", "1"], check=True)

        def tip():
            root = app.node()
            return next((a for a in walk(root) if role(a) == "tool tip" and name(a)), None) \
                if root else None
        node = wait_for(tip, 5.0)
        self.assertIsNotNone(node, "no tool tip showed over the tray icon")
        log("tray tip: %r" % name(node))
        self.assertRegex(name(node), HINT)

    def test_a_tray_that_starts_after_the_program_gets_the_icon_and_its_menu(self):
        display = os.environ["DISPLAY"]
        for pid in trayers_on_this_display():
            os.kill(pid, 15)
        self.assertTrue(wait_for(lambda: tray_owner(display) == 0, 5.0), "the tray stayed")
        try:
            app = self.start()
            self.operable(app)
            self.assertIsNone(find_tray_icon(app.pid))

            tray = subprocess.Popen(TRAYER, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.assertTrue(wait_for(lambda: tray_owner(display) != 0, 10.0),
                            "the new tray did not take the selection")
            geometry = app.tray_icon_geometry(limit=10.0)
            self.assertIsNotNone(geometry, "the icon did not come to the tray that started later")
            log("icon in the later tray at %s" % (geometry,))
            menu = app.open_tray_menu()
            self.assertIn("終了(E)", [name(c) for c in walk(menu) if role(c) == "menu item"])
            key("Escape")
        finally:
            # The rest of the module runs with a tray as before.
            if not trayers_on_this_display():
                subprocess.Popen(TRAYER, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_for(lambda: tray_owner(display) != 0, 10.0)
