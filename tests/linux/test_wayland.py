"""One run in a Wayland session (a headless weston): the program goes through XWayland, ticks,
shows its tray icon through the StatusNotifier watcher, which brings the window back where it
was after 非表示, refuses a second copy and ends with 終了. (Weston's X window manager places
every window itself, so the centring the program asks for shows only where the compositor
honours it, as X window managers do.)"""

import re
import subprocess

from harness import (ProgramTest, StatusNotifierItem, log, press, screenshot, showing, wait_for)
from test_shell import REFUSAL

DESKTOP = "wayland"


def x_window(title):
    """(x, y, width, height) of the program's X window titled so, as XWayland has it, or None
    when the program made no X window."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    m = re.search(r'0x[0-9a-f]+ "%s": \("mirokane" "mirokane"\)\s+(\d+)x(\d+)\S*\s+\+(-?\d+)\+(-?\d+)'
                  % re.escape(title), tree)
    return (int(m.group(3)), int(m.group(4)), int(m.group(1)), int(m.group(2))) if m else None


class Wayland(ProgramTest):
    def test_a_run_through_xwayland_window_tick_tray_refusal_and_end(self):
        app = self.start()
        main = self.operable(app)
        self.assertTrue(wait_for(lambda: "PC作業開始から" in app.headline(), 3), app.headline())
        first = app.headline()
        self.assertTrue(wait_for(lambda: app.headline() != first, 3), "the times stand still")
        screenshot("wayland")
        # Through XWayland: an X window of the program's class.
        window = x_window("Mirokane?")
        self.assertIsNotNone(window, "the program made no X window: not through XWayland")
        log("X window at %s" % (window,))

        item = StatusNotifierItem.of(app.pid)
        self.assertIsNotNone(item, "no tray icon registered")
        press(app.button("非表示"))
        self.assertTrue(wait_for(lambda: not showing(main), 3), "非表示 left the window up")
        item.activate()
        self.assertTrue(wait_for(lambda: showing(main), 3), "the tray did not bring it back")
        self.assertEqual(x_window("Mirokane?"), window, "it came back elsewhere")

        second = self.start()
        box = second.wait_box()
        self.assertIsNotNone(box, "the second copy showed no box")
        self.assertEqual((box.title, box.text), ("Mirokane?", REFUSAL))
        box.answer("OK")
        self.assertEqual(second.wait_exit(), 0)

        press(app.button("終了"))
        self.assertEqual(app.wait_exit(), 0)
