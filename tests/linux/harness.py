"""Drives the real Linux program from outside, the way a screen reader would: through the
accessibility bus (AT-SPI), with xdotool only for what AT-SPI can't reach (the tray icon and
keys).

Two halves:
* Session (used by run.py): a private desktop for one test module: a fresh Xvfb, a session
  bus with the accessibility bus launcher, a tray, a private system bus with the fake logind,
  and scratch per-user folders. A module chooses its desktop with a line `DESKTOP = "..."`:
  "xembed" (the default: trayer, an XEmbed tray), "sni" (no XEmbed tray but a fake
  StatusNotifier watcher on the session bus, as on KDE Plasma or Xfce) or "wayland" (a headless
  weston with XWayland instead of Xvfb, and the fake watcher; QT_QPA_PLATFORM left unset so the
  program makes its own choice). Everything it starts carries a token in its
  environment, so the teardown finds every process by its id, including the ones D-Bus
  activated for us.
* App and the helpers (used by the tests, inside that session's environment): start the
  program, find it on the accessibility bus, read and press its nodes, catch the tray menu and
  message boxes, read Config.ini, steer the fake logind.

Run with Debian's /usr/bin/python3 (pyatspi, dbus and gi live there).
"""

import configparser
import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
TESTING = os.path.join(SOURCE, "platform", "linux", "testing")
TOKEN_VAR = "MIROKANE_ATSPI_SESSION"
TRAYER = ["trayer", "--edge", "top", "--align", "right", "--widthtype", "request", "--height",
          "24", "--SetDockType", "true", "--transparent", "false"]
DESKTOPS = ("xembed", "sni", "wayland")


def log(*parts):
    print("  ..", *parts, flush=True)


def wait_for(condition, limit=10.0, step=0.02):
    """Polls until condition() is truthy or the limit passes; returns its last value."""
    end = time.monotonic() + limit
    while True:
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(step)


# --------------------------------------------------------------------------------------------
# The session (runner side)
# --------------------------------------------------------------------------------------------

def _x11():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XGetSelectionOwner.restype = ctypes.c_ulong
    lib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


def tray_owner(display):
    """The window owning the system tray selection of screen 0, or 0."""
    lib = _x11()
    dpy = lib.XOpenDisplay(display.encode())
    if not dpy:
        return 0
    try:
        atom = lib.XInternAtom(dpy, b"_NET_SYSTEM_TRAY_S0", 0)
        return lib.XGetSelectionOwner(dpy, atom)
    finally:
        lib.XCloseDisplay(dpy)


