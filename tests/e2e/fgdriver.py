"""Drives the real funktiograph program through its accessibility interface.

The program runs on the X server named by DISPLAY (Xvfb in the tests) and registers with the
accessibility bus of the D-Bus session that the tests run in. Everything here talks to it the way
a screen reader does: windows and controls are found by role and accessible name, texts are read
through the Text interface, table cells through the Table interface, buttons and menu items are
worked through their actions. Keys that must reach a key handler go through X with xdotool.
"""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

import pyatspi  # noqa: E402


class DriverError(AssertionError):
    """The program did not show what a step waited for."""


# A dialog appears in the tree within a few hundred milliseconds; the engine's work for the
# small settings these tests use is as quick. The margins cover a loaded machine.
DEFAULT_TIMEOUT = 10.0
POLL = 0.03

# Searching never walks into these: views expose every item as a child, and the menus are many
# nodes that only menu_item() needs.
_OPAQUE_ROLES = {"table", "tree table", "list", "tree", "menu bar"}

_a11y_connection = None


def accessibility_bus_address():
    """Asks the session bus where the accessibility bus is.

    Asking once before the program starts makes the bus exist at once; otherwise Qt finds it
    only seconds later."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                              GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None)
    return reply.unpack()[0]


def _connection():
    global _a11y_connection
    if _a11y_connection is None:
        flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                 | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
        _a11y_connection = Gio.DBusConnection.new_for_address_sync(accessibility_bus_address(), flags, None, None)
    return _a11y_connection


def wait_until(probe, what, timeout=DEFAULT_TIMEOUT):
    """Calls probe until it returns something true and returns that.

    what names the awaited thing in the error; a callable is asked only then, for the state of
    that moment.

    An object of a closing window can vanish between listing and reading ("No such object
    path"); such errors count as "not yet"."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except (GLib.Error, RuntimeError) as error:
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            if callable(what):
                what = what()
            raise DriverError(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(POLL)


def eventually_equal(read, expected, what, timeout=DEFAULT_TIMEOUT):
    """Waits until read() gives expected; the window refreshes after a command has finished."""
    seen = []

    def probe():
        seen[:] = [read()]
        return seen[0] == expected
    try:
        wait_until(probe, what, timeout)
    except DriverError as error:
        got = seen[0] if seen else "<nothing read>"
        raise DriverError(f"{what}:\n  expected {expected!r}\n  got      {got!r}\n({error})") from None


def settings_text(keys):
    """An fgraph.ini holding these keys, in the file's own shape (one unnamed section, CR LF)."""
    return "[]\r\n" + "".join(f"{k}={v}\r\n" for k, v in keys.items())


def role(acc):
    return acc.getRoleName()


def name(acc):
    return acc.name or ""


def children(acc):
    out = []
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            out.append(child)
    return out


def descendants(acc):
    """Every descendant, depth first, without entering views and the menu bar."""
    for child in children(acc):
        yield child
        if role(child) not in _OPAQUE_ROLES:
            yield from descendants(child)


def find_all(root, wanted_role, wanted_name=None):
    """The controls below root with that role (None: any) and name (None: any)."""
    return [a for a in descendants(root)
            if (wanted_role is None or role(a) == wanted_role) and (wanted_name is None or name(a) == wanted_name)]


def controls(root):
    """Every control below root, in one walk: {(role, name): [controls]}."""
    found = {}
    for a in descendants(root):
        found.setdefault((role(a), name(a)), []).append(a)
    return found


def find(root, wanted_role, wanted_name=None, timeout=DEFAULT_TIMEOUT):
    """The one control of that role (None: any) and name below root; waits for it to appear."""
    def probe():
        hits = find_all(root, wanted_role, wanted_name)
        if len(hits) > 1:
            raise DriverError(f"{len(hits)} controls {wanted_role!r} named {wanted_name!r}, expected one")
        return hits[0] if hits else None
    label = f"{wanted_role} {wanted_name!r}" if wanted_name is not None else wanted_role
    return wait_until(probe, f"{label} in {role(root)} {name(root)!r}", timeout)


def text(acc):
    t = acc.queryText()
    return t.getText(0, t.characterCount)


def set_text(acc, value):
    """Replaces the text as an assistive tool does: no key events, no textEdited signal."""
    if not acc.queryEditableText().setTextContents(value):
        raise DriverError(f"{role(acc)} {name(acc)!r} refused the text {value!r}")


def is_checked(acc):
    return acc.getState().contains(pyatspi.STATE_CHECKED)


def is_showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def table_cells(table):
    """The cell texts of a table, row by row."""
    t = table.queryTable()
    return [[name(t.getAccessibleAt(r, c)) for c in range(t.nColumns)] for r in range(t.nRows)]


def table_size(table):
    t = table.queryTable()
    return t.nRows, t.nColumns


def extents(acc):
    """Position and size on the screen: (x, y, width, height)."""
    e = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def action_names(acc):
    a = acc.queryAction()
    return [a.getName(i) for i in range(a.nActions)]


def do_action(acc, action=None):
    """Starts an action without waiting for its answer.

    A menu item whose slot opens a modal dialog answers the D-Bus call only when the dialog has
    closed, so every action is sent flagged NO_REPLY_EXPECTED; the caller polls for the effect."""
    names = action_names(acc)
    if action is None:
        for preferred in ("press", "click", "activate", "toggle"):
            if preferred in [n.lower() for n in names]:
                action = preferred
                break
        else:
            if not names:
                raise DriverError(f"{role(acc)} {name(acc)!r} has no action")
            action = names[0]
    lowered = [n.lower() for n in names]
    if action.lower() not in lowered:
        raise DriverError(f"{role(acc)} {name(acc)!r} has no action {action!r}, only {names}")
    index = lowered.index(action.lower())
    message = Gio.DBusMessage.new_method_call(acc.app.bus_name, acc.path, "org.a11y.atspi.Action", "DoAction")
    message.set_body(GLib.Variant("(i)", (index,)))
    message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    _connection().send_message(message, Gio.DBusSendMessageFlags.NONE)
    _connection().flush_sync(None)


def press(acc):
    do_action(acc)


def message_text(box):
    """The text of a message box: the names of its labels, in order, without empty ones."""
    return "\n".join(name(a) for a in find_all(box, "label") if name(a))


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=DEFAULT_TIMEOUT,
                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)


def screenshot(path):
    """The whole screen as a picture, for a person to look at after a failure."""
    subprocess.run(["import", "-window", "root", path], check=False, timeout=DEFAULT_TIMEOUT,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Picture:
    """Pixels of a picture: width, height and 3 bytes (r, g, b) per pixel, row by row."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    @classmethod
    def filled(cls, width, height, colour):
        return cls(width, height, bytes(colour) * (width * height))

    def __eq__(self, other):
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)

    def differing_pixels(self, other):
        if (self.width, self.height) != (other.width, other.height):
            return max(self.width * self.height, other.width * other.height)
        return sum(1 for i in range(0, len(self.rgb), 3) if self.rgb[i:i + 3] != other.rgb[i:i + 3])

    def __repr__(self):
        return f"<Picture {self.width}x{self.height}>"


def _ppm_picture(raw):
    """A binary PPM (P6, 8 bits per channel) as a Picture."""
    # Header: magic, width, height, maxval, separated by white space, then one byte of it.
    fields = []
    pos = 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while raw[pos:pos + 1] and not raw[pos:pos + 1].isspace():
            pos += 1
        fields.append(raw[start:pos])
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise DriverError(f"unexpected picture header {fields!r}")
    w, h = int(fields[1]), int(fields[2])
    data = raw[pos:pos + 3 * w * h]
    if len(data) != 3 * w * h:
        raise DriverError(f"picture cut short: {len(data)} of {3 * w * h} bytes")
    return Picture(w, h, data)


def screen_pixels(x, y, width, height):
    """The pixels of a rectangle of the screen, as a Picture."""
    raw = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                          "-depth", "8", "ppm:-"],
                         check=True, timeout=DEFAULT_TIMEOUT, stdout=subprocess.PIPE).stdout
    return _ppm_picture(raw)


def picture_pixels(path):
    """The pixels of a picture file (BMP, PNG), as a Picture."""
    raw = subprocess.run(["convert", path, "-depth", "8", "ppm:-"],
                         check=True, timeout=DEFAULT_TIMEOUT, stdout=subprocess.PIPE).stdout
    return _ppm_picture(raw)


def expect_screen(rect, expected, what, timeout=DEFAULT_TIMEOUT):
    """Waits until a rectangle (x, y, width, height) of the screen holds exactly these pixels."""
    seen = []

    def probe():
        seen[:] = [screen_pixels(*rect)]
        return seen[0] == expected
    try:
        wait_until(probe, what, timeout)
    except DriverError as error:
        differing = expected.differing_pixels(seen[0]) if seen else "all"
        raise DriverError(f"{what}: {differing} of {rect[2] * rect[3]} pixels differ ({error})") from None


class Program:
    """One running funktiograph with its own configuration folder.

    settings: the text of an fgraph.ini to put in place before the start (None: no file).
    locale: LC_ALL for the program; it fixes the decimal separator of every number shown."""

    def __init__(self, binary, settings=None, locale="C.UTF-8", artifacts=None, label="funktiograph"):
        self.binary = binary
        self.locale = locale
        self.label = label
        self.artifacts = artifacts
        self.folder = tempfile.mkdtemp(prefix="fg-e2e-")
        self.config_dir = os.path.join(self.folder, "config")
        self.runtime_dir = os.path.join(self.folder, "runtime")
        self.work_dir = os.path.join(self.folder, "work")
        for d in (self.config_dir, self.runtime_dir, self.work_dir):
            os.makedirs(d, mode=0o700)
        if settings is not None:
            with open(self.settings_path, "w", encoding="latin-1", newline="") as f:
                f.write(settings)
        self.process = None
        self.app = None
        self.ended = False
        self._menu_bar = None

    @property
    def settings_path(self):
        return os.path.join(self.config_dir, "fgraph.ini")

    def environment(self):
        env = dict(os.environ)
        for key in ("XDG_CURRENT_DESKTOP", "QT_QPA_PLATFORMTHEME", "QT_ACCESSIBILITY", "QT_STYLE_OVERRIDE",
                    "LANG", "LANGUAGE", "LC_NUMERIC"):
            env.pop(key, None)
        env.update({
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QPA_PLATFORM": "xcb",
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "XDG_CONFIG_HOME": self.config_dir,
            "LC_ALL": self.locale,
        })
        return env

    # -- life cycle ------------------------------------------------------------------------------

    def start(self):
        accessibility_bus_address()
        self.stdout = open(os.path.join(self.folder, "stdout.txt"), "wb")
        self.stderr = open(os.path.join(self.folder, "stderr.txt"), "wb")
        self.process = subprocess.Popen([self.binary], env=self.environment(), cwd=self.work_dir,
                                        stdout=self.stdout, stderr=self.stderr)
        self.app = wait_until(self._find_application, "the program in the accessibility tree")
        return self

    def _find_application(self):
        self.check_running()
        desktop = pyatspi.Registry.getDesktop(0)
        for app in children(desktop):
            try:
                if app.get_process_id() == self.process.pid and app.childCount > 0:
                    return app
            except GLib.Error:
                continue
        return None

    def check_running(self):
        if self.process.poll() is not None:
            raise DriverError(f"the program ended with code {self.process.returncode}; "
                              f"stderr: {self.stderr_text()!r}")

    def stderr_text(self):
        try:
            self.stderr.flush()
            with open(os.path.join(self.folder, "stderr.txt"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except (OSError, AttributeError):
            return ""

    def stop(self, failed=False):
        """Ends the program (it asks nothing when closed) and removes its folder.

        After a failure the screen is saved first and the folder is kept, for a look."""
        if failed and self.artifacts:
            os.makedirs(self.artifacts, exist_ok=True)
            screenshot(os.path.join(self.artifacts, f"{self.label}.png"))
        if self.process is not None and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=5)
        for f in (getattr(self, "stdout", None), getattr(self, "stderr", None)):
            if f is not None:
                f.close()
        if failed and self.artifacts:
            kept = os.path.join(self.artifacts, self.label)
            shutil.rmtree(kept, ignore_errors=True)
            shutil.copytree(self.folder, kept, ignore=shutil.ignore_patterns("runtime"))
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self.start()

    def wait_exit(self, timeout=DEFAULT_TIMEOUT):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise DriverError(f"the program still runs after {timeout:g} s") from None
        self.ended = True
        return code

    def __exit__(self, kind, value, trace):
        if kind is None and not self.ended:
            # A test that got all it wanted still fails when the program died or hangs at its end.
            try:
                self.check_running()
                self.main_window()
            except BaseException:
                self.stop(failed=True)
                raise
        self.stop(failed=kind is not None)
        return False

    # -- windows ---------------------------------------------------------------------------------

    def windows(self, wanted_role=None):
        self.check_running()
        return [w for w in children(self.app) if wanted_role is None or role(w) == wanted_role]

    def window(self, wanted_role, wanted_name=None, prefix=None, timeout=DEFAULT_TIMEOUT):
        """Waits for a top-level window of that role, by exact name or by the start of it."""
        def probe():
            for w in self.windows(wanted_role):
                n = name(w)
                if not is_showing(w):
                    continue
                if (wanted_name is None or n == wanted_name) and (prefix is None or n.startswith(prefix)):
                    return w
            return None
        what = f"{wanted_role} {wanted_name if wanted_name is not None else (prefix or '')!r}"
        return wait_until(probe, lambda: f"{what}; windows now: {self.window_list()}", timeout)

    def window_gone(self, acc, timeout=DEFAULT_TIMEOUT):
        """Waits until a top-level window has left the tree (or no longer shows)."""
        def probe():
            for w in self.windows():
                try:
                    if w.path == acc.path and is_showing(w):
                        return False
                except GLib.Error:
                    continue
            return True
        wait_until(probe, f"{role(acc)} {name(acc)!r} to close", timeout)

    def window_list(self):
        try:
            return [(role(w), name(w)) for w in children(self.app)]
        except (GLib.Error, RuntimeError) as error:
            return f"<unreadable: {error}>"

    def main_window(self):
        return self.window("frame", prefix="Funktiograph von: f(x)=")

    def message_box(self, prefix=None, timeout=DEFAULT_TIMEOUT):
        """Waits for a message box (an alert, or a dialog with a text) whose text starts so."""
        def probe():
            for w in self.windows():
                kind = role(w)
                if not is_showing(w):
                    continue
                if kind == "alert" or (kind == "dialog" and prefix is not None):
                    if prefix is None or message_text(w).startswith(prefix):
                        return w
            return None
        return wait_until(probe, lambda: f"a message box starting {prefix!r}; windows now: {self.window_list()}",
                          timeout)

    def menu_item(self, *path):
        """The item at the end of a menu path, e.g. menu_item("Formel", "Optionen")."""
        if self._menu_bar is None:
            self._menu_bar = find(self.main_window(), "menu bar")
        node = self._menu_bar
        for step in path:
            def probe(node=node, step=step):
                for item in find_all(node, "menu item", step):
                    return item
                return None
            node = wait_until(probe, f"menu item {step!r} of {' > '.join(path)}")
        return node

    def choose(self, *path):
        """Chooses a menu command; it may open a modal dialog, so nothing waits for it."""
        do_action(self.menu_item(*path))

    # -- keys ------------------------------------------------------------------------------------

    def x_window(self, title):
        """The X window id of one of the program's windows, found by its exact title."""
        def probe():
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                    "--name", f"^{_regex_escape(title)}$"],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=DEFAULT_TIMEOUT)
            ids = found.stdout.split()
            return ids[-1].decode() if ids else None
        return wait_until(probe, f"the X window {title!r}")

    def focus_window(self, title):
        """Gives an X window the keyboard focus; without a window manager nobody else does."""
        wid = self.x_window(title)
        xdotool("windowfocus", "--sync", wid)
        return wid

    def type_keys(self, window_title, keys):
        """Types ASCII text into the focused control of a window, through the X server."""
        self.focus_window(window_title)
        xdotool("type", "--delay", "20", "--", keys)

    def press_keys(self, window_title, *keys):
        self.focus_window(window_title)
        xdotool("key", "--delay", "20", "--", *keys)


def _regex_escape(s):
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in s)
