#!/usr/bin/python3
"""The window as a screen reader on Linux meets it, through AT-SPI.

Starts an X server, a D-Bus session bus and the program, all of its own, and
reads the program's accessible tree and events with pyatspi, as Orca does: each
control's role, name, text, value and description, and the events that make a
reader speak. Keys go in with xdotool, as a user types them. Every wait is for
an event or a state of the tree, with a time limit.

Usage: atspi_test.py PROGRAM
Exits 77 (skipped) when at-spi2-core, pyatspi or dbus-daemon are missing,
except under CI, where they must be there.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
LIMIT = 30  # seconds for any one thing to happen


def skip(why):
    if os.environ.get("CI"):
        sys.exit(f"FAIL: {why} (CI must run this test: scripts/deps installs what it needs)")
    print(f"SKIP: {why}")
    sys.exit(SKIP)


def fail(why):
    raise AssertionError(why)


try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Gio, GLib
except (ImportError, ValueError) as error:
    skip(f"no AT-SPI for Python ({error}): python3-pyatspi is not installed")
for tool in ("Xvfb", "dbus-daemon", "xdotool"):
    if not shutil.which(tool):
        skip(f"{tool} is not installed")
if not os.path.exists("/usr/share/dbus-1/services/org.a11y.Bus.service"):
    skip("at-spi2-core is not installed")


class Session:
    """An X server and a session bus in a folder of their own, and the program."""

    def __init__(self, program):
        self.folder = tempfile.mkdtemp(prefix="tussle-atspi-")
        self.processes = []
        self.launcher = None
        self.program = os.path.abspath(program)
        self.env = dict(os.environ)
        for name in ("XAUTHORITY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR",
                     "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI", "QT_QPA_PLATFORMTHEME", "WAYLAND_DISPLAY",
                     "QT_ACCESSIBILITY", "NO_AT_BRIDGE"):
            self.env.pop(name, None)
        home = self.path("home")
        runtime = self.path("runtime")
        os.mkdir(home)
        os.mkdir(runtime, 0o700)
        self.env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=runtime,
                        QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    def path(self, name):
        return os.path.join(self.folder, name)

    # Starts COMMAND and reads the first line it writes to a pipe given as fd.
    def started(self, command, log):
        read, write = os.pipe()
        # In a session of its own: nothing that ends the server's process
        # group reaches the test.
        process = subprocess.Popen([part.replace("FD", str(write)) for part in command], pass_fds=[write],
                                   stdout=log, stderr=log, env=self.env, start_new_session=True)
        os.close(write)
        self.processes.append(process)
        line = b""
        deadline = time.monotonic() + LIMIT
        try:
            while not line.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read], [], [], left)[0]:
                    fail(f"{command[0]} was not ready within {LIMIT} s")
                chunk = os.read(read, 256)
                if not chunk:
                    fail(f"{command[0]} ended before it was ready")
                line += chunk
        finally:
            os.close(read)
        return line.decode().strip()

    def start(self):
        log = open(self.path("servers.log"), "wb")
        # -noreset: a server that resets when its last client leaves drops the
        # connections still being set up, the program's among them. Once, on a
        # loaded machine, servers started side by side all gave no number for
        # over 30 s; a fresh server then takes the next free display.
        server = ["Xvfb", "-displayfd", "FD", "-screen", "0", "1280x1024x24", "-dpi", "96", "-nolisten", "tcp",
                  "-noreset"]
        for attempt in (1, 2, 3):
            try:
                display = self.started(server, log)
                break
            except AssertionError as error:
                if attempt == 3:
                    raise
                print(f"{error} (attempt {attempt}), starting another", file=sys.stderr)
                hung = self.processes.pop()
                hung.kill()
                hung.wait()
        self.env["DISPLAY"] = ":" + display
        address = self.started(["dbus-daemon", "--session", "--nofork", "--address=unix:dir=" + self.folder,
                                "--print-address=FD"], log)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ.update(self.env)

    def startprogram(self):
        self.log = open(self.path("program.log"), "wb")
        self.app = subprocess.Popen([self.program], cwd=self.folder, stdout=self.log, stderr=self.log,
                                    env=self.env)
        self.processes.append(self.app)

    # The accessibility bus's launcher, which the session bus started for us.
    def findlauncher(self):
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                              "GetConnectionUnixProcessID", GLib.Variant("(s)", ("org.a11y.Bus",)),
                              GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None)
        self.launcher = reply.unpack()[0]

    def stop(self):
        # The launcher ends its bus and the registry with it.
        if self.launcher:
            try:
                os.kill(self.launcher, signal.SIGTERM)
            except ProcessLookupError:
                pass
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def logtext(self, name):
        try:
            with open(self.path(name), encoding="utf-8", errors="replace") as log:
                return log.read()
        except OSError:
            return ""


def keys(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)


def typetext(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


class Reader:
    """What a screen reader hears: the events, kept as they come, and the tree."""

    def __init__(self):
        import pyatspi

        self.pyatspi = pyatspi
        self.events = []
        self.context = GLib.MainContext.default()
        pyatspi.Registry.registerEventListener(
            self.heard, "focus:", "object:state-changed:focused", "object:state-changed:showing",
            "object:property-change:accessible-value", "object:property-change:accessible-name",
            "object:text-changed", "object:active-descendant-changed", "window:activate", "window:deactivate")
        # Wakes the loop now and then, for conditions of the tree rather than events.
        GLib.timeout_add(50, lambda: True)

    # The event with what its source was when it came: the source may go soon after.
    def heard(self, event):
        try:
            source = event.source
            self.events.append({"type": event.type, "role": source.getRoleName(), "name": source.name or "",
                                "detail1": event.detail1, "source": source})
        except Exception as error:  # a source already gone
            self.events.append({"type": event.type, "role": "", "name": "", "detail1": event.detail1,
                                "source": None, "error": str(error)})

    def mark(self):
        return len(self.events)

    def waitfor(self, condition, what, limit=LIMIT):
        deadline = time.monotonic() + limit
        while True:
            found = condition()
            if found:
                return found
            if time.monotonic() > deadline:
                fail(f"no {what} within {limit} s")
            self.context.iteration(True)

    # The first event since `since` of that type whose source matches.
    def event(self, since, kind, what, role=None, name=None, detail1=None):
        def seen():
            for e in self.events[since:]:
                if not e["type"].startswith(kind):
                    continue
                if role is not None and e["role"] != role:
                    continue
                if name is not None and not (name(e["name"]) if callable(name) else e["name"] == name):
                    continue
                if detail1 is not None and e["detail1"] != detail1:
                    continue
                return e
            return None

        try:
            return self.waitfor(seen, what)
        except AssertionError as error:
            heard = [(e["type"], e["role"], e["name"]) for e in self.events[since:]][-20:]
            fail(f"{error}; heard since: {heard}")

    def application(self):
        def found():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == "tussle":
                    return app
            return None

        return self.waitfor(found, "application \"tussle\" on the accessibility bus")

    # Speech for an object as Orca forms it: name, role, then its value as text.
    @staticmethod
    def speech(obj):
        words = [obj.name, obj.getRoleName()]
        text = textof(obj)
        if text:
            words.append(text)
        return " ".join(words)


def textof(obj):
    try:
        return obj.queryText().getText(0, -1)
    except NotImplementedError:
        return None


def valueof(obj):
    try:
        return obj.queryValue().currentValue
    except NotImplementedError:
        return None


# Not inside tables and lists: their cells and entries are read through them
# (cell(), the lists' values), and walking the grid's and the lists' thousands
# of items call by call took seconds a search, many on a busy machine.
def descendants(obj, role=None):
    out = []
    for child in obj:
        if child is None:
            continue
        kind = child.getRoleName()
        if role is None or kind == role:
            out.append(child)
        if kind not in ("table", "list"):
            out.extend(descendants(child, role))
    return out


def window(app, name, role=None):
    for child in app:
        if child is not None and child.name == name and (role is None or child.getRoleName() == role):
            return child
    return None


def showing(obj, pyatspi):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


# The lists and their entries at the start, read from the tree.
LISTS = {
    "Population 1 Hawks": "50", "Population 1 Doves": "50", "Population 1 Bullies": "0",
    "Population 1 Retaliators": "0", "Population 2 Hawks": "50", "Population 2 Doves": "50",
    "Population 2 Bullies": "0", "Population 2 Retaliators": "0", "Reproduction Threshold": "100",
    "Death Threshold": "-100", "# of Turns": "200", "Mutation %": "0.",
}


def everylistreadsitsvalue(reader, main):
    lists = {combo.name: combo for combo in descendants(main, "combo box")}
    if sorted(lists) != sorted(LISTS):
        fail(f"the lists are {sorted(lists)}")
    for name, entry in LISTS.items():
        combo = lists[name]
        text, value = textof(combo), valueof(combo)
        if text != entry or value != float(entry):
            fail(f"{name} reads text {text!r} and value {value!r}, not {entry!r}")
    return lists


# Tab until `name` has the focus; each Tab waits for the focus to move.
def tabto(reader, name, role):
    for _ in range(25):
        since = reader.mark()
        keys("Tab")
        e = reader.event(since, "object:state-changed:focused", "focus after Tab", detail1=1)
        if e["name"] == name and e["role"] == role:
            return e["source"]
    fail(f"Tab never reached {name}")


def listspeaksitsvalue(reader, main):
    combo = tabto(reader, "Population 1 Hawks", "combo box")
    said = reader.speech(combo)
    if said != "Population 1 Hawks combo box 50":
        fail(f"on Tab the reader says {said!r}")
    since = reader.mark()
    keys("Down")
    reader.event(since, "object:property-change:accessible-value", "value event after Down",
                 name="Population 1 Hawks")
    reader.event(since, "object:text-changed:insert", "text event after Down", name="Population 1 Hawks")
    # Orca speaks a new entry where the focus lands: on an item of the list
    # itself, not of its closed popup, whose hundred entries Orca would walk
    # for seconds at each key.
    first = reader.event(since, "object:state-changed:focused", "focus on the new entry", role="list item",
                         name="51", detail1=1)["source"]
    parent = first.parent
    if (parent.getRoleName(), parent.name) != ("combo box", "Population 1 Hawks"):
        fail(f"the entry 51 lies in {parent.getRoleName()} {parent.name!r}, not in the list")
    said = reader.speech(combo)
    if said != "Population 1 Hawks combo box 51" or valueof(combo) != 51.0:
        fail(f"after Down the reader says {said!r}, value {valueof(combo)!r}")
    # The next entry's item is another one: Orca says nothing when the focus
    # lands on what it takes for the same item.
    since = reader.mark()
    keys("Up")
    reader.event(since, "object:property-change:accessible-value", "value event after Up",
                 name="Population 1 Hawks")
    second = reader.event(since, "object:state-changed:focused", "focus on the entry after Up", role="list item",
                          name="50", detail1=1)["source"]
    if second == first or first.name != "51":
        fail("after Up the focus stays on the item of the entry 51")
    if textof(combo) != "50":
        fail(f"after Up the list reads {textof(combo)!r}")


def summaryvalue(main, caption):
    for label in descendants(main, "label"):
        text = textof(label)
        if label.name == caption and text is not None:
            return text
    fail(f"no value box {caption}")


# Alt+S runs; the reader hears the notification that the run finished, whose
# line it speaks, shows in braille and keeps.
def runisannounced(reader, main):
    since = reader.mark()
    keys("alt+s")
    e = reader.event(since, "object:state-changed:showing", "notification of the run's end",
                     role="notification", detail1=1)
    lines = [label.name for label in descendants(e["source"], "label") if showing(label, reader.pyatspi)]
    expected = "Run finished: 200 turns, {} Hawks, {} Doves".format(summaryvalue(main, "Total Hawks"),
                                                                   summaryvalue(main, "Total Doves"))
    if lines != [expected]:
        fail(f"the run ends with {lines!r}, not {expected!r}")


# With the focus in the grid, scrolled far down, another run shows its first
# turns, where Down then goes.
def gridviewfollowsarun(reader, main):
    grid = tabto(reader, "Results", "table")
    for _ in range(3):
        since = reader.mark()
        keys("Next")
        reader.event(since, "object:state-changed:focused", "cell after Page Down", role="table cell", detail1=1)
    table = grid.queryTable()
    if showing(table.getAccessibleAt(0, 0), reader.pyatspi):
        fail("turn 1 is still in view after three Page Downs")
    since = reader.mark()
    keys("alt+s")
    reader.event(since, "object:state-changed:showing", "notification of the second run", role="notification",
                 detail1=1)
    reader.waitfor(lambda: showing(table.getAccessibleAt(0, 0), reader.pyatspi), "turn 1 in view after the run")
    since = reader.mark()
    keys("Down")
    e = reader.event(since, "object:state-changed:focused", "cell after Down", role="table cell", detail1=1)
    inview = showing(table.getAccessibleAt(0, 0), reader.pyatspi)
    if e["name"] != "1" or not inview:
        fail(f"after Down the cell {e['name']!r} has the focus; turn 1 in view: {inview}")


def cell(grid, row, column):
    return grid.queryTable().getAccessibleAt(row, column).name


def chartsarenamedanddescribed(reader, app, main):
    grid = descendants(main, "table")[0]
    since = reader.mark()
    keys("ctrl+g")
    reader.event(since, "window:activate", "chart window", name="Tussle Game - Chart")
    focus = reader.event(since, "object:state-changed:focused", "focus in the chart window", detail1=1)
    if focus["role"] != "push button":
        fail(f"the chart window opens with the focus on {focus['role']} {focus['name']!r}")
    chart = window(app, "Tussle Game - Chart")
    views = {view.name: view for view in descendants(chart, "chart") if showing(view, reader.pyatspi)}
    if sorted(views) != ["Population size per turn", "Share of each strategy per turn"]:
        fail(f"the chart views shown are {sorted(views)}")
    shares = views["Share of each strategy per turn"].description
    for fact in ("Hawks: {} at turn 1, {} at turn 200".format(cell(grid, 0, 1), cell(grid, 199, 1)),
                 "Doves: {} at turn 1, {} at turn 200".format(cell(grid, 0, 2), cell(grid, 199, 2)),
                 "Game equilibrium: 7/12 Hawks.", "This model's rest point: 3/5 Hawks."):
        if fact not in shares:
            fail(f"the share chart's description {shares!r} lacks {fact!r}")
    sizes = views["Population size per turn"].description
    if "Members of population 1: {} at turn 1, {} at turn 200".format(cell(grid, 0, 9),
                                                                      cell(grid, 199, 9)) not in sizes:
        fail(f"the size chart's description is {sizes!r}")
    # Tab reaches each view, and a reader speaks its name and description;
    # it reaches the text pane too, which reads whole.
    reached = set()
    pane = None
    for _ in range(30):
        since = reader.mark()
        keys("Tab")
        e = reader.event(since, "object:state-changed:focused", "focus after Tab", detail1=1)
        if e["role"] == "chart" and e["source"].description:
            reached.add(e["name"])
        if e["name"] == "What to expect":
            pane = e["source"]
        if (e["role"], e["name"]) == (focus["role"], focus["name"]):
            break
    if reached != set(views):
        fail(f"Tab reached the charts {sorted(reached)}")
    if pane is None:
        fail("Tab never reached the pane \"What to expect\"")
    theory = textof(pane) or ""
    for fact in ("7/12", "3/5", "attract"):
        if fact not in theory:
            fail(f"the pane \"What to expect\" reads {theory!r}, without {fact!r}")
    since = reader.mark()
    keys("Escape")
    reader.event(since, "window:deactivate", "chart window closing", name="Tussle Game - Chart")


def focusmain(reader, app):
    # No window manager gives the keyboard back when a window closes.
    since = reader.mark()
    subprocess.run(["xdotool", "search", "--sync", "--name", "^Tussle Game$", "windowfocus", "--sync"],
                   check=True, stdout=subprocess.DEVNULL)
    main = window(app, "Tussle Game")
    if not main.getState().contains(reader.pyatspi.STATE_ACTIVE):
        reader.event(since, "window:activate", "main window active", name="Tussle Game")


# A failed save's message comes once the file dialog has gone and the window is
# back, so a reader speaks the alert and not only its button.
def failedsaveisspoken(reader, app, session):
    plain = session.path("plain")
    with open(plain, "w") as file:
        file.write("not a folder")
    target = os.path.join(plain, "table.csv")
    since = reader.mark()
    keys("ctrl+s")
    reader.event(since, "object:state-changed:focused", "name field of the dialog", role="text", detail1=1)
    typetext(target)
    since = reader.mark()
    keys("Return")
    alert = reader.event(since, "window:activate", "alert after the failed save", role="alert")
    order = [(e["type"], e["role"], e["name"]) for e in reader.events[since:]]
    back = ("window:activate", "filler", "Tussle Game")
    if back not in order or order.index(back) > order.index(("window:activate", "alert", alert["name"])):
        fail(f"the alert came before the window was back: {order}")
    if any(child is not None and child.getRoleName() == "dialog" for child in app):
        fail("the file dialog was still there with the alert")
    texts = [label.name for label in descendants(alert["source"], "label")]
    said = " ".join(texts)
    if f"The table could not be saved to {target}." not in said or "Not a directory" not in said:
        fail(f"the alert says {texts}")
    keys("Return")
    reader.waitfor(lambda: not any(child is not None and child.getRoleName() == "alert" for child in app),
                   "alert closed by Return")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: atspi_test.py PROGRAM")
    session = Session(sys.argv[1])
    # Stopped from outside (ctest's time limit), it still stops what it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: stopped from outside"))
    try:
        session.start()
        reader = Reader()
        session.findlauncher()
        session.startprogram()
        app = reader.application()
        main = reader.waitfor(lambda: window(app, "Tussle Game"), "window \"Tussle Game\"")
        reader.waitfor(lambda: descendants(main, "combo box") or None, "the window's controls")
        focusmain(reader, app)
        everylistreadsitsvalue(reader, main)
        listspeaksitsvalue(reader, main)
        runisannounced(reader, main)
        gridviewfollowsarun(reader, main)
        chartsarenamedanddescribed(reader, app, main)
        focusmain(reader, app)
        failedsaveisspoken(reader, app, session)
        print("PASS: every list reads its value and speaks its change; a run's end is announced, and the grid "
              "shows its first turns after it; the charts are named and described, the chart window opens on "
              "a button and Tab reaches its text pane; a failed save's alert comes after the dialog has gone")
    except AssertionError as error:
        print(f"FAIL: {error}", file=sys.stderr)
        for name, what in (("program.log", "program output"), ("servers.log", "X server and session bus")):
            log = session.logtext(name)
            if log:
                print(f"--- {what}:\n" + log, file=sys.stderr)
        sys.exit(1)
    finally:
        session.stop()


if __name__ == "__main__":
    main()