class Session:
    """A private desktop for one test module; start() then env, stop() at the end."""

    def __init__(self, program, artifacts, desktop="xembed"):
        if desktop not in DESKTOPS:
            raise ValueError("no desktop %r; there are %s" % (desktop, ", ".join(DESKTOPS)))
        self.program = program
        self.artifacts = artifacts
        self.desktop = desktop
        self.token = "%d-%d" % (os.getpid(), time.monotonic_ns())
        self.scratch = tempfile.mkdtemp(prefix="mirokane-atspi-")
        self.procs = []  # (name, Popen or pid)
        self.env = {}
        self.display = None

    def _spawn(self, name, argv, **kw):
        out = open(os.path.join(self.scratch, name + ".log"), "wb")
        p = subprocess.Popen(argv, env=self.env, stdout=out, stderr=subprocess.STDOUT,
                             stdin=subprocess.DEVNULL, **kw)
        self.procs.append((name, p.pid))
        return p

    def _forked_daemon(self, argv):
        out = subprocess.run(argv, env=self.env, check=True, capture_output=True, text=True,
                             timeout=10).stdout.split("\n")
        self.procs.append((argv[0], int(out[1])))
        return out[0]

    def _folders(self):
        home = os.path.join(self.scratch, "home")
        folders = {"HOME": home,
                   "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                   "XDG_STATE_HOME": os.path.join(home, ".local", "state"),
                   "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                   "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                   "XDG_RUNTIME_DIR": os.path.join(self.scratch, "runtime")}
        for path in folders.values():
            os.makedirs(path, exist_ok=True)
        os.chmod(folders["XDG_RUNTIME_DIR"], 0o700)
        os.makedirs(os.path.join(home, "Documents"))
        # The documents folder as a desktop names it (test_settings also runs without it).
        with open(os.path.join(folders["XDG_CONFIG_HOME"], "user-dirs.dirs"), "w") as f:
            f.write('XDG_DOCUMENTS_DIR="$HOME/Documents"\n')
        return folders

    def _base_env(self):
        env = {k: v for k, v in os.environ.items()
               if k in ("PATH", "TERM", "USER", "LOGNAME", "SHELL")}
        env.update(self._folders())
        env.update({TOKEN_VAR: self.token,
                    "TZ": "Asia/Tokyo",
                    "LANG": "ja_JP.UTF-8",
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
                    "MIROKANE_DESKTOP": self.desktop,
                    "NO_AT_BRIDGE": "0",
                    "MIROKANE_PROGRAM": self.program,
                    "MIROKANE_SCRATCH": self.scratch,
                    "MIROKANE_ARTIFACTS": self.artifacts})
        env["PATH"] = env.get("PATH", "/usr/bin:/bin")
        if self.desktop != "wayland":
            env["QT_QPA_PLATFORM"] = "xcb"
        return env

    def _xvfb(self):
        for n in range(110, 200):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            p = self._spawn("display-xvfb-%d" % n, ["Xvfb", ":%d" % n, "-screen", "0", "1280x800x24",
                                            "-nolisten", "tcp", "-dpi", "96", "-noreset"])
            ready = wait_for(lambda: p.poll() is not None or subprocess.run(
                ["xdpyinfo", "-display", ":%d" % n], env=self.env,
                capture_output=True).returncode == 0, limit=10, step=0.05)
            if ready and p.poll() is None:
                return ":%d" % n
            self._stop_pid(p.pid)
        raise RuntimeError("no free X display")

    def _weston(self):
        """A headless weston that starts XWayland on the first X client; returns the X
        display."""
        runtime = self.env["XDG_RUNTIME_DIR"]
        log_path = os.path.join(runtime, "weston.log")
        # XWayland's socket folder, which an X server makes for itself and weston does not.
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix", exist_ok=True)
            os.chmod("/tmp/.X11-unix", 0o1777)
        p = self._spawn("display-weston", [
            "weston", "--backend=headless-backend.so", "--socket=wl-mirokane", "--width=1280",
            "--height=800", "--use-pixman", "--idle-time=0", "--debug", "--xwayland",
            "--log=" + log_path])

        def x_display():
            try:
                with open(log_path) as f:
                    m = re.search(r"xserver listening on display (:\d+)", f.read())
            except FileNotFoundError:
                return None
            return m.group(1) if m else None
        display = wait_for(lambda: p.poll() is not None or x_display(), limit=10, step=0.05)
        if p.poll() is not None or not display:
            raise RuntimeError("weston did not start XWayland")
        self.env["WAYLAND_DISPLAY"] = "wl-mirokane"
        if not wait_for(lambda: subprocess.run(["xdpyinfo", "-display", x_display()],
                                               env=self.env, capture_output=True).returncode == 0,
                        limit=15, step=0.1):
            raise RuntimeError("XWayland did not answer")
        return x_display()

    def _sni_watcher(self):
        p = self._spawn("sni-watcher", ["/usr/bin/python3", os.path.join(HERE,
                                                                         "fake_sni_watcher.py")])
        path = os.path.join(self.scratch, "sni-watcher.log")
        if not wait_for(lambda: p.poll() is not None or b"ready" in open(path, "rb").read(),
                        limit=10, step=0.05) or p.poll() is not None:
            raise RuntimeError("the fake StatusNotifier watcher did not come up")

    def start(self):
        t0 = time.monotonic()
        self.env = self._base_env()
        self.display = self._weston() if self.desktop == "wayland" else self._xvfb()
        self.env["DISPLAY"] = self.display
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self._forked_daemon(
            ["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"])
        self._spawn("a11y-launcher", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        if not wait_for(lambda: subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                 "org.a11y.Bus.GetAddress"], env=self.env, capture_output=True).returncode == 0,
                limit=10, step=0.05):
            raise RuntimeError("the accessibility bus did not come up")
        if self.desktop == "xembed":
            self._spawn("trayer", TRAYER)
            if not wait_for(lambda: tray_owner(self.display), limit=10, step=0.05):
                raise RuntimeError("trayer did not take the system tray selection")
        else:
            # Qt asks for the watcher once, at the first tray use: it must be there first.
            self._sni_watcher()
        system = self._forked_daemon(
            ["dbus-daemon", "--config-file=" + os.path.join(TESTING, "system-bus.conf"), "--fork",
             "--print-address=1", "--print-pid=1"])
        self.env["DBUS_SYSTEM_BUS_ADDRESS"] = system
        self._spawn("fake-logind", ["/usr/bin/python3", os.path.join(TESTING, "fake_logind.py")])
        if not wait_for(lambda: subprocess.run(
                ["busctl", "--system", "status", "org.freedesktop.login1"], env=self.env,
                capture_output=True).returncode == 0, limit=10, step=0.05):
            raise RuntimeError("the fake logind did not come up")
        log("%s session %s ready in %.2f s, scratch %s" % (
            self.desktop, self.display, time.monotonic() - t0, self.scratch))

    def logs(self):
        """The tail of each helper's output, for a desktop that did not come up."""
        out = []
        for f in sorted(os.listdir(self.scratch)):
            if f.endswith(".log"):
                with open(os.path.join(self.scratch, f), "rb") as h:
                    out.append("--- %s\n%s" % (f, h.read()[-1500:].decode(errors="replace")))
        return "\n".join(out)

    @staticmethod
    def _alive(pid):
        try:
            with open("/proc/%d/stat" % pid) as f:
                return f.read().split(") ")[-1].split()[0] != "Z"
        except OSError:
            return False

    def _stop_pid(self, pid, grace=3.0):
        try:
            os.kill(pid, signal.SIGTERM)
        except ProcessLookupError:
            return
        if not wait_for(lambda: not self._alive(pid), limit=grace, step=0.02):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            pass

    def _ours(self):
        """Every living process carrying this session's token (D-Bus activated ones too)."""
        mark = ("%s=%s" % (TOKEN_VAR, self.token)).encode()
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit() or int(entry) == os.getpid():
                continue
            try:
                with open("/proc/%s/environ" % entry, "rb") as f:
                    if mark in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                pass
        return found

    def stop(self):
        # The program and the tray first, the buses after, the display server last (weston
        # ends its XWayland with it).
        servers = [pid for name, pid in self.procs if name.startswith("display-")]
        order = [pid for name, pid in self.procs if pid not in servers]
        for pid in reversed(order):
            self._stop_pid(pid)
        for pid in self._ours():
            if pid not in servers:
                self._stop_pid(pid)
        for pid in servers:
            self._stop_pid(pid)
        left = [pid for pid in self._ours() if self._alive(pid)]
        if left:
            log("still running after teardown:", left)
        if os.environ.get("MIROKANE_KEEP_SCRATCH"):
            log("scratch kept:", self.scratch)
        else:
            shutil.rmtree(self.scratch, ignore_errors=True)


