"""End-to-end: the history of sends and the request settings, in the real window.

Three sends of one request are found in History after a restart, newest first, each with its
response; one opens as a draft with its recorded response and is kept with "Save as request". The
time limit set in the settings dialog cuts a request to a server that never answers, with its
message, and a time limit of the request's own beats it. Pictures of History, the draft and the
Requests settings in both themes, and of the request's Settings section in the dark one (the
accessibility run takes it in both). The interface may write no
console error or warning.
"""
import os
import socket
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from app import CONTROL, ENTER, wait_until  # noqa: E402
from test_requests import open_section, start_echo_server  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, RESPONSE, URL_FIELD, WorkspaceTestCase, choose, click_button, create_project, dismiss_toasts,
    open_new_request_dialog, open_project, select_request, send_to, set_url, shot, submit_new_request, wait_sent,
    wait_toast)

ENTRIES = "aside [data-history-entry]"
DRAFT_BANNER = '[aria-label="Draft from history"]'
SETTINGS_TIME_LIMIT = f'{DIALOG} input[aria-label="Time limit"]'
OWN_TIME_LIMIT = 'input[aria-label="Own time limit"]'


def entry_urls(app):
    return app.js("return [...document.querySelectorAll(arguments[0])].map(e => e.title)", ENTRIES)


def replace_text(app, css, text):
    """Selects the field's text and types over it, then Enter, as a user does. The field is focused
    first: typing into a field without the focus puts the caret at its end."""
    app.js("const f = document.querySelector(arguments[0]); f.focus(); f.select()", css)
    app.wait_js("const f = document.querySelector(arguments[0]); "
                "return f.selectionStart === 0 && f.selectionEnd === f.value.length", 5, "the field's text selected", css)
    app.type(css, text + ENTER)


def recorded(app):
    """The history entries the program has written so far."""
    with sqlite3.connect(app.database) as db:
        return db.execute("SELECT count(*) FROM history_entries").fetchone()[0]


def open_history(app, count):
    click_button(app, "History", "aside")
    app.wait_js("return document.querySelectorAll(arguments[0]).length === arguments[1]", 15,
                f"{count} history entries", ENTRIES, count)


