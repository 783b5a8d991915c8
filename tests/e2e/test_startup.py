"""End-to-end: the real ostrelan binary under Xvfb, driven by WebKitWebDriver.

Start-up with the splash window, the bridge's permission checks from both windows, the main
window after start-up, a clean exit when the last window closes, and the no-display failure.
"""
import os
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import webdriver  # noqa: E402
import x11  # noqa: E402

BINARY = os.environ["OSTRELAN_BINARY"]
SHOTS = os.environ.get("OSTRELAN_SCREENSHOTS", os.path.join(os.path.dirname(BINARY), "screenshots"))

INVOKE = """
const [cmd, args, done] = arguments;
window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify({cmd, args}))
  .then(v => done({ok: v}), e => done({err: String(e && e.message !== undefined ? e.message : e)}));
"""


def wait_until(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class StartupTest(unittest.TestCase):
    def setUp(self):
        os.makedirs(SHOTS, exist_ok=True)
        self.tmp = tempfile.TemporaryDirectory()
        self.config = os.path.join(self.tmp.name, "config")
        self.status_file = os.path.join(self.tmp.name, "status")
        # The driver starts this wrapper, which runs ostrelan as its child and records its exit status.
        self.wrapper = os.path.join(self.tmp.name, "ostrelan-wrapper")
        with open(self.wrapper, "w") as f:
            f.write(f'#!/bin/sh\n"{BINARY}" "$@"\necho $? > "{self.status_file}"\n')
        os.chmod(self.wrapper, 0o755)
        # A stand-in for the desktop's browser and mail program: GIO finds it through the
        # user's mimeapps.list and launches it like any other application.
        self.opened = os.path.join(self.tmp.name, "opened.txt")
        handler = os.path.join(self.tmp.name, "open-handler")
        with open(handler, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened}"\n')
        os.chmod(handler, 0o755)
        apps = os.path.join(self.tmp.name, "data", "applications")
        os.makedirs(apps)
        with open(os.path.join(apps, "ostrelan-test-opener.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Test opener\n"
                    f"Exec={handler} %u\nMimeType=x-scheme-handler/https;x-scheme-handler/mailto;\n")
        os.makedirs(self.config)
        with open(os.path.join(self.config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/https=ostrelan-test-opener.desktop\n"
                    "x-scheme-handler/mailto=ostrelan-test-opener.desktop\n")
        self.env = dict(os.environ, XDG_CONFIG_HOME=self.config,
                        XDG_DATA_HOME=os.path.join(self.tmp.name, "data"))

    def tearDown(self):
        self.tmp.cleanup()

    def test_splash_then_main_window_permissions_and_clean_exit(self):
        # Hold the database file locked so the interface's settings load (and so the splash) waits
        # until the splash state has been checked.
        db_dir = os.path.join(self.config, "dev.pelloric.ostrelan")
        os.makedirs(db_dir, exist_ok=True)
        lock = sqlite3.connect(os.path.join(db_dir, "ostrelan.db"), isolation_level=None)
        lock.execute("BEGIN EXCLUSIVE")

        driver = webdriver.Driver(self.wrapper, self.env)
        try:
            splash = wait_until(lambda: x11.find(400, 260), 10, "the splash window")
            self.assertEqual(x11.map_state(splash[0]), "IsViewable")
            self.assertTrue(x11.is_undecorated(splash[0]), "splash window has decorations")
            self.assertEqual((splash[4], splash[5]), ((1920 - 400) // 2, (1080 - 260) // 2), "splash not centred")
            # The hidden main window is not on screen (GTK has not even mapped it yet).
            hidden = x11.find(1280, 720)
            self.assertTrue(hidden is None or x11.map_state(hidden[0]) != "IsViewable",
                            "main window shown before start-up finished")

            # The splash page may call host commands only; the main page no window or http command.
            handles = driver.window_handles()
            self.assertEqual(len(handles), 2, "both views should be visible to the driver")
            main_handle = driver.current_handle()
            self.assertIn("index.html", driver.url())
            splash_handle = next(h for h in handles if h != main_handle)
            driver.switch_to(splash_handle)
            self.assertIn("splashscreen.html", driver.url())
            wait_until(lambda: driver.execute(
                "return document.readyState === 'complete' && document.images.length === 1 && "
                "document.images[0].complete && document.images[0].naturalWidth === 800"), 10, "the splash page")
            time.sleep(0.3)  # one more frame painted
            x11.screenshot_root(os.path.join(SHOTS, "01-splash.png"))
            refused = driver.execute_async(INVOKE, "plugin:sql|load", {"db": "sqlite:ostrelan.db"})
            self.assertEqual(refused, {"err": "Command plugin:sql|load not allowed by ACL"})
            missing = driver.execute_async(INVOKE, "make_http_request", {"method": "GET"})
            self.assertEqual(missing["err"], "invalid args `url` for command `make_http_request`: "
                                             "command make_http_request missing required key url")
            driver.switch_to(main_handle)
            for cmd in ("plugin:window|close", "plugin:window|hide", "plugin:http|fetch"):
                self.assertEqual(driver.execute_async(INVOKE, cmd, {}), {"err": f"Command {cmd} not allowed by ACL"})
            self.assertEqual(driver.execute_async(INVOKE, "no_such_command", {}),
                             {"err": "Command no_such_command not found"})
            # A value the bridge cannot carry is rejected at once by the page-side serialisation.
            cyclic = driver.execute_async("""
                const done = arguments[0]; const a = {}; a.self = a;
                try { window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify({cmd: 'x', args: a}));
                      done('sent'); } catch (e) { done('rejected'); }""")
            self.assertEqual(cyclic, "rejected")

            lock.execute("COMMIT")
            lock.close()
            main = wait_until(lambda: (w := x11.find(1280, 720)) and x11.map_state(w[0]) == "IsViewable" and w,
                              20, "the main window to be shown")
            wait_until(lambda: x11.find(400, 260) is None, 10, "the splash window to close")
            self.assertEqual(main[1], "Ostrelan")
            # The installed launcher entry names this class (StartupWMClass) and the icon this id.
            self.assertEqual(x11.wm_class(main[0]), ("dev.pelloric.ostrelan", "dev.pelloric.ostrelan"))
            self.assertEqual((main[4], main[5]), ((1920 - 1280) // 2, (1080 - 720) // 2), "main not centred")
            self.assertEqual(x11.min_size(main[0]), (960, 640))
            self.assertEqual(driver.execute_async("arguments[0](document.visibilityState)"), "visible")
            time.sleep(0.5)  # let the interface paint before the pictures
            x11.screenshot_root(os.path.join(SHOTS, "02-main.png"))

            # A second close_splashscreen answers null and leaves the main window shown.
            self.assertEqual(driver.execute_async(INVOKE, "close_splashscreen", {}), {"ok": None})
            self.assertEqual(x11.map_state(main[0]), "IsViewable")

            # Links: target _blank to https goes to the desktop's opener and the page stays; the
            # opener refuses anything but http, https, mailto and tel.
            driver.execute("""
                const a = document.createElement('a');
                a.id = 'external'; a.href = 'https://example.com/docs?q=1'; a.target = '_blank';
                a.textContent = 'docs'; a.style.position = 'fixed'; a.style.top = '10px'; a.style.left = '10px';
                document.body.appendChild(a); return null;""")
            driver.click("#external")
            wait_until(lambda: os.path.exists(self.opened), 15, "the opener to launch the handler")
            self.assertIn("index.html", driver.url())
            self.assertEqual(driver.execute_async(INVOKE, "plugin:opener|open_url", {"url": "mailto:a@example.com"}),
                             {"ok": None})
            refused = driver.execute_async(INVOKE, "plugin:opener|open_url", {"url": "file:///etc/passwd"})
            self.assertEqual(refused, {"err": "Not allowed to open url file:///etc/passwd"})
            wait_until(lambda: len(open(self.opened).read().splitlines()) == 2, 15, "the mailto launch")
            with open(self.opened) as f:
                self.assertEqual(f.read().splitlines(), ["https://example.com/docs?q=1", "mailto:a@example.com"])

            # Closing the last window ends the program with status 0, even with a request in flight
            # to a server that never answers.
            silent = socket.socket()
            silent.bind(("127.0.0.1", 0))
            silent.listen(8)
            self.addCleanup(silent.close)
            driver.execute("""
                window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify(
                  {cmd: 'make_http_request', args: {method: 'GET', url: arguments[0]}})).catch(() => {});
                return null;""", f"http://127.0.0.1:{silent.getsockname()[1]}/hang")
            time.sleep(0.3)
            driver.execute("setTimeout(() => window.close(), 50); return null;")
            wait_until(lambda: os.path.exists(self.status_file), 20, "the program to exit")
            with open(self.status_file) as f:
                self.assertEqual(f.read().strip(), "0")
        finally:
            driver.quit()

    def test_without_a_display_exits_101_with_one_line(self):
        env = {k: v for k, v in self.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        result = subprocess.run([BINARY], env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 101)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn("cannot open display", lines[0])


if __name__ == "__main__":
    unittest.main(verbosity=2)