# --------------------------------------------------------------------------------------------
# The test side: runs inside a session's environment
# --------------------------------------------------------------------------------------------

if "DISPLAY" in os.environ and TOKEN_VAR in os.environ:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Gio, GLib
    import dbus
    import pyatspi

PROGRAM = os.environ.get("MIROKANE_PROGRAM", "")
SCRATCH = os.environ.get("MIROKANE_SCRATCH", "")
ARTIFACTS = os.environ.get("MIROKANE_ARTIFACTS", SCRATCH)
HOME = os.environ.get("HOME", "")
CONFIG_PATH = os.path.join(HOME, "Documents", "Tessolbu", "KadriloData", "Config.ini")
AUTOSTART_ENTRY = os.path.join(os.environ.get("XDG_CONFIG_HOME", ""), "autostart",
                               "Mirokane.desktop")
APP_TITLE = "Mirokane?"


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


def role(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return ""


def name(acc):
    try:
        return acc.name or ""
    except Exception:
        return ""


def states(acc):
    try:
        return acc.getState()
    except Exception:
        return None


def has_state(acc, state):
    s = states(acc)
    return bool(s and s.contains(state))


def showing(acc):
    return has_state(acc, pyatspi.STATE_SHOWING)


def enabled(acc):
    return has_state(acc, pyatspi.STATE_ENABLED)


def children(acc):
    try:
        return [c for c in acc if c is not None]
    except Exception:
        return []


def walk(acc):
    yield acc
    for c in children(acc):
        yield from walk(c)


def find_all(root, role_name=None, name_text=None, pattern=None):
    out = []
    for acc in walk(root):
        if role_name is not None and role(acc) != role_name:
            continue
        if name_text is not None and name(acc) != name_text:
            continue
        if pattern is not None and not re.fullmatch(pattern, name(acc), re.S):
            continue
        out.append(acc)
    return out


def find(root, role_name=None, name_text=None, pattern=None):
    found = find_all(root, role_name, name_text, pattern)
    return found[0] if found else None


def extents(acc):
    """DESKTOP extents as (x, y, width, height)."""
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def relative(acc, top):
    """The node's rectangle relative to the top-level's DESKTOP position."""
    x, y, w, h = extents(acc)
    tx, ty, _, _ = extents(top)
    return (x - tx, y - ty, w, h)


def text_lines(text):
    """A caption's lines whatever line break the toolkit kept."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


def dump(root, depth=0, limit=400):
    lines = []
    for acc in walk(root):
        if len(lines) >= limit:
            break
        lines.append("%s|%r|%s" % (role(acc), name(acc), ",".join(
            pyatspi.stateToString(s) for s in (states(acc).getStates() if states(acc) else []))))
    return "\n".join(lines)


_a11y_connection = None


def _a11y():
    global _a11y_connection
    if _a11y_connection is None:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 5000,
                                  None)
        address = reply.unpack()[0]
        _a11y_connection = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
            Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    return _a11y_connection


def action_index(acc, action_name):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return None
    for i in range(action.nActions):
        if action.getName(i) == action_name:
            return i
    return None


def press(acc, action_name="Press"):
    """Runs the node's action without waiting for what it starts (a modal box, the program's
    end): Qt answers only when the slot returns."""
    i = action_index(acc, action_name)
    if i is None:
        raise AssertionError("%s %r has no %s action (enabled: %s)"
                             % (role(acc), name(acc), action_name, enabled(acc)))
    msg = Gio.DBusMessage.new_method_call(acc.app.bus_name, acc.path, "org.a11y.atspi.Action",
                                          "DoAction")
    msg.set_body(GLib.Variant("(i)", (i,)))
    msg.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    _a11y().send_message(msg, Gio.DBusSendMessageFlags.NONE)
    _a11y().flush_sync(None)


def desktop_apps():
    desktop = pyatspi.Registry.getDesktop(0)
    return [a for a in children(desktop)]


def screenshot(label):
    path = os.path.join(ARTIFACTS, "mirokane-%s.png" % label)
    if os.environ.get("MIROKANE_DESKTOP") == "wayland":
        # The whole output as weston composed it (XWayland's root window holds nothing).
        folder = tempfile.mkdtemp(dir=SCRATCH)
        subprocess.run(["weston-screenshooter"], cwd=folder, capture_output=True, timeout=20)
        shots = os.listdir(folder)
        if shots:
            shutil.move(os.path.join(folder, shots[0]), path)
    else:
        subprocess.run(["import", "-window", "root", path], capture_output=True, timeout=20)
    log("screenshot:", path)
    return path


def free_port():
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# --- Config.ini ------------------------------------------------------------------------------

def read_config():
    parser = configparser.ConfigParser(interpolation=None, strict=False)
    parser.optionxform = str
    try:
        with open(CONFIG_PATH, "rb") as f:
            raw = f.read()
    except FileNotFoundError:
        return parser
    parser.read_string(raw.decode("utf-8-sig", errors="replace"))
    return parser


def config_value(section, key):
    parser = read_config()
    return parser.get(section, key, fallback=None)


def write_config(values):
    """Sets [section] key=value pairs in Config.ini, keeping the rest of the file as it is."""
    os.makedirs(os.path.dirname(CONFIG_PATH), exist_ok=True)
    try:
        with open(CONFIG_PATH, encoding="utf-8-sig") as f:
            lines = f.read().splitlines()
    except FileNotFoundError:
        lines = []
    for (section, key), value in values.items():
        start = next((i for i, l in enumerate(lines) if l.strip() == "[%s]" % section), None)
        if start is None:
            lines += ["[%s]" % section, "%s=%s" % (key, value)]
            continue
        end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith("[")),
                   len(lines))
        at = next((i for i in range(start + 1, end)
                   if lines[i].split("=", 1)[0].strip() == key), None)
        if at is None:
            lines.insert(end, "%s=%s" % (key, value))
        else:
            lines[at] = "%s=%s" % (key, value)
    with open(CONFIG_PATH, "w", encoding="utf-8") as f:
        f.write("\r\n".join(lines) + "\r\n")


def clear_user_state():
    shutil.rmtree(os.path.join(HOME, "Documents", "Tessolbu"), ignore_errors=True)
    try:
        os.remove(AUTOSTART_ENTRY)
    except FileNotFoundError:
        pass


# --- The fake logind ---------------------------------------------------------------------------

class FakeLogind:
    def __init__(self):
        bus = dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])
        self.control = dbus.Interface(bus.get_object("org.example.FakeLogind", "/control"),
                                      "org.example.FakeLogind.Control")

    def reset(self):
        self.control.Reset()

    def calls(self):
        return [str(c) for c in self.control.Calls()]

    def power_calls(self):
        """The requests that would change the machine's power or session state."""
        return [c for c in self.calls()
                if re.match(r"(PowerOff|Reboot|Suspend|Hibernate):|Session\.Terminate|Gnome\.", c)]

    def sleep(self, start):
        self.control.EmitPrepareForSleep(dbus.Boolean(start))

    def shutdown(self, start):
        self.control.EmitPrepareForShutdown(dbus.Boolean(start))

    def set_can(self, what, answer):
        self.control.SetCan(what, answer)

    def set_reply(self, method, error="", delay=0.0):
        """How a power method answers: with the error named (success when empty), after
        delay seconds."""
        self.control.SetReply(method, error, dbus.Double(delay))


