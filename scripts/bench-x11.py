#!/usr/bin/env python3
"""The X11 side of scripts/bench-idle.sh: it listens on the root window before it acts, so that
what it times is the server's own map and unmap events, not a poll.

  launch REGEX -- COMMAND...   starts COMMAND and waits for a top-level window whose name matches
                               REGEX to be mapped; prints "PID SECONDS WINDOW" (seconds from just
                               before the start to the map event; "-" when none came in 30 s).
  unmap WINDOW -- COMMAND...   runs COMMAND (a click, say) and waits for WINDOW to be unmapped
                               or to ask to be iconified;
                               prints the seconds, or "-".
  tip X Y                      moves the pointer onto X,Y (the tray icon) and waits for an
                               override-redirect window (the tip) to be mapped; prints
                               "WINDOW SECONDS", or "- -".
  viewable WINDOW              exits 0 when WINDOW is mapped and viewable.
  icon                         prints the centre "X Y" of the first tray icon embedded in the
                               tray's panel (a small window inside it), or nothing.
Only the standard library and libX11 through ctypes.
"""
import ctypes
import ctypes.util
import os
import re
import select
import subprocess
import sys
import time

x = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XConnectionNumber.argtypes = [ctypes.c_void_p]
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XInternAtom.restype = ctypes.c_ulong
x.XFree.argtypes = [ctypes.c_void_p]
x.XGetWindowProperty.argtypes = [
    ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long, ctypes.c_int,
    ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
    ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
    ctypes.POINTER(ctypes.c_void_p)]
x.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                           ctypes.c_int, ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("c_class", ctypes.c_int),
                ("bit_gravity", ctypes.c_int), ("win_gravity", ctypes.c_int),
                ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
                ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(XWindowAttributes)]

STRUCTURE_NOTIFY = 1 << 17
SUBSTRUCTURE_NOTIFY = 1 << 19
PROPERTY_CHANGE = 1 << 22
UNMAP_NOTIFY, MAP_NOTIFY, PROPERTY_NOTIFY, CLIENT_MESSAGE = 18, 19, 28, 33
IS_VIEWABLE = 2
ICONIC_STATE = 3


def display():
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit("cannot open the display")
    return d


def events(d, deadline):
    """Yields (type, window, detail) until the deadline (time.monotonic): the detail is
    override_redirect for a map or unmap, (message type, first long) for a client message."""
    event = ctypes.create_string_buffer(192)
    fd = x.XConnectionNumber(d)
    while True:
        while x.XPending(d):
            x.XNextEvent(d, event)
            kind = ctypes.c_int.from_buffer(event, 0).value
            # XMapEvent and XUnmapEvent: event at 32, window at 40, override_redirect/from_configure
            # at 48; XPropertyEvent: window at 32.
            if kind in (MAP_NOTIFY, UNMAP_NOTIFY):
                yield kind, ctypes.c_ulong.from_buffer(event, 40).value, \
                    ctypes.c_int.from_buffer(event, 48).value
            elif kind == PROPERTY_NOTIFY:
                yield kind, ctypes.c_ulong.from_buffer(event, 32).value, 0
            elif kind == CLIENT_MESSAGE:
                # XClientMessageEvent: window at 32, message_type at 40, data.l[0] at 56.
                yield kind, ctypes.c_ulong.from_buffer(event, 32).value, \
                    (ctypes.c_ulong.from_buffer(event, 40).value,
                     ctypes.c_long.from_buffer(event, 56).value)
        left = deadline - time.monotonic()
        if left <= 0:
            return
        select.select([fd], [], [], left)


def window_name(d, window):
    names = []
    for atom, kind in ((b"_NET_WM_NAME", b"UTF8_STRING"), (b"WM_NAME", b"STRING")):
        actual, fmt = ctypes.c_ulong(), ctypes.c_int()
        count, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        if x.XGetWindowProperty(d, window, x.XInternAtom(d, atom, 0), 0, 1024, 0, 0,
                                ctypes.byref(actual), ctypes.byref(fmt), ctypes.byref(count),
                                ctypes.byref(after), ctypes.byref(data)) == 0 and data.value:
            names.append(ctypes.string_at(data.value, count.value).decode("utf-8", "replace"))
            x.XFree(data)
    return names


