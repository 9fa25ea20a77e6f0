#!/usr/bin/python3
"""A stand-in for the desktop's notification service (org.freedesktop.Notifications) on the
session bus, for tests: it answers as a real one does and writes every call it gets as one JSON
line to the file named on its command line. Prints "ready" once its name is on the bus."""

import json
import sys

from gi.repository import Gio, GLib

XML = """<node><interface name="org.freedesktop.Notifications">
 <method name="Notify"><arg type="s"/><arg type="u"/><arg type="s"/><arg type="s"/><arg type="s"/>
  <arg type="as"/><arg type="a{sv}"/><arg type="i"/><arg type="u" direction="out"/></method>
 <method name="CloseNotification"><arg type="u"/></method>
 <method name="GetCapabilities"><arg type="as" direction="out"/></method>
 <method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
  <arg type="s" direction="out"/><arg type="s" direction="out"/></method>
 <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
 <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal></interface></node>"""


def hint_value(name, value):
    """A hint as JSON can hold it; the picture as its size and channels only."""
    if name == "image-data":
        width, height, _, alpha, bits, channels, data = value
        return {"width": width, "height": height, "alpha": alpha, "bits": bits,
                "channels": channels, "bytes": len(data)}
    return value


def main():
    record = open(sys.argv[1], "a", buffering=1)
    last = [0]

    def on_call(bus, sender, path, iface, method, args, invocation):
        entry = {"method": method, "sender": sender}
        if method == "Notify":
            app, replaces, icon, summary, body, actions, hints, expire = args.unpack()
            entry.update(app_name=app, replaces_id=replaces, app_icon=icon, summary=summary,
                         body=body, actions=actions, expire_timeout=expire,
                         hints={k: hint_value(k, v) for k, v in hints.items()},
                         hint_types={k: args.get_child_value(6).lookup_value(k, None)
                                     .get_type_string() for k in hints})
            last[0] = replaces or last[0] + 1
            invocation.return_value(GLib.Variant("(u)", (last[0],)))
        elif method == "CloseNotification":
            invocation.return_value(None)
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["body", "icon-static"],)))
        else:
            invocation.return_value(GLib.Variant("(ssss)", ("fake", "Mirokane tests", "1", "1.2")))
        record.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def on_bus(bus, name):
        bus.register_object("/org/freedesktop/Notifications",
                            Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], on_call, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.Notifications",
                     Gio.BusNameOwnerFlags.NONE, on_bus,
                     lambda *a: print("ready", flush=True),
                     lambda *a: print("name lost", flush=True))
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