# --- Desktops without a tray or with a notification service -----------------------------------

def trayers_on_this_display():
    display = os.environ["DISPLAY"]
    found = []
    for pid in subprocess.run(["pgrep", "-x", "trayer"], capture_output=True,
                              text=True).stdout.split():
        try:
            with open("/proc/%s/environ" % pid, "rb") as f:
                env = f.read().split(b"\0")
        except OSError:
            continue
        if ("DISPLAY=" + display).encode() in env:
            found.append(int(pid))
    return found


def start_tray():
    """A tray (trayer) on this display; returns once it holds the tray selection."""
    subprocess.Popen(TRAYER, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for(lambda: tray_owner(os.environ["DISPLAY"]) != 0, 10.0):
        raise AssertionError("the tray did not take the selection")


class NoTray:
    """A desktop without a tray (as stock GNOME) for the body of a with-statement; the tray
    comes back at its end if the body did not start one."""

    def __enter__(self):
        for pid in trayers_on_this_display():
            os.kill(pid, signal.SIGTERM)
        if not wait_for(lambda: tray_owner(os.environ["DISPLAY"]) == 0, 5.0):
            raise AssertionError("the tray stayed")
        return self

    def __exit__(self, *exc):
        if not trayers_on_this_display():
            start_tray()


class Notifications:
    """The fake notification service on the session bus (fake_notifications.py) while the
    object lives; notifies() reads what it was sent."""

    def __init__(self):
        self.record = os.path.join(SCRATCH, "notifications-%d.jsonl" % time.monotonic_ns())
        open(self.record, "w").close()
        self.proc = subprocess.Popen(
            ["/usr/bin/python3", os.path.join(TESTING, "fake_notifications.py"), self.record],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline().strip()
        if line != "ready":
            self.stop()
            raise AssertionError("the fake notification service did not come up: %r" % line)

    def calls(self):
        import json
        with open(self.record, encoding="utf-8") as f:
            return [json.loads(l) for l in f if l.strip()]

    def notifies(self):
        return [c for c in self.calls() if c["method"] == "Notify"]

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(5)
        self.proc.stdout.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


def main_window_ids(pid):
    """The X windows titled as the main window that belong to the process."""
    out = subprocess.run(["xdotool", "search", "--all", "--pid", str(pid), "--name",
                          "^Mirokane\\?$"], capture_output=True, text=True).stdout
    return out.split()


def x_window_facts(window_id):
    """(mapped, window types) of an X window, as a taskbar would look at it."""
    info = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True).stdout
    types = subprocess.run(["xprop", "-id", window_id, "_NET_WM_WINDOW_TYPE",
                            "_NET_WM_STATE"], capture_output=True, text=True).stdout
    return "Map State: IsViewable" in info, types


class ConfigWrites:
    """Counts the writes that replace Config.ini (each lands with a rename), from now on."""
    IN_NONBLOCK = 0o4000
    IN_MOVED_TO = 0x80
    IN_CLOSE_WRITE = 0x8

    def __init__(self):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        folder = os.path.dirname(CONFIG_PATH)
        os.makedirs(folder, exist_ok=True)
        self.fd = self.libc.inotify_init1(self.IN_NONBLOCK)
        if self.fd < 0 or self.libc.inotify_add_watch(
                self.fd, folder.encode(), self.IN_MOVED_TO | self.IN_CLOSE_WRITE) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        self.count = 0

    def writes(self):
        import struct
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                break
            at = 0
            while at < len(data):
                _, mask, _, size = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + size].rstrip(b"\0")
                at += 16 + size
                if name == b"Config.ini":
                    self.count += 1
        return self.count

    def close(self):
        os.close(self.fd)


