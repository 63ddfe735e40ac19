"""Drives the real editor the way a user with assistive technology does.

Start the editor on a copy of the bundled keyboard directory inside a
virtual X server, find its widgets by role and name through AT-SPI, act
through their accessible actions or real key events, and wait for what
should follow. A step that fails says what it looked for and prints the
accessibility tree as it was.

Runs inside a private D-Bus session (see run.sh), so the accessibility bus
it starts is its own.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 15.0


class StepFailed(Exception):
    pass


def start_x():
    """A virtual X server of our own; returns its process.

    Its display number is chosen away from the low numbers servers started
    with -displayfd take (two of those starting as one ends can lose their
    socket), and the server is used only once a client reaches it."""
    import socket
    for attempt in range(8):
        number = 300 + (os.getpid() + attempt * 37) % 400
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1280x1024x24", "-noreset", "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.time() + 10
        while time.time() < end and xvfb.poll() is None:
            try:
                with socket.socket(socket.AF_UNIX) as s:
                    s.connect("/tmp/.X11-unix/X%d" % number)
                os.environ["DISPLAY"] = ":%d" % number
                return xvfb
            except OSError:
                time.sleep(0.05)
        xvfb.kill()
        xvfb.wait()
    raise StepFailed("no virtual X server could be started (package xvfb)")


def start_accessibility_bus():
    """The accessibility bus of this D-Bus session, once its launcher
    gives the bus's address (it starts the bus before it answers)."""
    from gi.repository import Gio, GLib
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    for launcher in ("/usr/libexec/at-spi-bus-launcher", "/usr/lib/at-spi2-core/at-spi-bus-launcher"):
        if os.path.exists(launcher):
            proc = subprocess.Popen([launcher, "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            end = time.time() + TIMEOUT
            while time.time() < end and proc.poll() is None:
                try:
                    # Not auto-started: the session would start a launcher of its own.
                    if session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None, None,
                                         Gio.DBusCallFlags.NO_AUTO_START, -1, None).unpack()[0]:
                        return proc
                except GLib.Error:
                    pass  # not on the session bus yet
                time.sleep(0.01)
            proc.kill()
            proc.wait()
            raise StepFailed("the accessibility bus did not answer (%s)" % launcher)
    raise StepFailed("at-spi-bus-launcher is not installed (package at-spi2-core)")


class Editor:
    """The editor running on a copy of the keyboard directory."""

    def __init__(self, morva, data_dir, keyboard="us.kbf", runtime=None):
        self.dir = tempfile.mkdtemp(prefix="morva-e2e-")
        self.keyboards = os.path.join(self.dir, "keyboards")
        shutil.copytree(data_dir, self.keyboards)
        config = os.path.join(self.dir, "config")
        os.makedirs(os.path.join(config, "Brelland"))
        with open(os.path.join(config, "Brelland", "Morva.ini"), "w") as f:
            f.write("[Directories]\n0=%s\n" % self.keyboards)
        # A runtime folder of its own: the editor's endpoint for other
        # programs is made there, away from any other editor running.
        # Or the runtime folder of an editor before it (what it kept there).
        self.runtime = runtime or os.path.join(self.dir, "runtime")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                   XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=self.runtime,
                   LANG="C.UTF-8", LC_ALL="C.UTF-8", QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen([morva, os.path.join(self.keyboards, keyboard), "MV15"], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        import pyatspi  # only once DISPLAY and the bus are there
        self.atspi = pyatspi
        # Every call is answered at once; one that is not is a fault, and
        # waits no longer than a step does. libatspi gives an application
        # that joined the bus less than its start-up time ago that time
        # instead of the call's timeout: the same.
        pyatspi.setTimeout(int(TIMEOUT * 1000), int(TIMEOUT * 1000))
        self.app = self.wait(self._find_app, "the application Morva on the accessibility bus")

    def _find_app(self):
        desktop = self.atspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.process.pid:
                    return app
            except Exception:
                continue
        return None

    # Waiting and finding ------------------------------------------------

    def wait(self, probe, what, timeout=TIMEOUT):
        """Calls probe until it returns something true; fails saying what."""
        end = time.time() + timeout
        while time.time() < end:
            if self.process.poll() is not None and probe != self.exited:
                raise StepFailed("the editor ended (code %s) while waiting for %s\n%s"
                                 % (self.process.returncode, what, self.output()))
            try:
                result = probe()
            except Exception:
                result = None
            if result:
                return result
            time.sleep(0.1)
        raise StepFailed("gave up waiting for %s\n%s" % (what, self.tree()))

    def find(self, role, name, root=None, timeout=TIMEOUT, description=None):
        """The first object of the role ("push button", "menu item") and
        name, and of the description where one is given."""
        def probe():
            return self._search(root or self.app, role, name, description)
        what = "a %s named %r" % (role, name) + (" describing %r" % description if description is not None else "")
        return self.wait(probe, what, timeout)

    def _search(self, node, role, name, description):
        stack = [node]
        while stack:
            acc = stack.pop(0)
            if acc is None:
                continue
            if acc.getRoleName() == role and acc.name == name:
                if description is None or acc.description == description:
                    return acc
            stack.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
        return None

    def tree(self, node=None, depth=0, limit=400):
        """The accessibility tree as text, for a failing step's report."""
        lines = []

        def walk(acc, depth):
            if acc is None or len(lines) >= limit:
                return
            try:
                lines.append("%s%s %r %s" % ("  " * depth, acc.getRoleName(), acc.name,
                                             ("(%s)" % acc.description) if acc.description else ""))
                for i in range(acc.childCount):
                    walk(acc.getChildAtIndex(i), depth + 1)
            except Exception as e:
                lines.append("%s<gone: %s>" % ("  " * depth, e))
        try:
            # Dialogs first: they are what a step waits on most.
            roots = [node] if node else sorted(
                (self.app.getChildAtIndex(i) for i in range(self.app.childCount)),
                key=lambda w: w is None or w.getRoleName() not in ("dialog", "alert"))
            for root in roots:
                walk(root, depth)
        except Exception as e:
            lines.append("<no tree: %s>" % e)
        return "the tree held:\n" + "\n".join(lines)

    CONTROL_ROLES = ("push button", "toggle button", "check box", "radio button", "menu item", "check menu item",
                     "radio menu item", "text", "entry", "combo box", "list", "spin button", "slider", "page tab")

    def unnamed_controls(self):
        """Controls on screen that a screen reader would announce without a name."""
        found = []

        def walk(acc, path):
            if acc is None:
                return
            role = acc.getRoleName()
            here = path + "/" + role
            if role in self.CONTROL_ROLES and acc.getState().contains(self.atspi.STATE_SHOWING) and not acc.name.strip():
                found.append(here)
            for i in range(acc.childCount):
                walk(acc.getChildAtIndex(i), here + ":" + (acc.name or ""))
        walk(self.app, "")
        return found

    def children(self, acc, role):
        return [c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c and c.getRoleName() == role]

    # Acting -------------------------------------------------------------

    def act(self, acc, action=None):
        """Runs the object's accessible action (its first, or the one named)
        and fails unless the editor answers: every action answers at once,
        whatever dialog it opens."""
        actions = acc.queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        index = names.index(action) if action else 0
        if not actions.doAction(index):
            raise StepFailed("%s %r refused its action %s" % (acc.getRoleName(), acc.name, names[index]))

    def act_in_window(self, window, role, name):
        """Runs the action of a control of the window named window, finding
        both again on each try: an object found before another dialog opened
        or closed may have left the bus."""
        def probe():
            w = self.window_named(window, exact=True)
            target = self._search(w, role, name, None) if w is not None else None
            if target is None or not target.getState().contains(self.atspi.STATE_ENABLED):
                return False
            self.act(target)  # a failure is tried again, the objects found anew
            return True
        self.wait(probe, "the %s %r of the window %r to take its action" % (role, name, window))

    def menu(self, *path):
        """Chooses a menu command by its path of names ("View", "Design Mode")."""
        node = self.app
        for name in path:
            node = self.find("menu item", name, root=node)
        self.act(node)

    def is_selected(self, acc):
        return acc.getState().contains(self.atspi.STATE_SELECTED)

    def keys(self, *keys, window=" - Morva$"):
        """Real key events to the editor's window, or to the one whose title
        matches window, as xdotool names them. That window is given the
        focus first, as a window manager gives it back to a window once the
        dialog above it closes (the virtual X server has none)."""
        # --all: xdotool's conditions are alternatives unless told.
        window = subprocess.run(["xdotool", "search", "--sync", "--all", "--pid", str(self.process.pid), "--name", window],
                                capture_output=True, text=True, check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "--delay", "50"] + list(keys), check=True)

    def keys_to_focus(self, *keys):
        """Real key events to whichever window has the focus now (a dialog,
        a capture window), as a user types on."""
        subprocess.run(["xdotool", "key", "--delay", "50"] + list(keys), check=True)

    def focused(self):
        """The object that has the keyboard focus, or None."""
        stack = [self.app]
        while stack:
            acc = stack.pop(0)
            if acc is None:
                continue
            try:
                if acc.getState().contains(self.atspi.STATE_FOCUSED):
                    return acc
                stack.extend(acc.getChildAtIndex(i) for i in range(acc.childCount))
            except Exception:
                continue
        return None

    def status(self):
        """What the status bar says, as assistive technology reads it."""
        return self.find("status bar", "Status bar").description or ""

    def window_named(self, prefix, exact=False):
        """A top-level window (dialog) whose name starts with prefix (or is
        it, when exact), or None."""
        for i in range(self.app.childCount):
            w = self.app.getChildAtIndex(i)
            name = (w.name or "") if w is not None else ""
            if w is not None and (name == prefix if exact else name.startswith(prefix)) \
                    and w.getRoleName() in ("dialog", "frame", "window") \
                    and w.getState().contains(self.atspi.STATE_VISIBLE):
                return w
        return None

    def dialog_gone(self, role, name):
        return self._search(self.app, role, name, None) is None

    # Ending -------------------------------------------------------------

    def exited(self):
        return self.process.poll() is not None

    def output(self):
        if self.process.poll() is None:
            return ""
        return "editor output:\n" + self.process.stdout.read().decode(errors="replace")

    def notify(self, message):
        """Sends a line to the editor's endpoint, as another program of the
        suite does, and returns the editor's answer."""
        import socket
        path = os.path.join(self.runtime, "Morva")
        self.wait(lambda: os.path.exists(path), "the editor to listen at %s" % path)
        with socket.socket(socket.AF_UNIX) as s:
            s.settimeout(TIMEOUT)
            s.connect(path)
            s.sendall(message.encode() + b"\n")
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = s.recv(64)
                if not chunk:
                    break
                answer += chunk
        return answer.decode().strip()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)

    def files(self):
        """Every file of the keyboard directory with its bytes."""
        out = {}
        for name in sorted(os.listdir(self.keyboards)):
            with open(os.path.join(self.keyboards, name), "rb") as f:
                out[name] = f.read()
        return out


def main(scenarios):
    """Runs the scenario named on the command line in a fresh X server."""
    if len(sys.argv) != 2 or sys.argv[1] not in scenarios:
        sys.exit("usage: %s {%s}" % (sys.argv[0], ",".join(scenarios)))
    morva = os.environ["MORVA_BIN"]
    data = os.environ["MORVA_DATA"]
    xvfb = start_x()
    bus = start_accessibility_bus()
    editor = None
    try:
        # A scenario runs on us.kbf unless it names another bundled keyboard.
        scenario = scenarios[sys.argv[1]]
        editor = Editor(morva, data, keyboard=getattr(scenario, "keyboard", "us.kbf"))
        scenario(editor)
        print("PASS", sys.argv[1])
    except StepFailed as e:
        print("FAIL", sys.argv[1] + ":", e)
        sys.exit(1)
    finally:
        if editor:
            editor.close()
        bus.terminate()
        xvfb.terminate()
