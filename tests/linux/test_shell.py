"""The application shell seen from outside: the window's stored texts and layout, the buttons
becoming operable, the single-copy guard, the end and the keyboard order."""

import re

from harness import (OtherXDisplay, ProgramTest, enabled, extents, find_all, focus_window_at,
                     focused_node, key, log, name, press, relative, screenshot, showing, wait_for)

REFUSAL = "「Mirokane?」は既に起動しています。\nタスクトレイを確認してください。"
POWER_BUTTONS = ["シャットダウン", "再起動", "ログオフ", "スリープ", "休止状態"]  # left to right


class Shell(ProgramTest):
    def test_window_shows_its_stored_texts_and_layout_and_becomes_operable(self):
        app = self.start()
        main = app.main_window()
        self.assertIsNotNone(main, "no main window titled Mirokane? showed")
        # The client size of the window's creation: every tick after it fits the width to the
        # (hidden) details panel, whose width follows the fonts.
        before = app.headline()
        size = extents(main)[2:]
        created = before == "起動中..." and app.headline() == "起動中..."
        log("main window at %s; headline then %r" % (extents(main), before))

        bottom = {c: app.button(c, main) for c in ("スタートアップに登録", "非表示", "終了")}
        for caption, node in bottom.items():
            self.assertIsNotNone(node, caption)
        self.assertIsNotNone(app.button("▼", main))
        group = app.control("panel", "電源操作", main)
        self.assertIsNotNone(group, "no group box titled 電源操作")

        # Everything becomes operable once the start times are known.
        for node in list(bottom.values()) + [group]:
            self.assertTrue(wait_for(lambda: enabled(node), 10), name(node))

        if created:
            self.assertEqual(size, (464, 169))
        else:
            log("the first tick came before the first look: the creation size is not checked")
        # The stored layout at 96 DPI: the bottom row 10 px apart, 10 px under the group box.
        start_up, hide, close = (relative(bottom[c], main)
                                 for c in ("スタートアップに登録", "非表示", "終了"))
        g = relative(group, main)
        log("bottom row %s %s %s; group %s" % (start_up, hide, close, g))
        self.assertEqual((start_up[0], hide[0], close[0]), (155, 294, 379))
        self.assertEqual({start_up[1], hide[1], close[1]}, {134})
        self.assertEqual((start_up[2], hide[2], close[2]), (129, 75, 75))
        self.assertEqual(g, (74, 72, 380, 52))

        # The five power buttons inside the group box, in this order from left to right.
        ordered = sorted(find_all(group, "push button"), key=lambda b: extents(b)[0])
        self.assertEqual([name(b) for b in ordered], POWER_BUTTONS)
        self.assertEqual([relative(b, group)[0] for b in ordered], [3, 90, 155, 220, 290])

        # The details panel stays closed: none of its labels shows.
        for label in find_all(main, "label"):
            if re.match("実稼働時間|PC起動時刻|最初の|Windows", name(label)):
                self.assertFalse(showing(label), name(label))
        wait_for(lambda: "PC作業開始から" in app.headline(), 3)
        screenshot("main-window")

    def test_the_expand_button_opens_the_details_panel_and_the_window_grows_around_it(self):
        app = self.start()
        main = self.operable(app)
        press(app.button("▼"))
        self.assertIsNotNone(app.button("▲", main, limit=3), "the caption did not turn to ▲")
        panel = app.control(None, "Panel1", main)
        self.assertTrue(wait_for(lambda: showing(panel), 3), "the details panel did not open")
        def shown():
            return [name(l) for l in find_all(panel, "label") if showing(l)]
        wait_for(lambda: any(l.startswith("実稼働時間: 最大") for l in shown()), 2)
        labels = shown()
        log("details:", labels)
        self.assertTrue(any(l.startswith("実稼働時間: 最大") for l in labels), labels)
        self.assertTrue(any(re.fullmatch(r"PC起動時刻: \d{4}/\d{2}/\d{2}/ \d{1,2}:\d{2}:\d{2}", l)
                            for l in labels), labels)
        # The installation lines name the system the program runs on.
        self.assertTrue(any(re.fullmatch("Linuxインストールから(\n　　　　　　\\d+日.*経過|\\?)", l)
                            for l in labels), labels)
        self.assertTrue(any(re.fullmatch("Linuxインストール日時:(\n　　　　　　\\d{4}/.*| \\?)", l)
                            for l in labels), labels)
        self.assertFalse(any("Windows" in l for l in labels), labels)
        # The bottom row moves under the panel and the window grows to hold it (next tick).
        def layout():
            p, c, m = relative(panel, main), relative(app.button("終了", main), main), extents(main)
            return c[1] == p[1] + p[3] + 10 and m[3] == c[1] + c[3] + 10
        self.assertTrue(wait_for(layout, 2), "panel %s, 終了 %s, window %s" % (
            relative(panel, main), relative(app.button("終了", main), main), extents(main)))
        screenshot("details")

    def test_a_second_copy_is_refused_and_leaves_the_first_alone(self):
        first = self.start()
        main = self.operable(first)
        for args in ((), ("/S",)):
            with self.subTest(args=args):
                second = self.start(*args)
                box = second.wait_box()
                self.assertIsNotNone(box, "the second copy showed no box")
                log("refusal box %r: %r, buttons %r" % (box.title, box.text, box.buttons()))
                self.assertEqual(box.title, "Mirokane?")
                self.assertEqual(box.text, REFUSAL)
                # The refused copy made no main window of its own.
                self.assertIsNone(second.main_window(limit=0.3))
                box.answer("OK")
                self.assertEqual(second.wait_exit(), 0)
                self.assertTrue(first.running())
                self.assertTrue(showing(main))

    def test_one_copy_per_user_across_sessions_and_displays(self):
        # Two log-on sessions of one user (or X and a nested Wayland) share one Config.ini.
        first = self.start(env={"XDG_SESSION_ID": "3"})
        self.operable(first)
        with OtherXDisplay() as other:
            second = self.start(env={"XDG_SESSION_ID": "7", "DISPLAY": other.display})
            box = second.wait_box()
            self.assertIsNotNone(box, "a second copy on %s was not refused" % other.display)
            self.assertEqual(box.text, REFUSAL)
            box.answer("OK")
            self.assertEqual(second.wait_exit(), 0)
        self.assertTrue(first.running())

    def test_end_closes_the_program_with_exit_code_zero(self):
        app = self.start()
        self.operable(app)
        press(app.button("終了"))
        self.assertEqual(app.wait_exit(), 0)

    def test_tab_moves_the_focus_through_the_buttons_in_the_stored_order(self):
        app = self.start()
        main = self.operable(app)
        # Without a window manager the window gets the keyboard only when given the X focus;
        # then the first button in the tab order has it.
        focus_window_at(main)
        expected = ["終了", "スタートアップに登録", "▼", "再起動", "シャットダウン", "ログオフ",
                    "スリープ", "休止状態", "非表示"]
        self.assertTrue(wait_for(lambda: name(focused_node(main)) == "非表示", 3),
                        "focused at first: %r" % name(focused_node(main)))
        seen = []
        for caption in expected:
            key("Tab")
            wait_for(lambda: name(focused_node(main)) == caption, 2)
            seen.append(name(focused_node(main)))
        log("focus after each Tab:", seen)
        self.assertEqual(seen, expected)
