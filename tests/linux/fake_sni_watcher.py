#!/usr/bin/python3
"""A stand-in for the StatusNotifier watcher and host of KDE Plasma, Xfce, Cinnamon and GNOME's
AppIndicator extension, on the session bus of a test desktop. It keeps the list of registered
items as a real watcher does (an item leaves the list when its owner leaves the bus) and says
that a host is there; the tests read the items and their menus themselves. Prints "ready" once
it owns its name."""

import sys

from gi.repository import Gio, GLib

NAME = "org.kde.StatusNotifierWatcher"
PATH = "/StatusNotifierWatcher"
XML = """<node><interface name="org.kde.StatusNotifierWatcher">
 <method name="RegisterStatusNotifierItem"><arg name="service" type="s" direction="in"/></method>
 <method name="RegisterStatusNotifierHost"><arg name="service" type="s" direction="in"/></method>
 <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
 <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
 <property name="ProtocolVersion" type="i" access="read"/>
 <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
 <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
 <signal name="StatusNotifierHostRegistered"/>
</interface></node>"""

items = []  # "<bus name><object path>" as a real watcher lists them
watches = {}


def log(*parts):
    print(*parts, flush=True)


def on_call(bus, sender, path, iface, method, args, invocation):
    (service,) = args.unpack()
    log(method, service, "from", sender)
    if method == "RegisterStatusNotifierItem":
        # The argument is a bus name, or an object path on the caller's own connection.
        owner, item_path = (sender, service) if service.startswith("/") else \
            (service, "/StatusNotifierItem")
        entry = owner + item_path
        if entry not in items:
            items.append(entry)
            watches[entry] = Gio.bus_watch_name_on_connection(
                bus, owner, Gio.BusNameWatcherFlags.NONE, None,
                lambda c, n, e=entry: unregister(c, e))
            bus.emit_signal(None, PATH, NAME, "StatusNotifierItemRegistered",
                            GLib.Variant("(s)", (entry,)))
    invocation.return_value(None)


def unregister(bus, entry):
    if entry in items:
        log("gone", entry)
        items.remove(entry)
        Gio.bus_unwatch_name(watches.pop(entry))
        bus.emit_signal(None, PATH, NAME, "StatusNotifierItemUnregistered",
                        GLib.Variant("(s)", (entry,)))


def on_get(bus, sender, path, iface, prop):
    return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
            "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
            "ProtocolVersion": GLib.Variant("i", 0)}[prop]


def on_bus(bus, name):
    bus.register_object(PATH, Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0], on_call, on_get,
                        None)


Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus,
                 lambda *a: log("ready"), lambda *a: (log("name lost"), sys.exit(1)))
GLib.MainLoop().run()