def launch(pattern, command):
    d = display()
    root = x.XDefaultRootWindow(d)
    x.XSelectInput(d, root, SUBSTRUCTURE_NOTIFY)
    x.XSync(d, 0)
    start = time.monotonic()
    child = subprocess.Popen(command, stdin=subprocess.DEVNULL,
                             stdout=open(os.environ.get("BENCH_OUT", os.devnull), "w"),
                             stderr=subprocess.STDOUT, start_new_session=False)
    wanted = re.compile(pattern)
    mapped = set()
    for kind, window, _ in events(d, start + 30):
        if kind == MAP_NOTIFY:
            mapped.add(window)
            # A window mapped before it is named is watched until its name comes.
            x.XSelectInput(d, window, PROPERTY_CHANGE)
        if window in mapped and any(wanted.search(n) for n in window_name(d, window)):
            print(child.pid, "%.3f" % (time.monotonic() - start), window)
            return
    print(child.pid, "-", "-")


def unmap(window, command):
    """Hidden is the window unmapped, or its request to be iconified (WM_CHANGE_STATE to
    IconicState, sent to the root): with no window manager to act on that request, a window
    minimised under Wine stays mapped, though the program inside it is minimised."""
    d = display()
    x.XSelectInput(d, window, STRUCTURE_NOTIFY)
    x.XSelectInput(d, x.XDefaultRootWindow(d), SUBSTRUCTURE_NOTIFY)
    change_state = x.XInternAtom(d, b"WM_CHANGE_STATE", 0)
    x.XSync(d, 0)
    start = time.monotonic()
    subprocess.run(command, check=False)
    for kind, w, detail in events(d, start + 10):
        if w == window and (kind == UNMAP_NOTIFY or
                            (kind == CLIENT_MESSAGE and detail == (change_state, ICONIC_STATE))):
            print("%.3f" % (time.monotonic() - start))
            return
    print("-")


def tip(px, py):
    d = display()
    root = x.XDefaultRootWindow(d)
    x.XSelectInput(d, root, SUBSTRUCTURE_NOTIFY)
    # From beside the icon onto it, so that the icon sees the pointer enter and move.
    x.XWarpPointer(d, 0, root, 0, 0, 0, 0, px - 30, py + 30)
    x.XSync(d, 0)
    time.sleep(0.05)
    start = time.monotonic()
    for step in (8, 4, 0):
        x.XWarpPointer(d, 0, root, 0, 0, 0, 0, px - step, py)
        x.XFlush(d)
        time.sleep(0.05)
    for kind, window, override in events(d, start + 5):
        if kind == MAP_NOTIFY and override:
            print(window, "%.3f" % (time.monotonic() - start))
            return
    print("-", "-")


def viewable(window):
    d = display()
    attributes = XWindowAttributes()
    ok = x.XGetWindowAttributes(d, window, ctypes.byref(attributes))
    sys.exit(0 if ok and attributes.map_state == IS_VIEWABLE else 1)


def icon():
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True).stdout
    panel = None
    geometry = re.compile(r"(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$")
    for line in tree.splitlines():
        found = geometry.search(line)
        if not found:
            continue
        w, h, ax, ay = map(int, found.groups())
        if '"panel"' in line:
            panel = (ax, ay, w, h)
        elif panel and 8 <= w <= 64 and 8 <= h <= 64 and panel[0] <= ax < panel[0] + panel[2] \
                and panel[1] <= ay < panel[1] + panel[3]:
            print(ax + w // 2, ay + h // 2)
            return


def main(argv):
    if len(argv) >= 4 and argv[1] == "launch" and argv[3] == "--":
        launch(argv[2], argv[4:])
    elif len(argv) >= 4 and argv[1] == "unmap" and argv[3] == "--":
        unmap(int(argv[2], 0), argv[4:])
    elif len(argv) == 4 and argv[1] == "tip":
        tip(int(argv[2]), int(argv[3]))
    elif len(argv) == 3 and argv[1] == "viewable":
        viewable(int(argv[2], 0))
    elif len(argv) == 2 and argv[1] == "icon":
        icon()
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
