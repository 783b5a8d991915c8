"""End-to-end: the host under hostile input and failure, in the real program.

A page call nested 60,000 deep is refused with an answer and the program carries on. A killed
page process is reported on standard error and the interface comes back in the same window with
its data; a page process that keeps dying ends in a dialog whose Quit ends the program. A second
start hands over to the running copy (under a private D-Bus session bus) and exits 0, and without
a bus the program still runs on its own.
"""
import ctypes
import os
import re
import signal
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error

sys.path.insert(0, os.path.dirname(__file__))
import webdriver  # noqa: E402
import x11  # noqa: E402
from app import BINARY, SHOTS, VERSION, wait_until  # noqa: E402

# Posts a text to the bridge as it is, without the page-side wrapper that would serialise it.
POST_RAW = """
const [text, done] = arguments;
window.webkit.messageHandlers.ostrelan.postMessage(text)
  .then(v => done({ok: v}), e => done({err: String(e && e.message !== undefined ? e.message : e)}));
"""
INVOKE = """
const [cmd, args, done] = arguments;
window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify({cmd, args}))
  .then(v => done({ok: v}), e => done({err: String(e && e.message !== undefined ? e.message : e)}));
"""
DB = "sqlite:ostrelan.db"
PAGE_ENDED = "Ostrelan: the page of window main ended"


class Display:
    """The few Xlib calls a user's window manager would make for us (Xvfb runs none)."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x.XInternAtom.restype = ctypes.c_ulong
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            raise RuntimeError("cannot open the display")

    def close(self):
        self.x.XCloseDisplay(self.display)

    def unmap(self, window_id):
        """Takes a window off the screen behind its program's back, as minimising it would."""
        self.x.XUnmapWindow(self.display, int(window_id, 16))
        self.x.XSync(self.display, 0)

    def press_enter_in(self, window_id):
        self.x.XSetInputFocus(self.display, int(window_id, 16), 2, 0)  # RevertToParent, CurrentTime
        keycode = self.x.XKeysymToKeycode(self.display, 0xFF0D)  # XK_Return
        for pressed in (1, 0):
            self.xtst.XTestFakeKeyEvent(self.display, keycode, pressed, 0)
        self.x.XSync(self.display, 0)

    def ask_to_close(self, window_id):
        """WM_DELETE_WINDOW, what a window manager sends when the user closes a window."""

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                        ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

        event = Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = int(window_id, 16)
        event.xclient.message_type = self.x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = self.x.XInternAtom(self.display, b"WM_DELETE_WINDOW", 0)
        self.x.XSendEvent(self.display, int(window_id, 16), 0, 0, ctypes.byref(event))
        self.x.XSync(self.display, 0)


def program_pid(config):
    """The ostrelan process running with this configuration home, or None."""
    binary = os.path.realpath(BINARY)
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            if os.readlink(f"/proc/{entry}/exe") != binary:
                continue
            with open(f"/proc/{entry}/environ", "rb") as f:
                if f"XDG_CONFIG_HOME={config}".encode() in f.read().split(b"\0"):
                    return int(entry)
        except OSError:
            continue
    return None


def page_processes(pid):
    """The live WebKit page processes the program started."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        comm = stat[stat.index("(") + 1:stat.rindex(")")]  # may hold blanks: split after the last ')'
        state, ppid = stat[stat.rindex(")") + 2:].split()[:2]
        if int(ppid) == pid and comm.startswith("WebKitWebProces") and state != "Z":
            found.append(int(entry))
    return found


def windows_of(pid):
    """The program's top-level windows: (id, title, width, height, x, y)."""
    return [w for w in x11.top_level_windows() if re.search(rf"= {pid}$", x11.prop(w[0], "_NET_WM_PID").strip())]


def main_window_shown(pid):
    return next((w for w in windows_of(pid) if (w[2], w[3]) == (1280, 720) and x11.map_state(w[0]) == "IsViewable"),
                None)


