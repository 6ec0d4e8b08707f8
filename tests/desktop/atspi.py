"""The accessibility bus a screen reader listens on (AT-SPI), started for one desktop, and
the trainer's windows read through it the way a screen reader reads them.

The bus launcher registers on the desktop's own session bus and starts the accessibility
bus with its registry; this process then talks to it through libatspi (gir1.2-atspi-2.0).
Nothing of the machine's own desktop session is used.
"""

import os
from dataclasses import dataclass

from desktop import Failure, poll, require_tools, start, stop_process

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
# The events a screen reader speaks on: a window coming to the front, the focus moving.
ANNOUNCING = ("window:activate", "object:state-changed:focused")


@dataclass
class Node:
    """One accessible object as AT-SPI reports it."""
    role: str  # AT-SPI's role name: "frame", "text", "password text", "label" ...
    name: str
    description: str
    states: frozenset  # state nicks: "focused", "showing" ...
    labelled_by: tuple  # names of the objects labelling it
    label_for: tuple  # names of the objects it labels
    actions: tuple
    accessible: object  # the Atspi.Accessible, for acting on it

    def describe(self):
        extra = "".join(f", labelled by {n!r}" for n in self.labelled_by)
        extra += "".join(f", label for {n!r}" for n in self.label_for)
        return f"{self.role} {self.name!r}{extra}"


class AccessibilityBus:
    """The AT-SPI bus of a desktop, for the length of a with block."""

    def __init__(self, desktop):
        if not os.access(BUS_LAUNCHER, os.X_OK):
            raise Failure(f"{BUS_LAUNCHER} is missing: scripts/install-deps installs at-spi2-core")
        require_tools("dbus-daemon")
        self.desktop = desktop
        self._launcher = None
        self._log = None
        self.atspi = None
        self.events = []  # (type, detail1, role, name) of every announcing event, in order
        self._listener = None
        self._context = None

    def __enter__(self):
        env = self.desktop.environment()
        self._log = open(os.path.join(env["HOME"], "at-spi-bus-launcher.log"), "w")
        self._launcher = start([BUS_LAUNCHER, "--launch-immediately"], self._log, env=env)
        # libatspi finds the accessibility bus through the session bus (and the display),
        # and reads where they are when it first connects.
        for key in ("DBUS_SESSION_BUS_ADDRESS", "DISPLAY"):
            os.environ[key] = env[key]
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        try:
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Atspi, GLib
        except (ImportError, ValueError) as error:
            raise Failure(f"libatspi's Python bindings are missing ({error}): scripts/install-deps "
                          "installs gir1.2-atspi-2.0 and python3-gi") from None
        self.atspi = Atspi
        self._context = GLib.MainContext.default()
        self._listener = Atspi.EventListener.new(self._record)
        for kind in ANNOUNCING:
            self._listener.register(kind)
        return self

    def __exit__(self, *exc):
        if self._listener is not None:
            for kind in ANNOUNCING:
                self._listener.deregister(kind)
        stop_process(self._launcher)
        if self._log:
            self._log.close()
        return False

    def _record(self, event):
        source = event.source
        self.events.append((event.type, event.detail1, source.get_role_name(), source.get_name()))

    def deliver(self):
        """Hands the events that have come in to the listener (libatspi queues them on the
        main context, which nothing else here runs)."""
        while self._context.iteration(False):
            pass

    def announced(self, since, *wanted):
        """Waits until the events after index since hold each of wanted, (type, detail1,
        role, name), in that order; returns whether they did."""
        def heard():
            self.deliver()
            rest = iter(self.events[since:])
            return all(any(event == w for event in rest) for w in wanted)
        return poll(heard)

    def applications(self):
        desktop = self.atspi.get_desktop(0)
        return [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]

    def application(self, name):
        """The application of that name once it has joined the bus."""
        def find():
            for app in self.applications():
                if app is not None and app.get_name() == name:
                    return app
            return None
        app = poll(find)
        if app is None:
            raise Failure(f"{name} did not appear on the accessibility bus; the applications there are "
                          f"{[a.get_name() for a in self.applications() if a is not None]}")
        return app

    def node(self, accessible):
        Atspi = self.atspi
        labelled_by, label_for = [], []
        for relation in accessible.get_relation_set() or ():
            targets = [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
            kind = relation.get_relation_type()
            if kind == Atspi.RelationType.LABELLED_BY:
                labelled_by += targets
            elif kind == Atspi.RelationType.LABEL_FOR:
                label_for += targets
        action = accessible.get_action_iface()
        actions = () if action is None else tuple(action.get_action_name(i) for i in range(action.get_n_actions()))
        return Node(role=accessible.get_role_name(), name=accessible.get_name(),
                    description=accessible.get_description(),
                    states=frozenset(s.value_nick for s in accessible.get_state_set().get_states()),
                    labelled_by=tuple(labelled_by), label_for=tuple(label_for), actions=actions,
                    accessible=accessible)

    def children(self, accessible):
        # A child may go between the count and the fetch: the tree changes while a step
        # is shown or hidden.
        found = (accessible.get_child_at_index(i) for i in range(accessible.get_child_count()))
        return [self.node(child) for child in found if child is not None]

    def shown_window(self, app, title):
        """The application's window of that title once it is showing; a screen reader
        announces it by that name."""
        def find():
            for window in self.children(app):
                if window.name == title and "showing" in window.states:
                    return window
            return None
        window = poll(find)
        if window is None:
            seen = [(w.role, w.name, sorted(w.states)) for w in self.children(app)]
            raise Failure(f"no window {title!r} showed on the accessibility bus; the application has {seen}")
        return window

    def press(self, node):
        """What a screen reader does for "activate": the object's Press action."""
        if "Press" not in node.actions:
            raise Failure(f"{node.describe()} offers no Press action, only {list(node.actions)}")
        if not node.accessible.get_action_iface().do_action(node.actions.index("Press")):
            raise Failure(f"{node.describe()} refused its Press action")
