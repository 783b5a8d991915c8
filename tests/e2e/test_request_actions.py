"""End-to-end: the menu on a request row in the real window, light and dark.

A saved request (URL with a query, a header, a JSON body, a bearer token) is renamed in place from
its "…" menu, duplicated from a right-click, and the copy, selected at once, is sent to a loopback
echo server, which gets everything the original holds; the database holds the same parts for
both. Another request is deleted with the Delete key after the question naming it: its editor
clears, and no table keeps a row of it. After a restart the list has the copy right under the
original. Screenshots of the open menu, the name being typed and the question, in both themes.
The interface may write no console error or warning.
"""
import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from app import CONTROL, ENTER, ESCAPE, wait_until  # noqa: E402
from test_requests import add_row, open_section, start_echo_server  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, JSON_FIELD, ROWS, WorkspaceTestCase, choose, choose_menu_entry, click_button, create_project,
    open_new_request_dialog, open_project, open_row_menu, select_request, send_to, set_url, shot, submit_new_request,
    wait_toast)

DELETE = "\ue017"
F2 = "\ue032"
RIGHT = "\ue014"
MENU = '[role="menu"]'
PART_TABLES = ("request_body", "request_headers", "request_params", "request_auth")


def row_names(app):
    return app.js("return [...document.querySelectorAll(arguments[0])].map(r => r.lastChild.textContent)", ROWS)


def selected_row(app):
    return app.texts(f"{ROWS}[aria-current=true]")


def row_center(app, name):
    left, top, right, bottom = app.js("""
        const row = [...document.querySelectorAll(arguments[0])].find(r => r.lastChild.textContent === arguments[1]);
        const r = row.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom];""", ROWS, name)
    return int((left + right) / 2), int((top + bottom) / 2)


def right_click(app, x, y):
    pointer = [{"type": "pointerMove", "x": x, "y": y, "origin": "viewport"},
               {"type": "pointerDown", "button": 2}, {"type": "pointerUp", "button": 2}]
    app.driver.cmd("POST", "/actions", {"actions": [
        {"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": pointer}]})
    app.driver.cmd("DELETE", "/actions")


def stored(db, request_id):
    """The request's own row without its id and name, and every row of each of its parts without ids."""
    own = db.execute("SELECT collection_id, project_id, method, url FROM requests WHERE id = ?", (request_id,)).fetchall()
    parts = {}
    for table in PART_TABLES:
        columns = [c[1] for c in db.execute(f"PRAGMA table_info({table})") if c[1] not in ("id", "request_id")]
        parts[table] = db.execute(f"SELECT {', '.join(columns)} FROM {table} WHERE request_id = ? ORDER BY rowid",
                                  (request_id,)).fetchall()
    return own, parts


