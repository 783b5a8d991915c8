"""End-to-end: the keyboard shortcuts in the real window, pressed as keys through GTK and WebKit.

Ctrl+N makes a project on Home and a request in a project; Ctrl+L and Ctrl+K move the focus
between the URL and the filter; Ctrl+Tab and Ctrl+Shift+Tab go round the tabs, from a text field
too, without GTK taking the focus out of the page; Ctrl+W closes project tabs, never Home, and
never the window; over an open dialog the keys do nothing and the focus stays in the dialog;
Ctrl+/ and the settings' button open the sheet of shortcuts, which Escape closes. Pictures of the
sheet in both themes. The interface may write no console error or warning.
"""
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
import x11  # noqa: E402
from app import CONTROL, ENTER, ESCAPE, wait_until  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, NAME_FIELD, PROJECT_NAME_FIELD, URL_FIELD, WorkspaceTestCase, click_button, open_project, select_request)

SHIFT = "\ue008"
TAB = "\ue004"
SHEET = '[role="dialog"][aria-labelledby]:has(kbd)'

# Whether the page has the focus, and the element that has it as "tag aria-label".
FOCUS = """
const e = document.activeElement;
return [document.hasFocus(), e ? `${e.tagName.toLowerCase()} ${e.getAttribute("aria-label") || ""}`.trim() : null];
"""
ACTIVE_TAB = "return document.querySelector('[role=tab][aria-selected=true]').textContent"
TABS = "return [...document.querySelectorAll('[role=tab]')].map(t => t.textContent)"
IN_DIALOG = "return document.hasFocus() && document.querySelector('[role=dialog]').contains(document.activeElement)"
DIALOG_TITLES = """return [...document.querySelectorAll('[role=dialog]')]
  .map(d => document.getElementById(d.getAttribute('aria-labelledby')).textContent)"""