class HistoryAndSettingsTest(WorkspaceTestCase):
    def test_sends_outlive_a_restart_and_one_becomes_a_request(self):
        base, received, close = start_echo_server()
        self.addCleanup(close)
        app = self.start()
        create_project(app, "Diary")
        open_new_request_dialog(app)
        submit_new_request(app, "Echo", "GET")
        for n in (1, 2, 3):
            set_url(app, f"{base}/entry?n={n}")
            self.assertEqual(send_to(app, received)["query"], f"n={n}")
        # A send is recorded a moment after its response shows; the program is closed only then.
        wait_until(lambda: recorded(app) == 3, 15, "the three sends in the history")
        self.finish(app)

        again = self.start()
        open_project(again, "Diary")
        open_history(again, 3)
        self.assertEqual(entry_urls(again), [f"{base}/entry?n={n}" for n in (3, 2, 1)])
        self.assertIn("Today", again.text("aside"))
        shot(again, "history-light")

        again.click(f'{ENTRIES}[title="{base}/entry?n=2"]')
        again.wait(DRAFT_BANNER)
        self.assertEqual(again.js("return document.querySelector(arguments[0]).value", URL_FIELD),
                         f"{base}/entry?n=2")
        again.wait_js("return document.querySelector(arguments[0]).textContent.includes('n=2')", 15,
                      "the recorded response", RESPONSE)
        self.assertIn("Status: 200 OK", again.text(RESPONSE))
        shot(again, "history-draft-light")

        click_button(again, "Save as request", DRAFT_BANNER)
        again.wait(f"{DIALOG} input#save-as-request-name")
        replace_text(again, f"{DIALOG} input#save-as-request-name", "Second entry")
        again.wait_gone(DIALOG)
        click_button(again, "Requests", "aside")
        select_request(again, "Second entry")
        self.assertEqual(again.js("return document.querySelector(arguments[0]).value", URL_FIELD),
                         f"{base}/entry?n=2")
        with sqlite3.connect(again.database) as db:
            # Sending saves nothing: the request keeps the URL it was saved with (none).
            self.assertEqual(db.execute("SELECT name, url FROM requests ORDER BY name").fetchall(),
                             [("Echo", ""), ("Second entry", f"{base}/entry?n=2")])
            self.assertEqual(db.execute("SELECT count(*) FROM history_entries").fetchone(), (3,))
        self.finish(again)

        with sqlite3.connect(again.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
        dark = self.start()
        open_project(dark, "Diary")
        open_history(dark, 3)
        shot(dark, "history-dark")
        dark.click(f'{ENTRIES}[title="{base}/entry?n=1"]')
        dark.wait(DRAFT_BANNER)
        dark.wait_js("return document.querySelector(arguments[0]).textContent.includes('n=1')", 15,
                     "the recorded response", RESPONSE)
        shot(dark, "history-draft-dark")
        self.finish(dark)
        self.assertEqual(self.problems, [])

    def test_the_time_limit_cuts_a_hung_request_and_a_requests_own_limit_wins(self):
        # Takes connections and never answers.
        silent = socket.create_server(("127.0.0.1", 0))
        self.addCleanup(silent.close)
        hung_url = f"http://127.0.0.1:{silent.getsockname()[1]}/hang"

        app = self.start()
        for theme in ("light", "dark"):
            app.click('button[aria-label="Settings"]')
            app.wait(SETTINGS_TIME_LIMIT)
            if theme == "dark":
                click_button(app, "Dark", DIALOG)
                # The field is drawn again in the new theme: typed into only after that.
                app.wait_js("return document.documentElement.classList.contains('dark')", 10, "the dark theme")
            replace_text(app, SETTINGS_TIME_LIMIT, "700" if theme == "light" else "800")
            app.js("document.querySelector(arguments[0]).scrollIntoView({block: 'center'})", SETTINGS_TIME_LIMIT)
            shot(app, f"settings-requests-{theme}")
            app.click('button[aria-label="Close settings"]')
            app.wait_gone(DIALOG)
        def stored_limit():
            with sqlite3.connect(app.database) as db:
                return db.execute("SELECT value FROM settings WHERE key = 'request_timeout'").fetchone()[0]
        wait_until(lambda: stored_limit() == "800", 10, "the time limit of 800 ms stored")

        create_project(app, "Patience")
        open_new_request_dialog(app)
        submit_new_request(app, "Slow", "GET")
        set_url(app, hung_url)
        click_button(app, "Send")
        wait_toast(app, f"request timed out after 800 ms for url ({hung_url})")
        wait_sent(app)
        dismiss_toasts(app)

        open_section(app, "Settings")
        choose(app, "Time limit", "Own time limit")
        replace_text(app, OWN_TIME_LIMIT, "1500")
        shot(app, "request-settings-dark")
        click_button(app, "Send")
        wait_toast(app, f"request timed out after 1500 ms for url ({hung_url})")
        wait_sent(app)
        wait_until(lambda: recorded(app) == 2, 15, "both failures in the history")
        app.keys(CONTROL, "s")
        wait_toast(app, "Request saved")
        self.finish(app)

        with sqlite3.connect(app.database) as db:
            self.assertEqual(db.execute("SELECT timeout_ms FROM requests").fetchall(), [(1500,)])
            # Both failures are in the history, with their messages.
            self.assertEqual(db.execute("SELECT outcome, count(*) FROM history_entries").fetchall(), [("failed", 2)])
        expected = []
        for limit in (800, 1500):
            failure = f"request timed out after {limit} ms for url ({hung_url})"
            expected += [f"Failed to execute request: {failure}", f"Error sending request: {failure}"]
        self.maxDiff = None
        self.assertEqual(self.problems, expected,
                         "the interface wrote other console errors or warnings than the failed sends'")


if __name__ == "__main__":
    unittest.main()
