#!/usr/bin/python3
"""A stand-in for systemd-logind on a private bus, for tests. Nothing here touches the machine:
power calls are only recorded. A control interface lets a test steer it and read the record."""

import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

MANAGER = "org.freedesktop.login1.Manager"
SESSION = "org.freedesktop.login1.Session"
PROPERTIES = "org.freedesktop.DBus.Properties"
CONTROL = "org.example.FakeLogind.Control"
ROOT = "/org/freedesktop/login1"
SESSION_TIMESTAMP = 1700000000123456  # 2023-11-14 22:13:20.123456 UTC

calls = []
can = {"CanPowerOff": "yes", "CanReboot": "yes", "CanSuspend": "yes", "CanHibernate": "yes"}
# How a power method answers, by name ("PowerOff", "Session.Terminate", "Gnome.Logout"):
# (error name or "" for success, delay in seconds, or a negative delay: held until released).
replies = {}
held = []


def answer(method, ok, fail):
    """Answers a power call as the test asked: at once, after a delay (a password prompt that
    takes its time), or only when released; with success or with an error reply."""
    error, delay = replies.get(method, ("", 0))

    def reply():
        if error:
            fail(dbus.exceptions.DBusException("refused by the test", name=error))
        else:
            ok()
        return False

    if delay < 0:
        held.append(reply)
    elif delay > 0:
        GLib.timeout_add(int(delay * 1000), reply)
    else:
        reply()


class Session(dbus.service.Object):
    def __init__(self, bus, path, session_id):
        super().__init__(bus, path)
        self.props = {"Id": dbus.String(session_id),
                      "Timestamp": dbus.UInt64(SESSION_TIMESTAMP),
                      "TimestampMonotonic": dbus.UInt64(12345678)}

    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != SESSION or name not in self.props:
            raise dbus.exceptions.DBusException("no such property",
                                                name="org.freedesktop.DBus.Error.UnknownProperty")
        return self.props[name]

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.props if interface == SESSION else {}

    @dbus.service.method(SESSION, async_callbacks=("ok", "fail"))
    def Terminate(self, ok, fail):
        calls.append("Session.Terminate")
        answer("Session.Terminate", ok, fail)


class Manager(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, ROOT)
        self.inhibitors = []

    def _can(self, name):
        calls.append(name)
        return can[name]

    @dbus.service.method(MANAGER, out_signature="s")
    def CanPowerOff(self):
        return self._can("CanPowerOff")

    @dbus.service.method(MANAGER, out_signature="s")
    def CanReboot(self):
        return self._can("CanReboot")

    @dbus.service.method(MANAGER, out_signature="s")
    def CanSuspend(self):
        return self._can("CanSuspend")

    @dbus.service.method(MANAGER, out_signature="s")
    def CanHibernate(self):
        return self._can("CanHibernate")

    @dbus.service.method(MANAGER, in_signature="b", async_callbacks=("ok", "fail"))
    def PowerOff(self, interactive, ok, fail):
        calls.append("PowerOff:%s" % bool(interactive))
        answer("PowerOff", ok, fail)

    @dbus.service.method(MANAGER, in_signature="b", async_callbacks=("ok", "fail"))
    def Reboot(self, interactive, ok, fail):
        calls.append("Reboot:%s" % bool(interactive))
        answer("Reboot", ok, fail)

    @dbus.service.method(MANAGER, in_signature="b", async_callbacks=("ok", "fail"))
    def Suspend(self, interactive, ok, fail):
        calls.append("Suspend:%s" % bool(interactive))
        answer("Suspend", ok, fail)

    @dbus.service.method(MANAGER, in_signature="b", async_callbacks=("ok", "fail"))
    def Hibernate(self, interactive, ok, fail):
        calls.append("Hibernate:%s" % bool(interactive))
        answer("Hibernate", ok, fail)

    @dbus.service.method(MANAGER, in_signature="s", out_signature="o")
    def GetSession(self, session_id):
        calls.append("GetSession:%s" % session_id)
        if session_id != "3":
            raise dbus.exceptions.DBusException("no session",
                                                name="org.freedesktop.login1.NoSuchSession")
        return dbus.ObjectPath(ROOT + "/session/_33")

    @dbus.service.method(MANAGER, in_signature="ssss", out_signature="h")
    def Inhibit(self, what, who, why, mode):
        calls.append("Inhibit:%s:%s:%s" % (what, who, mode))
        read_end, write_end = os.pipe()
        label = "%s:%s" % (what, mode)

        # The lock ends when the holder closes its copies of the write end, like logind's FIFO.
        def on_hangup(fd, condition):
            calls.append("InhibitorReleased:" + label)
            os.close(fd)
            return False

        GLib.io_add_watch(read_end, GLib.IO_HUP | GLib.IO_ERR, on_hangup)
        handle = dbus.types.UnixFd(write_end)
        os.close(write_end)
        return handle

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForSleep(self, start):
        calls.append("PrepareForSleep:%s" % bool(start))

    @dbus.service.signal(MANAGER, signature="b")
    def PrepareForShutdown(self, start):
        calls.append("PrepareForShutdown:%s" % bool(start))


