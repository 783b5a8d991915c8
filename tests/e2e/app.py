"""The real ostrelan binary under WebKitWebDriver, with its own configuration directory.

Start-up waits until the main window is shown and the interface is on screen. The program's
standard error (where page console lines go in automation mode) is kept, so a test can fail on
any console error or warning from the interface.
"""
import json
import os
import re
import subprocess
import tempfile
import time

import webdriver
import x11

# The one place the version is written.
with open(os.path.join(os.path.dirname(__file__), "..", "..", "ui", "package.json"), encoding="utf-8") as _package:
    VERSION = json.load(_package)["version"]
BINARY = os.environ["OSTRELAN_BINARY"]
SHOTS = os.environ.get("OSTRELAN_SCREENSHOTS", os.path.join(os.path.dirname(BINARY), "screenshots"))

ENTER = "\ue007"
ESCAPE = "\ue00c"
CONTROL = "\ue009"

# Console lines WebKit writes for the page: "CONSOLE ERROR <message>" for console calls and
# "<url>:<line>:<column>: CONSOLE JS ERROR <message>" for uncaught errors (the source word
# names where the message came from: JS, NETWORK, CSS and so on).
CONSOLE_PROBLEM = re.compile(r"CONSOLE (?:[A-Z]+ )?(?:ERROR|WARN|WARNING) (.*)$")


def wait_until(predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.05)


class App:
    def __init__(self, workdir=None, env=None):
        self._own_dir = None
        if workdir is None:
            self._own_dir = tempfile.TemporaryDirectory()
            workdir = self._own_dir.name
        self.workdir = workdir
        self.config = os.path.join(workdir, "config")
        os.makedirs(self.config, exist_ok=True)
        self.stderr_path = os.path.join(workdir, "stderr.log")
        # Runs in the same folder share the log; this one's lines start where it stands now.
        self.stderr_start = os.path.getsize(self.stderr_path) if os.path.exists(self.stderr_path) else 0
        self.env = dict(os.environ, XDG_CONFIG_HOME=self.config, **(env or {}))
        self.wrapper = os.path.join(workdir, "ostrelan-wrapper")
        with open(self.wrapper, "w") as f:
            f.write(f'#!/bin/sh\nexec "{BINARY}" "$@" 2>>"{self.stderr_path}"\n')
        os.chmod(self.wrapper, 0o755)
        self.driver = None
        os.makedirs(SHOTS, exist_ok=True)

    @property
    def database(self):
        return os.path.join(self.config, "dev.pelloric.ostrelan", "ostrelan.db")

    def start(self, ready_css='input[aria-label="Search project"]'):
        """Starts the program and waits for the main window and the home screen."""
        self.driver = webdriver.Driver(self.wrapper, self.env)
        wait_until(lambda: (w := x11.find(1280, 720)) and x11.map_state(w[0]) == "IsViewable", 30,
                   "the main window to be shown")
        self.wait(ready_css)
        # Let the fonts, scaled pictures and the first paint settle.
        self.driver.execute_async("requestAnimationFrame(() => requestAnimationFrame(() => arguments[0]()))")
        return self

    def quit(self):
        if self.driver:
            self.driver.quit()
            self.driver = None

    def close(self):
        self.quit()
        if self._own_dir:
            self._own_dir.cleanup()

    # Page access -------------------------------------------------------------------------------

    def js(self, script, *args):
        return self.driver.execute(script, *args)

    def exists(self, css):
        try:
            return self.js("return document.querySelector(arguments[0]) !== null", css)
        except webdriver.WebDriverError as error:
            # A script that meets the page being replaced (just after a reload) ends with it: the
            # new page's element is not there yet.
            if "unload" in str(error):
                return False
            raise

    def wait(self, css, timeout=15):
        return wait_until(lambda: self.exists(css), timeout, css)

    def wait_gone(self, css, timeout=15):
        return wait_until(lambda: not self.exists(css), timeout, f"{css} to go")

    def wait_js(self, script, timeout=15, what=None, *args):
        return wait_until(lambda: self.js(script, *args), timeout, what or script)

    def click(self, css):
        self.driver.click(css)

    def click_at(self, x, y):
        self.driver.click_at(x, y)

    def hover(self, x, y):
        self.driver.hover(x, y)

    def drag(self, x1, y1, x2, y2):
        self.driver.drag(x1, y1, x2, y2)

    def drag_hold(self, x1, y1, x2, y2):
        """Starts a pointer drag and holds it at (x2, y2) until release()."""
        self.driver.drag_hold(x1, y1, x2, y2)

    def move_held(self, x, y):
        """Moves a drag started by drag_hold() on to (x, y), still held."""
        self.driver.move_held(x, y)

    def drop(self):
        """Ends a drag started by drag_hold() where the pointer is."""
        self.driver.drop()

    def release(self):
        self.driver.release()

    def rect(self, css):
        """The element's box in the viewport: [left, top, right, bottom], or None."""
        return self.js("""const e = document.querySelector(arguments[0]); if (!e) return null;
                          const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]""", css)

    def type(self, css, text):
        self.driver.send_keys(css, text)

    def text(self, css):
        return self.js("const e = document.querySelector(arguments[0]); return e ? e.textContent : null", css)

    def texts(self, css):
        return self.js("return [...document.querySelectorAll(arguments[0])].map(e => e.textContent)", css)

    def keys(self, *keys):
        """Presses keys on whatever has the focus (modifiers held until the end)."""
        self.driver.press(*keys)

    def root_classes(self):
        return self.js("return [...document.documentElement.classList]")

    def shot(self, name):
        """Saves the main window as build/screenshots/<name>.png once the page has painted and
        hover colours have eased. The picture comes from the X server: the web view's own
        snapshot can stall for good when the machine is busy."""
        self.driver.execute_async("requestAnimationFrame(() => requestAnimationFrame(() => arguments[0]()))")
        time.sleep(0.3)
        window = x11.find(1280, 720)
        subprocess.run(["import", "-window", window[0], os.path.join(SHOTS, f"{name}.png")], check=True,
                       capture_output=True, timeout=30)

    def console_problems(self):
        if not os.path.exists(self.stderr_path):
            return []
        with open(self.stderr_path, "rb") as f:
            f.seek(self.stderr_start)
            lines = f.read().decode(errors="replace").splitlines()
        return [line.rstrip() for line in lines if CONSOLE_PROBLEM.search(line)]

    def console_problem_messages(self):
        """The messages alone of the console errors and warnings this run's page has written so far."""
        return [CONSOLE_PROBLEM.search(line).group(1) for line in self.console_problems()]