# --- The program -------------------------------------------------------------------------------

def unshare_boottime_available():
    r = subprocess.run(["unshare", "--time", "--boottime", "7200", "--monotonic", "7200",
                        "true"], capture_output=True, text=True)
    return r.returncode == 0, r.stderr.strip()


class App:
    """One running copy of the program, seen through the accessibility bus."""

    def __init__(self, args=(), boot_offset=None, label="app", program=None, env=None):
        argv = [program or PROGRAM] + list(args)
        if boot_offset:
            # The program counts its running time from CLOCK_BOOTTIME: in a new time namespace
            # the machine seems to have been up boot_offset seconds longer.
            argv = ["unshare", "--time", "--boottime", str(boot_offset), "--monotonic",
                    str(boot_offset)] + argv
        self.log_path = os.path.join(SCRATCH, "%s-%d.log" % (label, time.monotonic_ns()))
        self._out = open(self.log_path, "wb")
        self.started = time.monotonic()
        self.proc = subprocess.Popen(argv, stdout=self._out, stderr=subprocess.STDOUT,
                                     stdin=subprocess.DEVNULL,
                                     env=dict(os.environ, **env) if env else None)
        self.pid = self.proc.pid
        self._node = None
        log("started", " ".join(argv[-1 - len(args):]) or PROGRAM, "pid", self.pid)

    # --- lifetime ---
    def running(self):
        return self.proc.poll() is None

    def wait_exit(self, limit=10.0):
        try:
            return self.proc.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.running():
            self.proc.terminate()
            if self.wait_exit(5) is None:
                self.proc.kill()
                self.proc.wait()
        self._out.close()

    def output(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode("utf-8", errors="replace")

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()

    # --- the accessibility tree ---
    def node(self, limit=10.0):
        """The program's application node (matched by process id), or None."""
        if self._node is not None:
            return self._node

        def look():
            for a in desktop_apps():
                try:
                    if name(a) == "mirokane" and a.get_process_id() == self.pid:
                        return a
                except Exception:
                    pass
            return None
        self._node = wait_for(look, limit)
        return self._node

    def top_levels(self):
        app = self.node()
        return children(app) if app is not None else []

    def main_window(self, limit=10.0):
        """The main window once it shows."""
        def look():
            for w in self.top_levels():
                if role(w) in ("frame", "filler", "window") and name(w) == APP_TITLE \
                        and showing(w):
                    return w
            return None
        return wait_for(look, limit)

    def control(self, role_name, name_text, within=None, limit=5.0):
        root = within or self.main_window()
        return wait_for(lambda: find(root, role_name, name_text), limit) if root else None

    def button(self, caption, within=None, limit=5.0):
        return self.control("push button", caption, within, limit)

    def headline(self):
        """The first label's text: the running and work times."""
        label = find(self.main_window(), "label", pattern=r"(PC起動から|起動中).*")
        return text_lines(name(label)) if label is not None else ""

    def operable(self, limit=10.0):
        """The main window once its buttons work (the start times are known)."""
        main = self.main_window(limit)
        if main is None:
            return None
        close = self.button("終了", main)
        return main if close is not None and wait_for(lambda: enabled(close), limit) else None

    def alerts(self):
        return [w for w in self.top_levels() if role(w) == "alert" and showing(w)]

    def wait_box(self, limit=10.0, exclude=()):
        """The next message box that shows, as a MessageBox."""
        def look():
            for w in self.alerts():
                if not any(w == e for e in exclude):
                    return w
            return None
        box = wait_for(look, limit)
        return MessageBox(box) if box is not None else None

    def dialog(self, title, limit=10.0):
        return wait_for(lambda: next((w for w in self.top_levels()
                                      if role(w) == "dialog" and name(w) == title and showing(w)),
                                     None), limit)

    # --- the tray icon ---
    def tray_icon_geometry(self, limit=10.0):
        """The absolute geometry of the program's XEmbed icon inside trayer."""
        return wait_for(lambda: find_tray_icon(self.pid), limit)

    def open_tray_menu(self, limit=5.0):
        """Right-clicks the tray icon and returns the popup menu node once it shows."""
        geometry = self.tray_icon_geometry()
        if geometry is None:
            raise AssertionError("the program's tray icon is not in the tray")
        x, y, w, h = geometry
        caught = []

        def on_event(event):
            if event.detail1 == 1 and role(event.source) == "popup menu":
                caught.append(event.source)
        pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")
        try:
            # Away first: a move to where the pointer already is would wait.
            subprocess.run(["xdotool", "mousemove", "1", "400"], check=True)
            subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click",
                            "3"], check=True)
            end = time.monotonic() + limit
            while not caught and time.monotonic() < end:
                pump()
                time.sleep(0.01)
        finally:
            pyatspi.Registry.deregisterEventListener(on_event, "object:state-changed:showing")
        if not caught:
            raise AssertionError("no popup menu showed after a right click on the tray icon")
        return caught[-1]

    def choose(self, *path):
        """Chooses a tray menu item by its captions, submenus first (fire and forget); returns
        once the menus have closed."""
        menu = self.open_tray_menu()
        opened = [menu]
        for i, caption in enumerate(path):
            item = wait_for(lambda: next((c for c in children(menu)
                                          if role(c) == "menu item" and name(c) == caption),
                                         None), 2.0)
            if item is None:
                raise AssertionError("no menu item %r among %r" % (
                    caption, [name(c) for c in children(menu)]))
            if i == len(path) - 1:
                press(item)
                break
            press(item, "ShowMenu")
            menu = wait_for(lambda: next((c for c in children(item)
                                          if role(c) == "popup menu" and showing(c)), None), 2.0)
            if menu is None:
                raise AssertionError("the submenu %r did not open" % caption)
            opened.append(menu)
        close_menus(opened)

    def menu_marks(self, *path):
        """{caption: checked} of a (sub)menu; closes the menu again."""
        menu = self.open_tray_menu()
        try:
            for caption in path:
                item = next(c for c in children(menu) if name(c) == caption)
                press(item, "ShowMenu")
                menu = wait_for(lambda: next((c for c in children(item)
                                              if role(c) == "popup menu" and showing(c)), None),
                                2.0)
            return {name(c): has_state(c, pyatspi.STATE_CHECKED) for c in children(menu)
                    if role(c) == "menu item"}
        finally:
            close_menus([menu], limit=0)


