"""End-to-end: axe-core over every screen in the real window, light and dark, and a visible focus
ring on every control that Tab reaches.

Screens: home, the card menu, the create and delete dialogs, the settings (with the language list
open, and the keyboard shortcuts sheet over them), the workspace (a request of every method in the
sidebar) and the new-request dialog, a request row's menu, its name being typed in place and the
question before it is deleted, the
environment picker open, the environments dialog (a table with its notes, a name being typed) and
its question before a delete, every
editor section (each body type and each authorization type), the method and auth type lists open,
the response panel with a tree and with headers, a failed send's toast, a URL with coloured
`{{name}}` tokens and the box that explains one, opened by the pointer and by the caret, and the
sidebar's tree of folders (a request moved into a folder through "Move to…", a folder's menu, the
filter showing a folder path, and the question before a folder is deleted).
Any WCAG A or AA violation fails, with the rule, the element and what axe says is wrong; so does a
focused control without a ring. Each screen is also saved as a picture, named after it, and so is
the third control Tab reaches on each screen walked through.
"""
import json
import os
import sqlite3
import sys
import threading
import unittest
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(__file__))
import axe_check  # noqa: E402
from file_dialogs import drop_files  # noqa: E402
from app import CONTROL, ENTER, ESCAPE, wait_until  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, WorkspaceTestCase, choose, choose_menu_entry, click_button, create_project, dismiss_toasts, mark,
    new_folder, open_row_menu, URL_FIELD, open_new_request_dialog, open_project, put_variables, select_request,
    set_url, submit_new_request, tree, tree_row, wait_sent, wait_toast)

TAB = "\ue004"
HOME = "\ue011"
RIGHT = "\ue014"
RESPONSE = 'section[aria-label="Response"]'
SEARCH = f'{RESPONSE} input[aria-label="Search response"]'
SEARCH_STATUS = f'{RESPONSE} [role=search] [role=status]'
FILTER = f'{RESPONSE} input[aria-label="Filter (JSONPath)"]'
BACKSPACE = "\ue003"
SHORTCUT_SHEET = '[role="dialog"]:has(kbd)'
SECTION_TABS = '[role="tablist"][aria-label="Request sections"]'
PROJECT = "Tour"
BODY_TYPES = ["none", "json", "form-data", "x-www-form-urlencoded", "raw", "file"]
AUTH_TYPES = ["Inherit", "No Auth", "Bearer Token", "Basic Auth", "API Key"]
SECTIONS = ["Params", "Headers", "Settings"]
# A collection whose import has something to report: a script, which is never brought over.
IMPORTED = {
    "info": {"name": "Dropped", "schema": "https://schema.getpostman.com/json/collection/v2.1.0/collection.json"},
    "item": [{"name": "Ping", "request": {"method": "GET", "url": "http://127.0.0.1:9/ping"},
              "event": [{"listen": "test", "script": {"exec": ["pm.test('ok')"]}}]}],
}

# The focused element and whether it shows a ring: an outline at least 1 px wide in a colour that
# is not transparent, or a box shadow (the rings drawn with shadows).
FOCUS_RING = """
const e = document.activeElement;
if (!e || e === document.body) return null;
const s = getComputedStyle(e);
const outline = s.outlineStyle !== "none" && parseFloat(s.outlineWidth) >= 1 && !/rgba\\(.*, 0\\)$/.test(s.outlineColor);
const shadow = s.boxShadow !== "none" && !/^(rgba\\(0, 0, 0, 0\\) 0px 0px 0px 0px(, )?)+$/.test(s.boxShadow);
const name = e.getAttribute("aria-label") || e.textContent.trim().slice(0, 40) || e.tagName;
return [name, e.tagName, outline || shadow];
"""


def start_server():
    """Loopback server answering a small JSON body with a custom header."""
    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            data = json.dumps({"id": 7, "name": "Ada", "ok": True, "none": None, "tags": ["a", "b"]}).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("X-Served-By", "e2e-loopback")
            self.end_headers()
            self.wfile.write(data)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()

    def close():
        server.shutdown()
        server.server_close()

    return f"http://127.0.0.1:{server.server_address[1]}", close