def tables_naming(db, request_id):
    """The tables holding a row of the request: its own, and each with a request_id column."""
    found = ["requests"] if db.execute("SELECT 1 FROM requests WHERE id = ?", (request_id,)).fetchall() else []
    for (table,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'").fetchall():
        columns = [c[1] for c in db.execute(f"PRAGMA table_info({table})")]
        if "request_id" in columns and db.execute(f"SELECT 1 FROM {table} WHERE request_id = ?",
                                                  (request_id,)).fetchall():
            found.append(table)
    return found


class RequestActionsTest(WorkspaceTestCase):
    def setUp(self):
        super().setUp()
        self.base, self.received, close = start_echo_server()
        self.addCleanup(close)

    def create_request(self, app, name, method):
        open_new_request_dialog(app)
        submit_new_request(app, name, method)

    def send(self, app):
        return send_to(app, self.received)

    def question_shots(self, app, theme):
        """The open menu, the name being typed and the question, each given up again."""
        open_row_menu(app, "Echo renamed")
        shot(app, f"request-menu-{theme}")
        app.keys(ESCAPE)
        app.wait_gone(MENU)
        open_row_menu(app, "Echo renamed")
        choose_menu_entry(app, "Rename")
        app.wait('input[aria-label="New name for Echo renamed"]')
        shot(app, f"request-rename-{theme}")
        app.keys(ESCAPE)
        app.wait_gone('input[aria-label^="New name for"]')
        open_row_menu(app, "Echo renamed")
        choose_menu_entry(app, "Delete")
        app.wait(DIALOG)
        shot(app, f"request-delete-{theme}")
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)

    def test_rename_duplicate_send_and_delete(self):
        app = self.start()
        create_project(app, "Actions")
        self.create_request(app, "Echo", "POST")
        set_url(app, f"{self.base}/echo?page=1")
        open_section(app, "Headers")
        add_row(app, "Headers", "X-Trace", "t-1")
        open_section(app, "Authorization")
        choose(app, "Auth type", "Bearer Token")
        app.type('input[type="password"]', "tok-123")
        open_section(app, "Body")
        app.click('input[name="bodyType"][value="json"]')
        # The body editor is loaded the first time one is shown.
        app.wait(JSON_FIELD)
        app.type(JSON_FIELD, '{"n' + RIGHT + ': 1')
        app.keys(CONTROL, "s")
        wait_toast(app, "Request saved")
        self.create_request(app, "Other", "GET")
        self.create_request(app, "Gone", "DELETE")
        # New requests go last, in the order they were made.
        self.assertEqual(row_names(app), ["Echo", "Other", "Gone"])

        # Rename in place from the "…" menu: Enter keeps the name.
        open_row_menu(app, "Echo")
        self.assertEqual(app.texts(f'{MENU} [role="menuitem"]'), ["RenameF2", "Duplicate", "Move to…", "DeleteDel"])
        shot(app, "request-menu-light")
        choose_menu_entry(app, "Rename")
        field = 'input[aria-label="New name for Echo"]'
        app.wait(field)
        self.assertTrue(app.js("return document.activeElement === document.querySelector(arguments[0])", field))
        app.type(field, "Echo renamed")
        shot(app, "request-rename-light")
        app.keys(ENTER)
        app.wait_gone(field)
        # The row shows the new name once the rename has been stored.
        wait_until(lambda: row_names(app) == ["Echo renamed", "Other", "Gone"], 5,
                   f"the renamed row, shown {row_names(app)}")

        # Duplicate from a right-click on the row: the copy comes right under it, selected.
        right_click(app, *row_center(app, "Echo renamed"))
        app.wait(MENU)
        choose_menu_entry(app, "Duplicate")
        app.wait_js("return document.querySelectorAll(arguments[0]).length === 4", 10, "the copy's row", ROWS)
        self.assertEqual(row_names(app), ["Echo renamed", "Echo renamed copy", "Other", "Gone"])
        self.assertEqual(selected_row(app), ["POSTEcho renamed copy"])
        got = self.send(app)
        self.assertEqual((got["method"], got["path"], got["query"]), ("POST", "/echo", "page=1"))
        self.assertEqual(got["headers"]["x-trace"], "t-1")
        self.assertEqual(got["headers"]["authorization"], "Bearer tok-123")
        self.assertEqual(json.loads(got["body"]), {"n": 1})

        with sqlite3.connect(app.database) as db:
            (original,), (copy,) = (db.execute("SELECT id FROM requests WHERE name = ?", (name,)).fetchone()
                                    for name in ("Echo renamed", "Echo renamed copy"))
            self.assertEqual(stored(db, copy), stored(db, original))
            self.assertEqual(len(stored(db, copy)[1]["request_headers"]), 1)
            (gone,) = db.execute("SELECT id FROM requests WHERE name = 'Gone'").fetchone()

        # Delete with the key, on the selected row, after the question naming it.
        # The click that selects the row gives it the focus, so the key reaches the list.
        select_request(app, "Gone")
        app.keys(DELETE)
        app.wait(DIALOG)
        self.assertIn('Delete the request "Gone"?', app.text(DIALOG))
        shot(app, "request-delete-light")
        click_button(app, "Delete Request", DIALOG)
        app.wait_gone(DIALOG)
        app.wait_js("return document.body.textContent.includes('Select a request to start')", 10, "the empty editor")
        self.assertEqual(row_names(app), ["Echo renamed", "Echo renamed copy", "Other"])
        with sqlite3.connect(app.database) as db:
            self.assertEqual(tables_naming(db, gone), [])
            self.assertEqual(sorted(tables_naming(db, original)), sorted(["requests", *PART_TABLES]))
        self.finish(app)

        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
        again = self.start()
        open_project(again, "Actions")
        again.wait_js("return document.querySelectorAll(arguments[0]).length === 3", 10, "the rows", ROWS)
        self.assertEqual(row_names(again), ["Echo renamed", "Echo renamed copy", "Other"])
        select_request(again, "Echo renamed")
        self.question_shots(again, "dark")
        # F2 from the list renames the selected request too.
        select_request(again, "Echo renamed")
        again.keys(F2)
        again.wait('input[aria-label="New name for Echo renamed"]')
        again.keys(ESCAPE)
        again.wait_gone('input[aria-label^="New name for"]')
        self.finish(again)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")


if __name__ == "__main__":
    unittest.main()
