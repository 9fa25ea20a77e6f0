"""The tray icon on a StatusNotifier host (KDE Plasma, Xfce, Cinnamon, GNOME with the
AppIndicator extension): the icon registers with the watcher, its tip carries the four-line hint,
and its menu, exported over D-Bus, holds the items and their check marks and runs them."""

from harness import ProgramTest, StatusNotifierItem, config_value, log, sni_items, wait_for
from test_tray import HINT

DESKTOP = "sni"

NONE, ON, OFF, CHECKED = "", "◉", "○", "☑"


def expected_menu(interval=1, styles=(CHECKED, NONE, NONE)):
    box, balloon, voice = styles
    return [
        ("PC作業開始から一定時間ごとに通知する(_H)", NONE, []),
        ("通知の間隔(_I)", NONE, [("%d時間ごと(_%d)" % (n, n), ON if n == interval else OFF, [])
                                 for n in range(1, 6)]),
        ("PC起動から1日経過ごとに通知する(_M)", NONE, []),
        ("通知方法(_S)", NONE, [("メッセージボックス(_M)", box, []),
                               ("バルーンヒント(_B)", balloon, []), ("音声(_V)", voice, [])]),
        ("電源操作で確認ダイアログを出さない(_D)", NONE, []),
        ("スリープ/休止状態から復帰後に情報画面を表示しない", NONE, []),
        ("-", NONE, []),
        ("情報表示(_S)", NONE, []),
        ("-", NONE, []),
        ("ヘルプ(_R)", NONE, []),
        ("バージョン情報(_V)", NONE, []),
        ("-", NONE, []),
        ("終了(_E)", NONE, []),
    ]


class StatusNotifierTray(ProgramTest):
    def test_the_icon_registers_with_the_hint_and_a_menu_that_works(self):
        app = self.start()
        item = StatusNotifierItem.of(app.pid)
        self.assertIsNotNone(item, "the program registered no item; the watcher lists %r"
                             % sni_items())
        self.operable(app)
        wait_for(lambda: HINT.fullmatch(item.tooltip()), 5.0)
        log("item %s%s, tip %r" % (item.bus_name, item.path, item.tooltip()))
        self.assertRegex(item.tooltip(), HINT)

        # The menu comes with the start times, with the marks of a first run.
        self.assertTrue(wait_for(item.menu_path, 5.0), "no menu exported")
        self.assertEqual(item.menu(), expected_menu())

        # A host's clicks run the items and the marks follow.
        item.click("バルーンヒント(_B)")
        item.click("3時間ごと(_3)")
        want = expected_menu(interval=3, styles=(CHECKED, CHECKED, NONE))
        wait_for(lambda: item.menu() == want, 5.0)
        self.assertEqual(item.menu(), want)
        self.assertEqual(config_value("MsgShowStyle", "BalloonHint"), "1")
        self.assertEqual(config_value("ShowHourMsg", "Interval"), "3")

        item.click("終了(_E)")
        self.assertEqual(app.wait_exit(), 0)
        self.assertTrue(wait_for(lambda: not sni_items(), 5.0),
                        "the item stayed with the watcher: %r" % sni_items())
