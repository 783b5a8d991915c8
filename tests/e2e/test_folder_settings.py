"""End-to-end: a folder's settings in the real window, light and dark.

A folder opened from the sidebar gets a header, a bearer token made of one of its variables and
that variable, saved with Ctrl+S. A request made inside it inherits all of it: the loopback echo
server gets the folder's token and header. The request's Headers table shows the inherited
header greyed with the folder's name; switched off there, it is no longer sent. After a restart
the switch and the folder's settings are back. Pictures of the folder's view and of the inherited
header, in both themes. The interface may write no console error or warning.
"""
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from app import CONTROL, wait_until  # noqa: E402
from test_requests import add_row, in_table, open_section, rows_of, start_echo_server  # noqa: E402
from workspace_steps import (  # noqa: E402
    WorkspaceTestCase, choose, create_project, mark, new_folder, open_new_request_dialog,
    open_project, select_request, set_url, shot, send_to, submit_new_request, tree_row, wait_toast)

FOLDER_VIEW = '[data-testid="folder-settings"]'
FOLDER_TABS = '[role="tablist"][aria-label="Folder sections"] [role="tab"]'
INHERITED = 'table[aria-label="Inherited headers"]'


def open_folder_section(app, name):
    app.click(mark(app, "return [...document.querySelectorAll(arguments[1])]"
                        ".find(t => t.textContent === arguments[0] || t.textContent.startsWith(arguments[0] + ' ('))",
                   name, FOLDER_TABS))


def inherited_rows(app):
    """[[sent, key, value, note]] of the inherited headers table."""
    return app.js("""
        return [...document.querySelectorAll(arguments[0] + ' tbody tr')].map(tr => {
          const cells = [...tr.querySelectorAll('td')];
          return [cells[0].querySelector('input').checked, ...cells.slice(1).map(c => c.textContent)];
        });""", INHERITED)


class FolderSettingsTest(WorkspaceTestCase):
    def setUp(self):
        super().setUp()
        self.base, self.received, close = start_echo_server()
        self.addCleanup(close)

    def send(self, app):
        return send_to(app, self.received)

    def open_folder(self, app, name):
        app.click(tree_row(app, name) + ' button[aria-expanded]:not([aria-haspopup])')
        app.wait(FOLDER_VIEW)
        wait_until(lambda: app.text(f"{FOLDER_VIEW} h2") == name, 5, f"the settings of {name}")

    def test_a_request_inherits_its_folders_header_and_token(self):
        app = self.start()
        create_project(app, "Inherit")
        new_folder(app, "API")
        self.open_folder(app, "API")
        add_row(app, "Folder headers", "X-Team", "core")
        open_folder_section(app, "Authorization")
        choose(app, "Auth type", "Bearer Token")
        app.type(f'{FOLDER_VIEW} input[type="password"]', "{{token}}")
        open_folder_section(app, "Variables")
        add_row(app, "Folder variables", "token", "folder-secret")
        app.keys(CONTROL, "s")
        wait_toast(app, "Folder settings saved")
        open_folder_section(app, "Headers")
        shot(app, "folder-settings-light")

        # The folder was clicked last, so the new request goes into it.
        open_new_request_dialog(app)
        submit_new_request(app, "Call", "GET")
        set_url(app, f"{self.base}/call")
        got = self.send(app)
        self.assertEqual(got["headers"]["authorization"], "Bearer folder-secret")
        self.assertEqual(got["headers"]["x-team"], "core")

        open_section(app, "Authorization")
        wait_until(lambda: app.exists('section[aria-label="Authorization"] p') and "API" in app.text(
            'section[aria-label="Authorization"] p'), 5, "the line naming where the auth comes from")
        self.assertEqual(app.text('section[aria-label="Authorization"] p'), 'Uses Bearer Token from the folder "API".')
        open_section(app, "Headers")
        app.wait(INHERITED)
        self.assertEqual(inherited_rows(app), [[True, "X-Team", "core", "from API"]])
        shot(app, "folder-inherited-headers-light")
        app.click(f'{INHERITED} input[aria-label="Send inherited X-Team"]')
        got = self.send(app)
        self.assertNotIn("x-team", got["headers"])
        self.assertEqual(got["headers"]["authorization"], "Bearer folder-secret")
        app.keys(CONTROL, "s")
        wait_toast(app, "Request saved")
        with sqlite3.connect(app.database) as db:
            self.assertEqual(db.execute("SELECT auth_type FROM collections").fetchall(), [("bearer",)])
            self.assertEqual(db.execute("SELECT inherited_headers_off FROM requests").fetchall(), [('["x-team"]',)])
        self.finish(app)

        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
        again = self.start()
        open_project(again, "Inherit")
        select_request(again, "Call")
        open_section(again, "Headers")
        again.wait(INHERITED)
        self.assertEqual(inherited_rows(again), [[False, "X-Team", "core", "from API"]])
        shot(again, "folder-inherited-headers-dark")
        self.open_folder(again, "API")
        self.assertEqual(rows_of(again, "Folder headers"), [[True, "X-Team", "core"]])
        shot(again, "folder-settings-dark")
        open_folder_section(again, "Variables")
        self.assertEqual(again.js("return document.querySelector(arguments[0]).value",
                                  in_table("Folder variables", "Value 1")), "folder-secret")
        self.finish(again)
        self.assertEqual(self.problems, [])


if __name__ == "__main__":
    unittest.main()