class ShortcutsTest(WorkspaceTestCase):
    def assert_focus(self, app, expected):
        wait_until(lambda: app.js(FOCUS) == [True, expected], 5, f"the focus on {expected}")

    def assert_tab(self, app, title):
        wait_until(lambda: app.js(ACTIVE_TAB) == title, 5, f"the tab {title}")

    def test_each_shortcut_in_the_real_window(self):
        app = self.start()

        # Home: Ctrl+N asks for a new project; two are made that way.
        for name in ("Alpha", "Beta"):
            app.keys(CONTROL, "n")
            app.wait(PROJECT_NAME_FIELD)
            self.assertEqual(app.js(DIALOG_TITLES), ["Create New Project"])
            app.type(PROJECT_NAME_FIELD, name + ENTER)
            app.wait_gone(DIALOG)
        # Ctrl+K goes to the project search.
        app.keys(CONTROL, "k")
        self.assert_focus(app, "input Search project")

        # A project: Ctrl+N asks for a new request, made with Enter and opened.
        open_project(app, "Alpha")
        app.keys(CONTROL, "n")
        app.wait(NAME_FIELD)
        self.assertEqual(app.js(DIALOG_TITLES), ["Create New Request"])
        app.type(NAME_FIELD, "Users" + ENTER)
        app.wait_gone(DIALOG)
        app.wait(URL_FIELD)
        app.type(URL_FIELD, "http://127.0.0.1:9/users")

        # Ctrl+K from the URL to the filter, Ctrl+L back with the whole URL selected.
        app.keys(CONTROL, "k")
        self.assert_focus(app, "input Filter requests")
        app.keys(CONTROL, "l")
        self.assert_focus(app, "input Request URL")
        selection = "const u = document.querySelector(arguments[0]); return [u.selectionStart, u.selectionEnd]"
        self.assertEqual(app.js(selection, URL_FIELD), [0, len("http://127.0.0.1:9/users")])

        # Ctrl+/ from the field opens the sheet and leaves the text alone (WebKitGTK would select
        # it all); Escape brings the focus back with the caret where it was.
        app.js("document.querySelector(arguments[0]).setSelectionRange(3, 3)", URL_FIELD)
        app.keys(CONTROL, "/")
        app.wait(SHEET)
        self.assertEqual(app.js(selection, URL_FIELD), [3, 3])
        app.keys(ESCAPE)
        app.wait_gone(SHEET)
        self.assert_focus(app, "input Request URL")
        self.assertEqual(app.js(selection, URL_FIELD), [3, 3])

        # Beta's tab too, then round the tabs both ways from the URL field; the page keeps the
        # focus (GTK would move it out of the web view on a Ctrl+Tab the page left alone).
        app.click('[role="tab"]:first-child')
        open_project(app, "Beta")
        self.assertEqual(app.js(TABS), ["Home", "Alpha", "Beta"])
        for keys, title in [((CONTROL, TAB), "Home"), ((CONTROL, TAB), "Alpha"), ((CONTROL, SHIFT, TAB), "Home"),
                            ((CONTROL, SHIFT, TAB), "Beta"), ((CONTROL, SHIFT, TAB), "Alpha")]:
            app.keys(*keys)
            self.assert_tab(app, title)
            self.assertTrue(app.js(FOCUS)[0], f"the page lost the focus on the way to {title}")
        select_request(app, "Users")
        app.js("document.querySelector(arguments[0]).focus()", URL_FIELD)
        app.keys(CONTROL, TAB)
        self.assert_tab(app, "Beta")

        # Over an open dialog nothing moves: not the tab, not the focus out of the dialog.
        click_button(app, "New Request", "aside")
        app.wait(NAME_FIELD)
        for keys in [(CONTROL, TAB), (CONTROL, SHIFT, TAB), (CONTROL, "w"), (CONTROL, "l"), (CONTROL, "k"),
                     (CONTROL, "/"), (CONTROL, "n")]:
            app.keys(*keys)
            self.assertEqual(app.js(DIALOG_TITLES), ["Create New Request"], keys)
            self.assertEqual(app.js(ACTIVE_TAB), "Beta", keys)
            self.assertTrue(app.js(IN_DIALOG), f"the focus left the dialog on {keys}")
        app.keys(ESCAPE)
        app.wait_gone(DIALOG)

        # Ctrl+W closes Beta, then Alpha; on Home it closes nothing, and the window stays.
        app.keys(CONTROL, "w")
        self.assert_tab(app, "Alpha")
        app.keys(CONTROL, "w")
        self.assert_tab(app, "Home")
        app.keys(CONTROL, "w")
        self.assertEqual(app.js(TABS), ["Home"])
        self.assertIsNotNone(x11.find(1280, 720), "the window is gone")

        # Ctrl+/ shows the sheet; Escape closes it.
        app.keys(CONTROL, "/")
        app.wait(SHEET)
        self.assertEqual(app.js(DIALOG_TITLES), ["Keyboard shortcuts"])
        app.shot("shortcuts-sheet-light")
        app.keys(ESCAPE)
        app.wait_gone(SHEET)

        # From the settings: the sheet over them; Escape closes the sheet, then the settings.
        app.click('button[aria-label="Settings"]')
        app.wait(DIALOG)
        click_button(app, "Keyboard shortcuts", DIALOG)
        app.wait(SHEET)
        self.assertEqual(app.js(DIALOG_TITLES), ["Settings", "Keyboard shortcuts"])
        app.keys(ESCAPE)
        app.wait_gone(SHEET)
        self.assertEqual(app.js(DIALOG_TITLES), ["Settings"])
        app.keys(ESCAPE)
        app.wait_gone(DIALOG)
        self.finish(app)

        # The sheet in the dark theme.
        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
        app = self.start()
        self.assertEqual(app.root_classes(), ["dark"])
        app.keys(CONTROL, "/")
        app.wait(SHEET)
        app.shot("shortcuts-sheet-dark")
        self.finish(app)

        self.assertEqual(self.problems, [])


if __name__ == "__main__":
    unittest.main()
