"""A small W3C WebDriver client for WebKitWebDriver, standard library only."""
import base64
import json
import os
import socket
import subprocess
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebDriverError(Exception):
    pass


class Driver:
    """Starts WebKitWebDriver and opens one session on our binary."""

    def __init__(self, binary, env, timeout=60):
        self.port = free_port()
        self.base = f"http://127.0.0.1:{self.port}"
        self.proc = subprocess.Popen(["WebKitWebDriver", f"--port={self.port}"], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        while True:
            try:
                self._request("GET", "/status", timeout=2)
                break
            except (urllib.error.URLError, ConnectionError, OSError):
                if time.monotonic() > deadline:
                    self.proc.kill()
                    raise WebDriverError("WebKitWebDriver did not start")
                time.sleep(0.1)
        caps = {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": {"binary": os.path.abspath(binary), "args": ["--automation"]}}}}
        self.session = self._request("POST", "/session", caps, timeout=timeout)["sessionId"]

    def _request(self, method, path, body=None, timeout=60):
        data = json.dumps(body).encode() if body is not None else None
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=timeout) as resp:
                return json.loads(resp.read() or b"null")["value"]
        except urllib.error.HTTPError as e:
            raise WebDriverError(e.read().decode(errors="replace")) from None

    def cmd(self, method, path, body=None, timeout=60):
        return self._request(method, f"/session/{self.session}{path}", body, timeout)

    def execute_async(self, script, *args):
        """Runs an async script; the last argument it gets is the callback."""
        return self.cmd("POST", "/execute/async", {"script": script, "args": list(args)})

    def execute(self, script, *args):
        return self.cmd("POST", "/execute/sync", {"script": script, "args": list(args)})

    def element(self, css):
        found = self.cmd("POST", "/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def click(self, css):
        self.cmd("POST", f"/element/{self.element(css)}/click", {})

    def send_keys(self, css, text):
        self.cmd("POST", f"/element/{self.element(css)}/value", {"text": text})

    def click_at(self, x, y):
        """A left click at a point of the viewport, on whatever is on top there."""
        pointer = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
                   {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]
        self.cmd("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": pointer}]})
        self.cmd("DELETE", "/actions")

    def hover(self, x, y):
        """Moves the pointer to (x, y) in the viewport without pressing."""
        pointer = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"}]
        self.cmd("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": pointer}]})
        self.cmd("DELETE", "/actions")

    def drag(self, x1, y1, x2, y2):
        """Presses the left button at one point of the viewport, moves to another and releases."""
        pointer = [{"type": "pointerMove", "x": x1, "y": y1, "origin": "viewport"},
                   {"type": "pointerDown", "button": 0},
                   {"type": "pointerMove", "x": x2, "y": y2, "origin": "viewport", "duration": 100},
                   {"type": "pointerUp", "button": 0}]
        self.cmd("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": pointer}]})
        self.cmd("DELETE", "/actions")

    def drag_hold(self, x1, y1, x2, y2):
        """Presses the left button at one point, moves to another in steps and keeps the button
        down there, so the page shows the drag under way; release() ends it."""
        steps = [{"type": "pointerMove", "x": int(x1 + (x2 - x1) * i / 4), "y": int(y1 + (y2 - y1) * i / 4),
                  "origin": "viewport", "duration": 50} for i in range(1, 5)]
        pointer = [{"type": "pointerMove", "x": x1, "y": y1, "origin": "viewport"},
                   {"type": "pointerDown", "button": 0}, *steps]
        self.cmd("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": pointer}]})

    def move_held(self, x, y):
        """Moves the pointer to (x, y) with the button drag_hold() pressed still down."""
        pointer = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 100}]
        self.cmd("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": pointer}]})

    def drop(self):
        """Releases the button drag_hold() pressed where the pointer is, ending the drag there."""
        self.cmd("POST", "/actions", {"actions": [
            {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
             "actions": [{"type": "pointerUp", "button": 0}]}]})
        self.cmd("DELETE", "/actions")

    def release(self):
        """Lets go of every button and key still held by earlier actions."""
        self.cmd("DELETE", "/actions")

    def press(self, *keys):
        """Key presses on the focused element through the actions API; all keys go down in
        order and come up in reverse, so a modifier listed first is held for the rest."""
        downs = [{"type": "keyDown", "value": k} for k in keys]
        ups = [{"type": "keyUp", "value": k} for k in reversed(keys)]
        self.cmd("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": downs + ups}]})
        self.cmd("DELETE", "/actions")

    def window_handles(self):
        return self.cmd("GET", "/window/handles")

    def switch_to(self, handle):
        self.cmd("POST", "/window", {"handle": handle})

    def current_handle(self):
        return self.cmd("GET", "/window")

    def url(self):
        return self.cmd("GET", "/url")

    def screenshot(self, path):
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.cmd("GET", "/screenshot")))

    def quit(self):
        try:
            self._request("DELETE", f"/session/{self.session}", timeout=20)
        except Exception:
            pass
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