def close_menus(menus, limit=1.0):
    """Waits for the menus to close after a choice; Escape closes what stays open (a next
    right click would only close it)."""
    def open_count():
        return sum(1 for m in menus if showing(m))
    if wait_for(lambda: open_count() == 0, limit):
        return
    for _ in range(len(menus) + 1):
        before = open_count()
        if before == 0:
            return
        key("Escape")
        wait_for(lambda: open_count() < before, 1.0)
    if open_count():
        raise AssertionError("a tray menu stayed open")


class MessageBox:
    def __init__(self, node):
        self.node = node

    @property
    def title(self):
        return name(self.node)

    @property
    def text(self):
        labels = [name(l) for l in find_all(self.node, "label") if name(l)]
        return text_lines("\n".join(labels))

    def buttons(self):
        return [name(b) for b in find_all(self.node, "push button")]

    def answer(self, *captions):
        """Presses the first button with one of these captions and waits for the box to go."""
        for caption in captions:
            b = find(self.node, "push button", caption)
            if b is not None:
                press(b)
                wait_for(lambda: not showing(self.node), 5.0)
                return
        raise AssertionError("no button %r in the box, only %r" % (captions, self.buttons()))


def find_tray_icon(pid=None):
    """(x, y, w, h) of a window of the program's class inside trayer, or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    stack = []  # (indent, is_trayer)
    for line in tree.splitlines():
        m = re.match(r"^(\s+)(0x[0-9a-f]+) (.*?)\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)",
                     line)
        if not m:
            continue
        indent = len(m.group(1))
        while stack and stack[-1][0] >= indent:
            stack.pop()
        info = m.group(3)
        classes = re.findall(r'\("([^"]*)" "([^"]*)"\)', info)
        in_trayer = any(t for _, t in stack)
        is_trayer = any("trayer" in c.lower() for pair in classes for c in pair)
        is_ours = any("mirokane" in c.lower() for pair in classes for c in pair)
        w, h = int(m.group(4)), int(m.group(5))
        if is_ours and in_trayer and w > 1 and h > 1:
            if pid is None or window_pid(m.group(2)) in (None, pid):
                return (int(m.group(6)), int(m.group(7)), w, h)
        stack.append((indent, is_trayer or in_trayer))
    return None


class OtherXDisplay:
    """A second X server for the same user, as a second session or a nested one would be; its
    name is .display inside the with block."""

    def __enter__(self):
        for n in range(200, 260):
            if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
                continue
            self.display = ":%d" % n
            self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1024x768x24",
                                          "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
            if wait_for(lambda: self.proc.poll() is not None or subprocess.run(
                    ["xdpyinfo", "-display", self.display],
                    capture_output=True).returncode == 0, 10, 0.05) and self.proc.poll() is None:
                return self
            self.__exit__()
        raise RuntimeError("no second X display")

    def __exit__(self, *exc):
        self.proc.terminate()
        self.proc.wait(5)


def window_pid(window_id):
    out = subprocess.run(["xprop", "-id", window_id, "_NET_WM_PID"], capture_output=True,
                         text=True).stdout
    m = re.search(r"= (\d+)", out)
    return int(m.group(1)) if m else None


def key(*keys):
    subprocess.run(["xdotool", "key"] + list(keys), check=True)


def focused_node(root):
    return next((a for a in walk(root) if has_state(a, pyatspi.STATE_FOCUSED)), None)


# --- The test case base ------------------------------------------------------------------------

import unittest  # noqa: E402


class ProgramTest(unittest.TestCase):
    """Each test starts from no settings and no autostart entry, with a fresh fake logind
    record; every copy it starts is stopped at its end, and their output is shown on failure."""

    def setUp(self):
        clear_user_state()
        self.logind = FakeLogind()
        self.logind.reset()
        self.apps = []

    def start(self, *args, boot_offset=None, env=None):
        app = App(args, boot_offset=boot_offset, label=self.id().split(".")[-1], env=env)
        self.apps.append(app)
        return app

    def tearDown(self):
        failed = any(err for _, err in getattr(self._outcome, "errors", []) if err) \
            if hasattr(self, "_outcome") else False
        for app in self.apps:
            app.stop()
            text = app.output().strip()
            if text and (failed or os.environ.get("MIROKANE_VERBOSE")):
                log("output of pid %d:\n%s" % (app.pid, text[-3000:]))

    def operable(self, app):
        main = app.operable()
        self.assertIsNotNone(main, "the main window did not become operable; tree:\n%s"
                             % (dump(app.node()) if app.node() else "(not on the bus)"))
        return main


def focus_window_at(top):
    """Gives the X input focus to the top-level window under the node's top-left corner."""
    x, y, _, _ = extents(top)
    subprocess.run(["xdotool", "mousemove", str(x + 2), str(y + 2)], check=True)
    out = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                         text=True, check=True).stdout
    window = re.search(r"WINDOW=(\d+)", out).group(1)
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