class AttachedDriver(webdriver.Driver):
    """WebKitWebDriver attached to a program that is already running (its inspector server named
    with --target). WebKit ends a session whose page process dies; attached, a new session can
    be opened on the same program and its new page."""

    def __init__(self, inspector_port):
        self.port = webdriver.free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        self.proc = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}", f"--target=127.0.0.1:{inspector_port}"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.session = None
        wait_until(self._answers, 20, "WebKitWebDriver to start")

    def _answers(self):
        try:
            self._request("GET", "/status", timeout=2)
            return True
        except (urllib.error.URLError, ConnectionError, OSError):
            return False

    def open_session(self, timeout=30):
        def attempt():
            if self.session:
                # The driver learns that WebKit ended a session only when the session is next
                # used, and opens no second session while it believes the first is alive.
                try:
                    self.cmd("GET", "/url", timeout=10)
                except (webdriver.WebDriverError, urllib.error.URLError, OSError):
                    pass
            try:
                self.session = self._request("POST", "/session", {"capabilities": {"alwaysMatch": {}}})["sessionId"]
                return True
            except (webdriver.WebDriverError, urllib.error.URLError, OSError):
                return False
        wait_until(attempt, timeout, "a WebDriver session on the running program")

    def quit(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class HardeningTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.config = os.path.join(self.tmp.name, "config")
        os.makedirs(self.config)
        self.stderr_path = os.path.join(self.tmp.name, "stderr.log")
        os.makedirs(SHOTS, exist_ok=True)

    def launch(self, args=(), **env):
        """The program as a child of the test, its standard error kept; killed if still running at
        the end."""
        stderr = open(self.stderr_path, "ab")
        self.addCleanup(stderr.close)
        process = subprocess.Popen([BINARY, *args], env=dict(os.environ, XDG_CONFIG_HOME=self.config, **env),
                                   stdout=subprocess.DEVNULL, stderr=stderr)
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))
        return process

    def launch_driven(self):
        """The program with its automation hook and a WebDriver attached to it, in a session on the
        main page once start-up has finished (the splash gone, the main window shown)."""
        inspector = webdriver.free_port()
        process = self.launch(["--automation"], WEBKIT_INSPECTOR_SERVER=f"127.0.0.1:{inspector}")
        driver = AttachedDriver(inspector)
        self.addCleanup(driver.quit)
        self.reattach(driver)
        wait_until(lambda: main_window_shown(process.pid), 30, "the main window")
        wait_until(lambda: all((w[2], w[3]) != (400, 260) for w in windows_of(process.pid)), 15,
                   "the splash window to close")
        return process, driver

    def close_main_window(self, process):
        """Closes the main window as its user would; the program then ends."""
        display = Display()
        self.addCleanup(display.close)
        display.ask_to_close(wait_until(lambda: main_window_shown(process.pid), 15, "the main window")[0])
        return process.wait(30)

    def reattach(self, driver):
        """A new session, once the main page has its interface mounted again."""
        def interface_mounted():
            try:
                return driver.execute(
                    "const root = document.getElementById('root'); return !!root && root.children.length > 0")
            except (webdriver.WebDriverError, urllib.error.URLError, OSError):
                driver.open_session()
                return False
        driver.open_session()
        wait_until(interface_mounted, 30, "the interface to mount")

    def stderr_lines(self, containing):
        with open(self.stderr_path, errors="replace") as f:
            return [line.rstrip("\n") for line in f if containing in line]

    def kill_page_process(self, pid):
        for page in wait_until(lambda: page_processes(pid), 15, "a page process"):
            os.kill(page, signal.SIGKILL)

    def test_a_call_nested_60000_deep_is_refused_and_the_program_carries_on(self):
        process, driver = self.launch_driven()
        too_deep = {"err": "malformed call: JSON nested deeper than 512 levels"}
        deep = '{"cmd":"plugin:app|version","args":' + "[" * 60000 + "]" * 60000 + "}"
        self.assertEqual(driver.execute_async(POST_RAW, deep), too_deep)
        unclosed = '{"cmd":"plugin:app|version","id":' + "[" * (4 << 20)
        self.assertEqual(driver.execute_async(POST_RAW, unclosed), too_deep)
        # At the limit the call goes through: the envelope, "args" and 510 arrays are 512 levels.
        at_limit = '{"cmd":"plugin:app|version","args":{"x":' + "[" * 510 + "]" * 510 + "}}"
        self.assertEqual(driver.execute_async(POST_RAW, at_limit), {"ok": VERSION})
        self.assertEqual(driver.execute_async(INVOKE, "plugin:app|version", {}), {"ok": VERSION})
        self.assertIsNone(process.poll())
        self.assertEqual(self.close_main_window(process), 0)

    def test_hostile_sql_leaves_the_window_working_and_the_file_loadable(self):
        process, driver = self.launch_driven()
        self.assertEqual(driver.execute_async(INVOKE, "plugin:sql|load", {"db": DB}), {"ok": DB})
        outside = os.path.join(self.tmp.name, "outside.db")

        def sql(command, query):
            return driver.execute_async(INVOKE, f"plugin:sql|{command}", {"db": DB, "query": query, "values": []})

        hostile = [
            "SELECT fts3_tokenizer('evil', x'4141414141414141')",
            "CREATE VIRTUAL TABLE temp.v USING fts3(tokenize=evil)",
            "PRAGMA writable_schema = ON",
            "UPDATE sqlite_master SET sql = 'CREATE TABLE settings(' WHERE name = 'settings'",
            f"ATTACH '{outside}' AS f",
            f"VACUUM INTO '{outside}'",
            "PRAGMA journal_mode = OFF",
            "PRAGMA locking_mode = EXCLUSIVE",
            "CREATE TEMP TABLE projects (uid TEXT, name TEXT)",
            "UPDATE _ostrelan_migrations SET checksum = x'00'",
        ]
        for query in hostile:
            for command in ("execute", "select"):
                answer = sql(command, query)
                self.assertIn("err", answer, f"{command} {query}")
        batch = driver.execute_async(INVOKE, "plugin:sql|batch", {"db": DB, "statements": [
            {"query": "PRAGMA writable_schema = ON", "values": []},
            {"query": "UPDATE sqlite_master SET sql = 'CREATE TABLE settings(' WHERE name = 'settings'", "values": []}]})
        self.assertIn("err", batch)

        # Statements that would run for ever, left running; the window goes on answering.
        endless = "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT count(*) FROM c"
        for _ in range(3):
            driver.execute("window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify({cmd: 'plugin:sql|select',"
                           " args: {db: arguments[0], query: arguments[1], values: []}})).catch(() => {}); return null;",
                           DB, endless)
        inserted = driver.execute_async(INVOKE, "plugin:sql|execute", {
            "db": DB, "query": "INSERT INTO projects (uid, name) VALUES ('after', 'After the attack')", "values": []})
        self.assertEqual(inserted.get("ok", [None])[0], 1, inserted)
        self.assertEqual(driver.execute_async(INVOKE, "plugin:app|version", {}), {"ok": VERSION})
        # Closing the window ends the program at once, the running statements with it.
        self.assertEqual(self.close_main_window(process), 0)
        self.assertFalse(os.path.exists(outside))

        database = os.path.join(self.config, "dev.pelloric.ostrelan", "ostrelan.db")
        with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
            self.assertEqual(db.execute("PRAGMA integrity_check").fetchall(), [("ok",)])
            self.assertEqual(db.execute("SELECT name FROM projects WHERE uid = 'after'").fetchall(),
                             [("After the attack",)])
        # The next start loads the file and shows what was written.
        process, driver = self.launch_driven()
        self.assertEqual(driver.execute_async(INVOKE, "plugin:sql|load", {"db": DB}), {"ok": DB})
        wait_until(lambda: "After the attack" in driver.execute("return document.body.innerText"), 15,
                   "the project on screen")
        x11.screenshot_root(os.path.join(SHOTS, "hardening-after-hostile-sql.png"))
        self.assertEqual(self.close_main_window(process), 0)

    def test_a_killed_page_process_comes_back_with_its_data(self):
        process, driver = self.launch_driven()
        name = "Survives a crash"
        self.assertEqual(driver.execute_async(INVOKE, "plugin:sql|load", {"db": DB}), {"ok": DB})
        inserted = driver.execute_async(INVOKE, "plugin:sql|execute", {
            "db": DB, "query": "INSERT INTO projects (uid, name, description) VALUES ($1, $2, $3)",
            "values": ["crash-1", name, "written before the page process was killed"]})
        self.assertEqual(inserted.get("ok", [None])[0], 1, inserted)  # [rows affected, last insert id]
        # A request of the old page that is still in flight when its page goes.
        silent = socket.create_server(("127.0.0.1", 0))
        self.addCleanup(silent.close)
        silent.settimeout(15)
        hung_url = f"http://127.0.0.1:{silent.getsockname()[1]}/hang"
        driver.execute("window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify({cmd: 'make_http_request',"
                       " args: {method: 'GET', url: arguments[0], requestId: 'old-page'}})).catch(() => {});"
                       "return null;", hung_url)
        connection, _ = silent.accept()
        self.addCleanup(connection.close)
        driver.execute("window.beforeKill = true; return null;")

        self.kill_page_process(process.pid)
        wait_until(lambda: self.stderr_lines(PAGE_ENDED), 15, "the line on standard error")
        self.reattach(driver)
        self.assertIsNone(driver.execute("return window.beforeKill === undefined ? null : 'the old page'"))
        self.assertIn("index.html", driver.url())
        self.assertEqual(self.stderr_lines(PAGE_ENDED),
                         [f"{PAGE_ENDED} (its page process crashed); reloading ostrelan://localhost/index.html"])

        # The new page reads the row the old one wrote, shows it, and so does anyone reading the file.
        rows = driver.execute_async(INVOKE, "plugin:sql|select", {
            "db": DB, "query": "SELECT name FROM projects WHERE uid = $1", "values": ["crash-1"]})
        self.assertEqual(rows, {"ok": [{"name": name}]})
        # Ending the old page's request answers a page that has gone: the answer is dropped, and
        # the program goes on answering the new page.
        self.assertEqual(driver.execute_async(INVOKE, "cancel_http_request", {"requestId": "old-page"}), {"ok": None})
        self.assertEqual(driver.execute_async(INVOKE, "plugin:app|version", {}), {"ok": VERSION})
        wait_until(lambda: name in driver.execute("return document.body.innerText"), 15, "the project on screen")
        # The screen as X has it; a WebDriver screenshot of an attached session can hang in WebKit.
        x11.screenshot_root(os.path.join(SHOTS, "hardening-after-page-crash.png"))
        database = os.path.join(self.config, "dev.pelloric.ostrelan", "ostrelan.db")
        with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
            self.assertEqual(db.execute("SELECT name FROM projects WHERE uid = 'crash-1'").fetchall(), [(name,)])
        self.assertEqual(self.close_main_window(process), 0)

    def test_a_page_process_that_keeps_dying_ends_in_a_dialog_whose_quit_ends_the_program(self):
        process, driver = self.launch_driven()
        for death in (1, 2):
            self.kill_page_process(process.pid)
            wait_until(lambda: len(self.stderr_lines(PAGE_ENDED)) == death, 15, f"the line for death {death}")
            self.reattach(driver)
        self.kill_page_process(process.pid)
        gave_up = f"{PAGE_ENDED} (its page process crashed), 3 times within a minute; not reloading it"
        wait_until(lambda: len(self.stderr_lines(PAGE_ENDED)) == 3, 15, "the line for the third death")
        self.assertEqual(self.stderr_lines(PAGE_ENDED)[-1], gave_up)

        dialog = wait_until(lambda: next((w for w in windows_of(process.pid)
                                          if w[1] == "Ostrelan" and (w[2], w[3]) != (1280, 720)
                                          and x11.map_state(w[0]) == "IsViewable"), None),
                            15, "the dialog saying the page keeps failing")
        time.sleep(0.3)  # painted
        x11.screenshot_root(os.path.join(SHOTS, "hardening-page-keeps-dying-dialog.png"))
        self.assertEqual(page_processes(process.pid), [], "a page process was started again")
        display = Display()
        self.addCleanup(display.close)
        display.press_enter_in(dialog[0])  # Quit is the dialog's default button
        self.assertEqual(process.wait(30), 101)

    def test_a_second_start_presents_the_running_window_and_exits_0(self):
        address_file = os.path.join(self.tmp.name, "bus")
        env = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        env.update(XDG_CONFIG_HOME=self.config, NO_AT_BRIDGE="1")  # no accessibility bus either
        # A private session bus for this test; it ends with the first copy.
        first = subprocess.Popen(
            ["dbus-run-session", "--", "sh", "-c", f'printf %s "$DBUS_SESSION_BUS_ADDRESS" > "{address_file}"; '
                                                   f'exec "{BINARY}" 2>>"{self.stderr_path}"'],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: first.poll() is None and (first.kill(), first.wait()))
        pid = wait_until(lambda: program_pid(self.config), 30, "the first copy")
        main = wait_until(lambda: main_window_shown(pid), 30, "the first copy's main window")
        with open(address_file) as f:
            env["DBUS_SESSION_BUS_ADDRESS"] = f.read()

        display = Display()
        self.addCleanup(display.close)
        display.unmap(main[0])
        wait_until(lambda: x11.map_state(main[0]) != "IsViewable", 10, "the main window to leave the screen")

        second = subprocess.run([BINARY], env=env, capture_output=True, timeout=60)
        self.assertEqual(second.returncode, 0, second.stderr)
        wait_until(lambda: x11.map_state(main[0]) == "IsViewable", 15, "the running main window to be presented")
        self.assertEqual([w[0] for w in x11.top_level_windows() if (w[2], w[3]) == (1280, 720)], [main[0]],
                         "the second start made a window of its own")
        self.assertEqual(program_pid(self.config), pid, "the first copy is no longer running")
        display.ask_to_close(main[0])
        self.assertEqual(first.wait(30), 0)

    def test_without_a_session_bus_the_program_still_runs(self):
        process = self.launch(NO_AT_BRIDGE="1", DBUS_SESSION_BUS_ADDRESS=f"unix:path={self.tmp.name}/no-bus-here")
        wait_until(lambda: main_window_shown(process.pid), 30, "the main window without a bus")
        self.assertEqual(self.close_main_window(process), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
