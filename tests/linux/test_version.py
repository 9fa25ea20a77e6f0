"""The version dialog's update check against a web server on this machine ([Update] SiteUrl in
Config.ini points the program at it): the answer line, where it is placed, the download button,
and the HEAD requests made."""

import http.server
import socket
import threading
import time

from harness import (ProgramTest, extents, find, focus_window_at, free_port, key, log, name,
                     relative, screenshot, showing, wait_for, write_config)

CAPTION = "Mirokane?のバージョン情報"
DOWNLOAD = "最新バージョンを\nダウンロード"
ANSWERS = r"最新バージョンです。|最新バージョンではありません。|作者のサイトに接続できません。"


class LoopbackServer:
    """Answers HEAD with the status given for each path (404 otherwise) and records requests."""

    def __init__(self, pages):
        self.requests = []
        outer = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_HEAD(self):
                outer.requests.append("HEAD " + self.path)
                self.send_response(pages.get(self.path, 404))
                self.send_header("Content-Length", "0")
                self.end_headers()

            def do_GET(self):
                outer.requests.append("GET " + self.path)
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.url = "http://127.0.0.1:%d/" % self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class VersionDialog(ProgramTest):
    def open(self, app, limit=15.0):
        """Opens the dialog from the tray menu; it shows once its check has finished."""
        app.choose("バージョン情報(V)")
        dialog = app.dialog(CAPTION, limit)
        self.assertIsNotNone(dialog, "the version dialog did not show")
        return dialog

    def start_pointed_at(self, url):
        write_config({("Update", "SiteUrl"): url})
        app = self.start()
        self.operable(app)
        return app

    def answer_line(self, dialog, limit=2.0):
        line = wait_for(lambda: find(dialog, "label", pattern=ANSWERS), limit, step=0.1)
        self.assertIsNotNone(line, "no answer line among the dialog's labels")
        return line

    def download_button(self, dialog):
        return find(dialog, "push button", DOWNLOAD) or find(dialog, "push button",
                                                               DOWNLOAD.replace("\n", "\r\n"))

    def test_archive_present_is_up_to_date_under_the_version_label(self):
        server = LoopbackServer({"/": 200, "/Kadrilo122.zip": 200})
        self.addCleanup(server.close)
        app = self.start_pointed_at(server.url)
        dialog = self.open(app)
        line = self.answer_line(dialog)
        version = find(dialog, pattern=r"\s*Ver 1\.22\s*")
        log("dialog %s; line %r at %s; version label at %s; requests %r" % (
            extents(dialog), name(line), relative(line, dialog),
            version and relative(version, dialog), server.requests))
        self.assertEqual(name(line), "最新バージョンです。")
        self.assertIsNotNone(version, "no version label")
        lx, _, lw, _ = relative(line, dialog)
        vx, _, vw, _ = relative(version, dialog)
        self.assertEqual(lx + lw, vx + vw, "the line's right edge is not the version label's")
        button = self.download_button(dialog)
        self.assertTrue(button is None or not showing(button))
        self.assertEqual(server.requests, ["HEAD /", "HEAD /Kadrilo122.zip"])
        screenshot("version-dialog")

        # A second showing asks again.
        focus_window_at(dialog)
        key("Escape")
        self.assertTrue(wait_for(lambda: not showing(dialog), 3), "Escape left the dialog open")
        self.open(app)
        self.assertEqual(len(server.requests), 4, server.requests)

    def test_archive_gone_offers_the_download(self):
        server = LoopbackServer({"/": 200})
        self.addCleanup(server.close)
        app = self.start_pointed_at(server.url)
        dialog = self.open(app)
        line = self.answer_line(dialog)
        button = self.download_button(dialog)
        log("line %r at %s; button %s" % (name(line), relative(line, dialog),
                                          button and relative(button, dialog)))
        self.assertEqual(name(line), "最新バージョンではありません。")
        self.assertIsNotNone(button, "no download button")
        self.assertTrue(showing(button))
        lx, _, lw, _ = relative(line, dialog)
        self.assertEqual(lx + lw, relative(button, dialog)[0] - 10)

    def test_no_site_says_so_without_asking_for_the_archive(self):
        app = self.start_pointed_at("http://127.0.0.1:%d/" % free_port())
        dialog = self.open(app)
        line = self.answer_line(dialog)
        _, _, dialog_w, _ = extents(dialog)
        log("line %r at %s; dialog width %d" % (name(line), relative(line, dialog), dialog_w))
        self.assertEqual(name(line), "作者のサイトに接続できません。")
        lx, _, lw, _ = relative(line, dialog)
        self.assertEqual(lx + lw, dialog_w - 20)
        button = self.download_button(dialog)
        self.assertTrue(button is None or not showing(button))

    def test_a_silent_site_ends_within_the_time_out(self):
        silent = socket.socket()
        silent.bind(("127.0.0.1", 0))
        silent.listen(8)  # connections are taken, never answered
        self.addCleanup(silent.close)
        app = self.start_pointed_at("http://127.0.0.1:%d/" % silent.getsockname()[1])
        t0 = time.monotonic()
        dialog = self.open(app, limit=25)
        line = self.answer_line(dialog, limit=25)
        took = time.monotonic() - t0
        log("the answer came %.1f s after the choice" % took)
        self.assertEqual(name(line), "作者のサイトに接続できません。")
        self.assertLess(took, 25)
