"""End-to-end: sending with variables, and where secret values are kept.

A project gets a base `host` (one loopback echo server) and two environments, each with a secret
`token`; "Beta" also points `host` at a second server. A request to `{{host}}/who?t={{token}}`
goes to the server and with the token of the environment chosen in the picker. A name no scope
defines is asked about before anything is sent. After a restart the choice is kept and the secret
values are there again, while the database file never holds them. Run twice: against a real
Secret Service (gnome-keyring on a private session bus, unlocked), and with no session bus at all,
where the values go to the 0600 file beside the database.
"""
import json
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
import uuid

sys.path.insert(0, os.path.dirname(__file__))
from app import CONTROL, ESCAPE, wait_until  # noqa: E402
from test_requests import start_echo_server  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, URL_FIELD, WorkspaceTestCase, choose, click_button, create_project, open_new_request_dialog,
    open_project, select_request, set_url, shot, submit_new_request, wait_sent, wait_toast)

PICKER = 'button[aria-label="Environment"]'
NEW_NAME = 'input[aria-label="New environment name"]'
SELECTED = f'{DIALOG} nav button[aria-current="true"]'
PROMPT = '[role="dialog"]'
URL = "{{host}}/who?t={{token}}"


class Keyring:
    """A Secret Service of the test's own: a private session bus with gnome-keyring on it, unlocked
    with a throwaway password, its home in a temporary directory; ended with the test."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="ostrelan-e2e-keyring-")
        self.env = {k: v for k, v in os.environ.items() if k != "DBUS_SESSION_BUS_ADDRESS"}
        for name in ("home", "run", "data", "config", "cache"):
            os.mkdir(os.path.join(self.root, name), 0o700)
        self.env.update(HOME=f"{self.root}/home", XDG_RUNTIME_DIR=f"{self.root}/run",
                        XDG_DATA_HOME=f"{self.root}/data", XDG_CONFIG_HOME=f"{self.root}/config",
                        XDG_CACHE_HOME=f"{self.root}/cache")
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=self.env)
        self.address = self.bus.stdout.readline().decode().strip()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"], input=b"test",
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=self.env, timeout=30, check=True)

    def lookup(self, **attributes):
        """The value stored under the attributes, or None."""
        args = [part for pair in attributes.items() for part in pair]
        result = subprocess.run(["secret-tool", "lookup", *args], capture_output=True, env=self.env, timeout=30)
        return result.stdout.decode() if result.returncode == 0 else None

    def close(self):
        for pid in self.daemons():
            os.kill(pid, signal.SIGTERM)
        self.bus.terminate()
        self.bus.wait(10)
        shutil.rmtree(self.root, ignore_errors=True)

    def daemons(self):
        """gnome-keyring-daemon processes of this keyring: those whose runtime directory is ours."""
        found = []
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open(f"/proc/{entry}/comm") as f:
                    if f.read().strip() != "gnome-keyring-d":
                        continue
                with open(f"/proc/{entry}/environ", "rb") as f:
                    if f"XDG_RUNTIME_DIR={self.root}/run".encode() in f.read().split(b"\0"):
                        found.append(int(entry))
            except OSError:
                continue
        return found


class VariablesTest(WorkspaceTestCase):
    def setUp(self):
        super().setUp()
        self.alpha_url, self.alpha, close_alpha = start_echo_server()
        self.addCleanup(close_alpha)
        self.beta_url, self.beta, close_beta = start_echo_server()
        self.addCleanup(close_beta)
        # Values no other text of the run could contain, so finding them in a file means a leak.
        self.secret_alpha = f"alpha-secret-{uuid.uuid4().hex}"
        self.secret_beta = f"beta-secret-{uuid.uuid4().hex}"

    # Steps ---------------------------------------------------------------------------------------

    def start_with(self, env):
        from app import App
        app = App(self.tmp.name, env=env)
        self.addCleanup(app.quit)
        return app.start()

    def choose(self, app, label):
        choose(app, "Environment", label)

    def add_row(self, app, key, value, secret=False):
        """Types a key into the table's empty last row; a secret is marked so before its value is typed."""
        n = app.js("return document.querySelectorAll(arguments[0] + ' tbody tr').length", DIALOG)
        app.type(f'{DIALOG} input[aria-label="New key"]', key)
        if secret:
            app.click(f'{DIALOG} input[aria-label="Secret row {n}"]')
        app.type(f'{DIALOG} input[aria-label="Value {n}"]', value)

    def create_environment(self, app, name):
        click_button(app, "New environment", DIALOG)
        app.wait(NEW_NAME)
        app.type(NEW_NAME, name + "\ue007")
        app.wait_js("const e = document.querySelector(arguments[0]); return e && e.textContent === arguments[1]", 10,
                    f"{name} selected", SELECTED, name)

    def send(self, app, server):
        before = len(server)
        click_button(app, "Send")
        wait_sent(app)
        wait_until(lambda: len(server) > before, 10, "the request at the server")
        return server[-1]

    def database_bytes(self, app):
        data = b""
        for suffix in ("", "-wal"):
            if os.path.exists(app.database + suffix):
                with open(app.database + suffix, "rb") as f:
                    data += f.read()
        return data

    def ids(self, app):
        with sqlite3.connect(app.database) as db:
            project = db.execute("SELECT uid FROM projects").fetchone()[0]
            environments = dict(db.execute("SELECT name, id FROM environments").fetchall())
        return project, environments

    # The run -------------------------------------------------------------------------------------

    def run_scenario(self, env, theme_after_restart):
        app = self.start_with(env)
        create_project(app, "Vars")
        self.choose(app, "Manage environments…")
        app.wait(DIALOG)
        self.add_row(app, "host", self.alpha_url)
        self.create_environment(app, "Alpha")
        self.add_row(app, "token", self.secret_alpha, secret=True)
        self.create_environment(app, "Beta")
        self.add_row(app, "host", self.beta_url)
        self.add_row(app, "token", self.secret_beta, secret=True)
        self.assertEqual(app.js("return document.querySelector(arguments[0]).type", f'{DIALOG} input[aria-label="Value 2"]'),
                         "password", "a secret's value is masked")
        app.keys(ESCAPE)
        app.wait_gone(DIALOG)

        self.choose(app, "Alpha")
        open_new_request_dialog(app)
        submit_new_request(app, "Who", "GET")
        set_url(app, URL)
        got = self.send(app, self.alpha)
        self.assertEqual((got["path"], got["query"]), ("/who", f"t={self.secret_alpha}"))
        self.assertEqual(app.js("return document.querySelector(arguments[0]).value", URL_FIELD), URL)

        # Another environment, another server and token, from the same request.
        self.choose(app, "Beta")
        got = self.send(app, self.beta)
        self.assertEqual((got["path"], got["query"]), ("/who", f"t={self.secret_beta}"))
        app.keys(CONTROL, "s")
        wait_toast(app, "Request saved")

        # An unknown name: asked about; Cancel sends nothing, Send anyway sends it as typed.
        set_url(app, "{{host}}/{{nope}}")
        before = len(self.beta)
        click_button(app, "Send")
        app.wait(PROMPT)
        self.assertEqual(app.text('[data-testid="unresolved-variables"]'), "1 unresolved variable: nope")
        click_button(app, "Cancel", PROMPT)
        app.wait_gone(PROMPT)
        time.sleep(0.3)
        self.assertEqual(len(self.beta), before, "Cancel sent the request")
        click_button(app, "Send")
        app.wait(PROMPT)
        click_button(app, "Send anyway", PROMPT)
        wait_sent(app)
        wait_until(lambda: len(self.beta) > before, 10, "the request sent anyway")
        self.assertEqual(self.beta[-1]["path"], "/%7B%7Bnope%7D%7D")
        self.finish(app)

        data = self.database_bytes(app)
        self.assertIn(b"token", data)
        self.assertNotIn(self.secret_alpha.encode(), data)
        self.assertNotIn(self.secret_beta.encode(), data)
        project, environments = self.ids(app)

        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = $1 WHERE key = 'theme'", (theme_after_restart,))
        again = self.start_with(env)
        open_project(again, "Vars")
        again.wait_js("return document.querySelector(arguments[0]).textContent === 'Beta'", 10, "the kept choice", PICKER)
        select_request(again, "Who")
        self.assertEqual(again.js("return document.querySelector(arguments[0]).value", URL_FIELD), URL)
        got = self.send(again, self.beta)
        self.assertEqual(got["query"], f"t={self.secret_beta}", "the secret is back after a restart")

        # The question and the URL with its names coloured, in this run's theme.
        set_url(again, "{{host}}/{{nope}}")
        click_button(again, "Send")
        again.wait(PROMPT)
        shot(again, f"variables-unresolved-{theme_after_restart}")
        click_button(again, "Cancel", PROMPT)
        again.wait_gone(PROMPT)
        self.finish(again)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")
        return project, environments

    # Tests ---------------------------------------------------------------------------------------

    def test_with_a_secret_service(self):
        keyring = Keyring()
        self.addCleanup(keyring.close)
        project, environments = self.run_scenario(
            {"DBUS_SESSION_BUS_ADDRESS": keyring.address, "NO_AT_BRIDGE": "1"}, "dark")
        self.assertEqual(keyring.lookup(project=project, environment=environments["Alpha"], name="token"),
                         self.secret_alpha)
        self.assertEqual(keyring.lookup(project=project, environment=environments["Beta"], name="token"),
                         self.secret_beta)
        secrets_file = os.path.join(self.tmp.name, "config", "dev.pelloric.ostrelan", "secrets.json")
        if os.path.exists(secrets_file):
            with open(secrets_file) as f:
                self.assertNotIn(self.secret_alpha, f.read())

    def test_without_a_secret_service(self):
        self.run_scenario({"DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.tmp.name}/no-bus-here", "NO_AT_BRIDGE": "1"},
                          "light")
        secrets_file = os.path.join(self.tmp.name, "config", "dev.pelloric.ostrelan", "secrets.json")
        self.assertEqual(os.stat(secrets_file).st_mode & 0o777, 0o600)
        with open(secrets_file) as f:
            text = f.read()
        self.assertIn(self.secret_alpha, text)
        self.assertIn(self.secret_beta, text)
        json.loads(text)


if __name__ == "__main__":
    unittest.main(verbosity=2)