# --- The StatusNotifier tray (the "sni" and "wayland" desktops) --------------------------------

SNI_WATCHER = ("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
               "org.kde.StatusNotifierWatcher")


def _session_call(bus_name, path, iface, method, args=None, reply=None):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync(bus_name, path, iface, method, args,
                         GLib.VariantType(reply) if reply else None, Gio.DBusCallFlags.NONE, 5000,
                         None).unpack()


def _get_property(bus_name, path, iface, prop):
    return _session_call(bus_name, path, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", (iface, prop)), "(v)")[0]


def sni_items():
    """The watcher's list: "<bus name><object path>" per registered item."""
    return list(_get_property(*SNI_WATCHER, "RegisteredStatusNotifierItems"))


def bus_pid(bus_name):
    return _session_call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "GetConnectionUnixProcessID", GLib.Variant("(s)", (bus_name,)),
                         "(u)")[0]


class StatusNotifierItem:
    """A registered item, read and driven as a StatusNotifier host does."""

    IFACE = "org.kde.StatusNotifierItem"
    MENU = "com.canonical.dbusmenu"

    def __init__(self, entry):
        i = entry.index("/")
        self.bus_name, self.path = entry[:i], entry[i:]

    @staticmethod
    def of(pid, limit=10.0):
        """The item the process registered, or None."""
        def look():
            for entry in sni_items():
                item = StatusNotifierItem(entry)
                try:
                    if bus_pid(item.bus_name) == pid:
                        return item
                except GLib.Error:
                    pass
            return None
        return wait_for(look, limit, step=0.05)

    def prop(self, name):
        return _get_property(self.bus_name, self.path, self.IFACE, name)

    def tooltip(self):
        """The tip's title and text joined, as a host shows them."""
        _icon, _pixmaps, title, text = self.prop("ToolTip")
        return "\n".join(t for t in (title, text) if t)

    def menu_path(self):
        path = self.prop("Menu")
        return None if path in ("", "/NO_DBUSMENU") else path

    def menu(self):
        """The exported menu as a host draws it: [(label, mark, submenu)], a separator as
        ("-", "", []), hidden items left out. The mark: "☑" a check item checked, "◉"/"○" a
        radio item on/off, "" none (an unchecked check item shows plain)."""
        _revision, root = _session_call(self.bus_name, self.menu_path(), self.MENU, "GetLayout",
                                        GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")

        def convert(node):
            out = []
            for _id, props, kids in node[2]:
                if not props.get("visible", True):
                    continue
                if props.get("type") == "separator":
                    out.append(("-", "", []))
                    continue
                kind, state = props.get("toggle-type", ""), props.get("toggle-state", 0)
                mark = {"checkmark": "☑" if state == 1 else "☐",
                        "radio": "◉" if state == 1 else "○"}.get(kind, "")
                out.append((props.get("label", ""), mark, convert((_id, props, kids))))
            return out
        return convert(root)

    def menu_ids(self):
        """{label: id} of every item, submenus included."""
        _revision, root = _session_call(self.bus_name, self.menu_path(), self.MENU, "GetLayout",
                                        GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        ids = {}

        def walk_ids(node):
            for child in node[2]:
                ids[child[1].get("label", "")] = child[0]
                walk_ids(child)
        walk_ids(root)
        return ids

    def click(self, label):
        """Chooses a menu item as a host does when the user clicks it (fire and forget: the
        choice may end the program)."""
        item = self.menu_ids()[label]
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        msg = Gio.DBusMessage.new_method_call(self.bus_name, self.menu_path(), self.MENU, "Event")
        msg.set_body(GLib.Variant("(isvu)", (item, "clicked", GLib.Variant("i", 0), 0)))
        msg.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
        bus.send_message(msg, Gio.DBusSendMessageFlags.NONE)
        bus.flush_sync(None)

    def activate(self):
        """A left click on the icon."""
        _session_call(self.bus_name, self.path, self.IFACE, "Activate",
                      GLib.Variant("(ii)", (0, 0)))