class AccessibilityTest(WorkspaceTestCase):
    def setUp(self):
        super().setUp()
        self.base, close = start_server()
        self.addCleanup(close)
        self.found = {}
        self.unringed = {}

    def check(self, app, screen, theme):
        """axe over the window as it is now; the picture is kept under the screen's name."""
        name = f"{screen}-{theme}"
        app.shot(f"a11y-{name}")
        found = axe_check.violations(app)
        if found:
            self.found[name] = found

    def tab_through(self, app, screen, theme, limit=60):
        """Presses Tab until the focus comes round again (or `limit` presses), noting every
        focused control without a visible ring."""
        app.js("document.activeElement && document.activeElement.blur(); return null")
        seen = []
        for _ in range(limit):
            app.keys(TAB)
            focused = app.js(FOCUS_RING)
            if focused is None:
                continue
            label, tag, ringed = focused
            if seen and (label, tag) == seen[0]:
                break
            seen.append((label, tag))
            if len(seen) == 3:
                app.shot(f"a11y-focus-{screen}-{theme}")
            if not ringed:
                self.unringed.setdefault(f"{screen}-{theme}", []).append(f"{tag} {label}")
        self.assertGreater(len(seen), 0, f"Tab reached no control on {screen}")

    # The tour -----------------------------------------------------------------------------------

    def home_screens(self, app, theme):
        app.wait(f'[aria-label="Open project {PROJECT}"]')
        self.check(app, "home", theme)
        self.tab_through(app, "home", theme)
        app.js("[...document.querySelectorAll('section button')].find(b => b.textContent === 'New project').click()")
        app.wait(DIALOG)
        self.check(app, "create-dialog", theme)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)
        app.click(f'[data-project]:has([aria-label="Open project {PROJECT}"]) button[aria-label="Project menu"]')
        app.wait('[role="menu"]')
        self.check(app, "card-menu", theme)
        app.click('[role="menuitem"]:nth-of-type(2)')
        app.wait(DIALOG)
        self.check(app, "delete-dialog", theme)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)
        self.transfer_screens(app, theme)
        app.click('button[aria-label="Settings"]')
        app.wait(DIALOG)
        self.check(app, "settings", theme)
        self.tab_through(app, "settings", theme, limit=20)
        app.click('button[aria-label="Language"]')
        app.wait('[role="listbox"]')
        self.check(app, "settings-language-list", theme)
        app.click('button[aria-label="Language"]')
        app.wait_gone('[role="listbox"]')
        click_button(app, "Keyboard shortcuts", DIALOG)
        app.wait(SHORTCUT_SHEET)
        self.check(app, "shortcuts-sheet", theme)
        self.tab_through(app, "shortcuts-sheet", theme, limit=4)
        app.keys(ESCAPE)
        app.wait_gone(SHORTCUT_SHEET)
        app.click('button[aria-label="Close settings"]')
        app.wait_gone(DIALOG)

    def transfer_screens(self, app, theme):
        """The export dialog with its notices, and the import's preview, report and refusal, opened
        by files dropped on the window."""
        app.click(f'[data-project]:has([aria-label="Open project {PROJECT}"]) button[aria-label="Project menu"]')
        choose_menu_entry(app, "Export")
        app.wait_js("return [...document.querySelectorAll('[role=dialog] button')]"
                    ".some(b => b.textContent === 'Export…' && !b.disabled)", 15, "the export dialog ready")
        self.check(app, "export-dialog", theme)
        self.tab_through(app, "export-dialog", theme, limit=6)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)
        drop_files(app, [("a11y.postman_collection.json", json.dumps(IMPORTED))])
        app.wait_js("return document.querySelector(arguments[0])?.textContent.includes('Will not be brought over')",
                    15, "the import preview", DIALOG)
        self.check(app, "import-preview", theme)
        self.tab_through(app, "import-preview", theme, limit=6)
        click_button(app, "Import", DIALOG)
        app.wait_js("return document.querySelector(arguments[0])?.textContent.startsWith('Import finished')", 15,
                    "the import report", DIALOG)
        self.check(app, "import-report", theme)
        click_button(app, "Done", DIALOG)
        app.wait_gone(DIALOG)
        drop_files(app, [("notes.txt", "these are not requests")])
        app.wait_js("return document.querySelector(arguments[0])?.textContent.startsWith('Nothing imported')", 15,
                    "the import refusal", DIALOG)
        self.check(app, "import-refused", theme)
        click_button(app, "Done", DIALOG)
        app.wait_gone(DIALOG)

    def environment_screens(self, app, theme):
        """The picker open, the dialog with Staging's table and its notes, a new name being typed and
        the question before a delete. Staging is made on the first visit and found on the second."""
        app.click('button[aria-label="Environment"]')
        app.wait('[role="listbox"]')
        self.check(app, "environment-list", theme)
        app.click(mark(app, "return [...document.querySelectorAll('[role=option]')].find(o => o.textContent === arguments[0])",
                       "Manage environments…"))
        app.wait(DIALOG)
        if theme == "light":
            click_button(app, "New environment", DIALOG)
            app.type('input[aria-label="New environment name"]', "Staging" + ENTER)
            app.wait(f'{DIALOG} h3')
            app.wait_js("return document.querySelector(arguments[0]).textContent === 'Staging'", 5, "Staging",
                        f'{DIALOG} h3')
            app.type(f'{DIALOG} input[aria-label="New key"]', "api key")
            app.type(f'{DIALOG} input[aria-label="Value 1"]', "k")
            app.type(f'{DIALOG} input[aria-label="New key"]', "api key")
        else:
            click_button(app, "Staging", f'{DIALOG} nav')
        app.wait(f'{DIALOG} ul[aria-label="Notes on the variables"]')
        self.check(app, "environments-dialog", theme)
        self.tab_through(app, "environments-dialog", theme, limit=40)
        click_button(app, "New environment", DIALOG)
        app.wait('input[aria-label="New environment name"]')
        app.type('input[aria-label="New environment name"]', ENTER)
        app.wait(f'{DIALOG} [role="alert"]')
        self.check(app, "environments-name-refused", theme)
        app.keys(ESCAPE)
        app.wait_gone('input[aria-label="New environment name"]')
        app.click(f'{DIALOG} button[aria-label="Delete Staging"]')
        app.wait('[role="alertdialog"]')
        self.check(app, "environments-delete", theme)
        click_button(app, "Cancel", '[role="alertdialog"]')
        app.keys(ESCAPE)
        app.wait_gone(DIALOG)

    def request_row_screens(self, app, theme):
        """A row's menu open, its name being typed in place and the question before a delete,
        each given up again."""
        open_row_menu(app, "Put")
        self.check(app, "request-menu", theme)
        app.keys(ESCAPE)
        app.wait_gone('[role="menu"]')
        open_row_menu(app, "Put")
        choose_menu_entry(app, "Rename")
        app.wait('input[aria-label="New name for Put"]')
        self.check(app, "request-rename", theme)
        app.keys(ESCAPE)
        app.wait_gone('input[aria-label="New name for Put"]')
        open_row_menu(app, "Put")
        choose_menu_entry(app, "Delete")
        app.wait(DIALOG)
        self.check(app, "request-delete", theme)
        self.tab_through(app, "request-delete", theme, limit=6)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)

    def history_screens(self, app, theme):
        """A saved request's earlier responses, the History view, a draft from it, and the dialogs
        of saving it and of clearing the history; then back to the request."""
        app.click(f'{RESPONSE} button[aria-label="History: earlier responses"]')
        app.wait('[aria-label="Earlier responses of this request"] button')
        self.check(app, "earlier-responses", theme)
        app.click(f'{RESPONSE} button[aria-label="History: earlier responses"]')
        click_button(app, "History", "aside")
        app.wait("aside [data-history-entry]")
        self.check(app, "history", theme)
        app.click("aside [data-history-entry]")
        app.wait('[aria-label="Draft from history"]')
        self.check(app, "history-draft", theme)
        click_button(app, "Save as request", '[aria-label="Draft from history"]')
        app.wait(DIALOG)
        self.check(app, "save-as-request-dialog", theme)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)
        app.click('aside button[aria-label="Clear History"]')
        app.wait(DIALOG)
        self.check(app, "clear-history-dialog", theme)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)
        click_button(app, "Requests", "aside")
        select_request(app, "Things")

    def workspace_screens(self, app, theme):
        open_project(app, PROJECT)
        self.check(app, "workspace", theme)
        self.environment_screens(app, theme)
        open_new_request_dialog(app)
        self.check(app, "new-request-dialog", theme)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)
        self.request_row_screens(app, theme)
        select_request(app, "Things")
        for body_type in BODY_TYPES:
            app.click(f'input[name="bodyType"][value="{body_type}"]')
            self.check(app, f"body-{body_type}", theme)
        self.tab_through(app, "editor", theme, limit=40)
        for section in SECTIONS:
            click_button(app, section, SECTION_TABS)
            self.check(app, f"section-{section.lower()}", theme)
        click_button(app, "Authorization", SECTION_TABS)
        for auth in AUTH_TYPES:
            choose(app, "Auth type", auth)
            self.check(app, f"auth-{auth.lower().replace(' ', '-')}", theme)
        # The open lists: every method in its colour, the marked row and the auth types.
        for picker in ("Method", "Auth type"):
            app.click(f'button[aria-label="{picker}"]')
            app.wait('[role="listbox"]')
            self.check(app, f"{picker.lower().replace(' ', '-')}-list", theme)
            app.click(f'button[aria-label="{picker}"]')
            app.wait_gone('[role="listbox"]')
        click_button(app, "Params", SECTION_TABS)
        click_button(app, "Send")
        wait_sent(app)
        app.wait(f'{RESPONSE} button[aria-label="Collapse"]')
        self.check(app, "response-tree", theme)
        self.search_and_filter_screens(app, theme)
        click_button(app, "Headers", RESPONSE)
        app.wait_js("return document.querySelector(arguments[0]).textContent.includes('e2e-loopback')", 5,
                    "the headers view", RESPONSE)
        self.check(app, "response-headers", theme)
        click_button(app, "Body", RESPONSE)
        # A failed send's toast, with the host's reason under its title.
        set_url(app, "http://127.0.0.1:1/down")
        click_button(app, "Send")
        wait_toast(app, "Error sending request")
        wait_sent(app)
        self.check(app, "send-failed-toast", theme)
        dismiss_toasts(app)
        self.history_screens(app, theme)
        self.variable_screens(app, theme)
        self.folder_screens(app, theme)

    def search_and_filter_screens(self, app, theme):
        """The search bar over the tree with a match, then the filter with its error and with a result;
        the filter is emptied again, since the request keeps it."""
        app.click(f'{RESPONSE} [aria-label="Response body"]')
        app.keys(CONTROL, "f")
        app.wait(SEARCH)
        app.type(SEARCH, "ada")
        app.wait_js("return document.querySelector(arguments[0])?.textContent === '1 of 1'", 10, "the match count",
                    SEARCH_STATUS)
        self.check(app, "response-search", theme)
        app.keys(ESCAPE)
        app.wait_gone(SEARCH)
        app.type(FILTER, "$.tags[")
        app.wait_js("return document.querySelector(arguments[0]).getAttribute('aria-invalid') === 'true'", 10,
                    "the filter's error", FILTER)
        self.check(app, "response-filter-error", theme)
        app.type(FILTER, "*]")
        app.wait_js("const t = document.querySelector(arguments[0]).textContent; return t.includes('b') && !t.includes('Ada')",
                    10, "the filtered tree", f'{RESPONSE} [aria-label="Response body"]')
        self.check(app, "response-filter", theme)
        app.click(FILTER)
        app.keys(CONTROL, "a")
        app.keys(BACKSPACE)
        app.wait_js("const t = document.querySelector(arguments[0]).textContent; return t.includes('Ada')", 10,
                    "the whole tree again", f'{RESPONSE} [aria-label="Response body"]')

    def folder_screens(self, app, theme):
        """The tree with a folder holding a request, its menu, "Move to…", the filter's folder path and
        the delete question. The folder is made, and "Things" moved into it, on the first visit."""
        if theme == "light":
            new_folder(app, "Group")
            open_row_menu(app, "Things")
            click_button(app, "Move to…", '[role="menu"]')
            app.wait(DIALOG)
            app.click(mark(app, "return [...document.querySelectorAll('[role=dialog] label')]"
                                ".find(l => l.textContent === arguments[0])", "Group"))
            self.check(app, "folder-move-dialog", theme)
            click_button(app, "Move", DIALOG)
            app.wait_gone(DIALOG)
        wait_until(lambda: "  Things" in tree(app), 5, "Things in Group")
        self.check(app, "folder-tree", theme)
        open_row_menu(app, "Group")
        self.check(app, "folder-menu", theme)
        app.keys(ESCAPE)
        app.wait_gone('[role="menu"]')
        app.type('aside input[placeholder="Filter..."]', "thin")
        app.wait_js("return [...document.querySelectorAll('[data-tree-row] button')].some(b => b.textContent.endsWith('Group'))",
                    5, "the folder path under Things")
        self.check(app, "folder-filter", theme)
        app.js("const f = document.querySelector('aside input[placeholder=\"Filter...\"]');"
               "Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(f, '');"
               "f.dispatchEvent(new Event('input', {bubbles: true})); return null")
        app.js("document.querySelector(arguments[0]).focus(); return null", tree_row(app, "Group") + " button")
        app.keys("\ue017")  # Delete
        app.wait(DIALOG)
        self.check(app, "folder-delete", theme)
        self.tab_through(app, "folder-delete", theme, limit=6)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)
        # The folder's settings, opened by a click that also closes it; a second click opens it again.
        group = tree_row(app, "Group") + " button[aria-expanded]:not([aria-haspopup])"
        app.click(group)
        app.wait('[data-testid="folder-settings"]')
        self.check(app, "folder-settings", theme)
        self.tab_through(app, "folder-settings", theme, limit=8)
        app.click(group)
        wait_until(lambda: "  Things" in tree(app), 5, "Group open again")

    def variable_screens(self, app, theme):
        """The URL's tokens coloured, and the box over one: pointed at, then reached by the caret."""
        set_url(app, "{{host}}/things/{{id}}?q={{missing}}")
        app.wait('[data-variable="unknown"][data-name="missing"]')
        left, top, right, bottom = app.rect('[data-variable][data-name="host"]')
        app.hover(int((left + right) / 2), int((top + bottom) / 2))
        app.wait_js("return document.querySelector('[role=tooltip]:not([hidden])')?.textContent.includes('From Base')", 5,
                    "the box over {{host}}")
        self.check(app, "url-variables-hover", theme)
        app.hover(5, 700)
        # The time's waterfall stays in the page, hidden, as the description the time points to.
        app.wait_gone('[role="tooltip"]:not([hidden])')
        # The caret inside {{id}} ("{{host}}/things/" is 16 characters), moved there by keys.
        app.js("document.querySelector(arguments[0]).focus(); return null", URL_FIELD)
        app.keys(HOME)
        for _ in range(18):
            app.keys(RIGHT)
        app.wait_js("return document.querySelector('[role=tooltip]:not([hidden])')?.textContent.includes('From Staging')", 5,
                    "the box over {{id}}")
        self.check(app, "url-variables-caret", theme)
        app.keys(HOME)
        app.wait_gone('[role="tooltip"]:not([hidden])')
        # Send with {{missing}}: the question about it, with its buttons reached by Tab.
        click_button(app, "Send")
        app.wait(DIALOG)
        self.check(app, "unresolved-variables", theme)
        self.tab_through(app, "unresolved-variables", theme, limit=6)
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)

    def test_every_screen_passes_axe_and_shows_focus_in_both_themes(self):
        app = self.start()
        create_project(app, PROJECT)
        # Every method once in the sidebar, so each label is checked there in both themes.
        for method in ("DELETE", "PATCH", "HEAD", "OPTIONS", "POST", "PUT", "GET"):
            open_new_request_dialog(app)
            submit_new_request(app, "Things" if method == "GET" else method.title(), method)
        put_variables(app, PROJECT, [("host", self.base), ("id", "1")], [("Staging", [("id", "42")])], "Staging")
        set_url(app, f"{self.base}/things")
        app.click('button[aria-label="Save Request"]')
        wait_toast(app, "Request saved")
        dismiss_toasts(app)
        app.click('[role="tab"]:first-child')
        for theme in ("light", "dark"):
            if theme == "dark":
                self.finish(app)
                with sqlite3.connect(app.database) as db:
                    db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
                app = self.start()
                self.assertEqual(app.root_classes(), ["dark"])
            else:
                self.assertNotIn("dark", app.root_classes())
            self.home_screens(app, theme)
            self.workspace_screens(app, theme)
        self.finish(app)

        self.assertEqual((self.found, self.unringed), ({}, {}),
                         "axe's violations, then the focused controls without a visible ring:\n"
                         + axe_check.describe([self.found, self.unringed]))


if __name__ == "__main__":
    unittest.main()