class GnomeSessionManager(dbus.service.Object):
    @dbus.service.method("org.gnome.SessionManager", in_signature="u",
                         async_callbacks=("ok", "fail"))
    def Logout(self, mode, ok, fail):
        calls.append("Gnome.Logout:%d" % mode)
        answer("Gnome.Logout", ok, fail)


class Control(dbus.service.Object):
    def __init__(self, bus, manager):
        super().__init__(bus, "/control")
        self.bus = bus
        self.manager = manager
        self.gnome = None
        self.auto = Session(bus, ROOT + "/session/auto", "3")

    @dbus.service.method(CONTROL, in_signature="b")
    def EmitPrepareForSleep(self, start):
        self.manager.PrepareForSleep(start)

    @dbus.service.method(CONTROL, in_signature="b")
    def EmitPrepareForShutdown(self, start):
        self.manager.PrepareForShutdown(start)

    @dbus.service.method(CONTROL, in_signature="ss")
    def SetCan(self, name, answer):
        can[name] = answer

    @dbus.service.method(CONTROL, in_signature="ssd")
    def SetReply(self, method, error, delay):
        replies[method] = (str(error), float(delay))

    # Sends the answers held back so far.
    @dbus.service.method(CONTROL)
    def ReleaseReplies(self):
        while held:
            held.pop(0)()

    @dbus.service.method(CONTROL, out_signature="as")
    def Calls(self):
        return calls

    @dbus.service.method(CONTROL)
    def Reset(self):
        del calls[:]
        for name in can:
            can[name] = "yes"
        replies.clear()
        del held[:]
        self.gnome = None
        if self.auto is None:
            self.auto = Session(self.bus, ROOT + "/session/auto", "3")

    # As on a system where logind has no "auto" session for the caller.
    @dbus.service.method(CONTROL)
    def DropAutoSession(self):
        if self.auto is not None:
            self.auto.remove_from_connection()
            self.auto = None

    # Plays the GNOME session manager on the same bus, for the log-off path.
    @dbus.service.method(CONTROL)
    def StartGnome(self):
        if self.gnome is None:
            name = dbus.service.BusName("org.gnome.SessionManager", self.bus)
            self.gnome = (name, GnomeSessionManager(self.bus, "/org/gnome/SessionManager"))


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])
    manager = Manager(bus)
    for path, session_id in (("_33", "3"), ("self", "3")):
        Session(bus, ROOT + "/session/" + path, session_id)
    Control(bus, manager)
    # The name comes last: once it is on the bus, everything behind it answers.
    names = [dbus.service.BusName("org.freedesktop.login1", bus),
             dbus.service.BusName("org.example.FakeLogind", bus)]
    sys.stdout.write("ready\n")
    sys.stdout.flush()
    GLib.MainLoop().run()
    del names


if __name__ == "__main__":
    main()
