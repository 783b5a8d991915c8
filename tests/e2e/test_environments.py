"""End-to-end: a project's environments in the real window.

A project gets two environments, "Local" and "Staging", each with a `host` variable, and a base
variable, all typed into the dialog opened from the sidebar's picker; the rows reach the database
as they are typed. Staging is chosen in the picker and is still the chosen one after a restart.
Pictures of the open picker, the dialog and the question before a delete, light and dark.
The interface may write no console error or warning.
"""
import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from app import ENTER, ESCAPE, wait_until  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, WorkspaceTestCase, choose, click_button, create_project, open_project, shot)

PICKER = 'button[aria-label="Environment"]'
LIST = '[role="listbox"]'
MANAGE = "Manage environments…"
NEW_NAME = 'input[aria-label="New environment name"]'
NEW_KEY = f'{DIALOG} input[aria-label="New key"]'
SELECTED = f'{DIALOG} nav button[aria-current="true"]'


def rows(*pairs):
    return [{"key": k, "value": v, "enabled": True, "secret": False} for k, v in pairs]


class EnvironmentsTest(WorkspaceTestCase):
    # Steps ---------------------------------------------------------------------------------------

    def open_dialog(self, app):
        """Through the picker's last entry."""
        self.choose(app, MANAGE)
        app.wait(DIALOG)

    def add_row(self, app, key, value):
        """Types into the empty last row: the key turns it into a row, whose value comes next."""
        n = app.js("return document.querySelectorAll(arguments[0] + ' tbody tr').length", DIALOG)
        app.type(NEW_KEY, key)
        app.type(f'{DIALOG} input[aria-label="Value {n}"]', value)

    def create(self, app, name, host):
        click_button(app, "New environment", DIALOG)
        app.wait(NEW_NAME)
        app.type(NEW_NAME, name + ENTER)
        app.wait_js("const e = document.querySelector(arguments[0]); return e && e.textContent === arguments[1]", 10,
                    f"{name} selected", SELECTED, name)
        self.add_row(app, "host", host)

    def stored(self, app):
        with sqlite3.connect(app.database) as db:
            environments = db.execute("SELECT id, name, variables FROM environments ORDER BY created_at, rowid").fetchall()
            base = db.execute("SELECT variables, active_environment_id FROM project_variables").fetchall()
        return [(name, json.loads(variables)) for _id, name, variables in environments], base, \
            {name: id_ for id_, name, _v in environments}

    def choose(self, app, label):
        choose(app, "Environment", label)

    def pictures(self, app, theme):
        """The open picker, the dialog on Staging, and the question before deleting it."""
        app.click(PICKER)
        app.wait(LIST)
        shot(app, f"environments-picker-{theme}")
        app.keys(ESCAPE)
        app.wait_gone(LIST)
        self.open_dialog(app)
        self.assertEqual(app.text(SELECTED), "Staging")
        shot(app, f"environments-dialog-{theme}")
        app.click(f'{DIALOG} button[aria-label="Delete Staging"]')
        app.wait('[role="alertdialog"]')
        self.assertIn('Delete environment "Staging"?', app.text('[role="alertdialog"]'))
        shot(app, f"environments-delete-{theme}")
        click_button(app, "Cancel", '[role="alertdialog"]')
        app.wait_gone('[role="alertdialog"]')
        app.keys(ESCAPE)
        app.wait_gone(DIALOG)

    # Test ----------------------------------------------------------------------------------------

    def test_two_environments_made_in_the_dialog_and_the_choice_kept_across_a_restart(self):
        app = self.start()
        create_project(app, "Weather")
        self.assertEqual(app.text(PICKER), "No environment")

        self.open_dialog(app)
        self.assertEqual(app.text(SELECTED), "Base variables")
        self.add_row(app, "version", "v2")
        self.create(app, "Local", "localhost:8080")
        self.create(app, "Staging", "staging.example.test")
        # A second host, switched off, and a key no {{name}} can reach, with the notes they bring.
        self.add_row(app, "host", "old.example.test")
        app.click(f'{DIALOG} input[aria-label="Use row 2"]')
        self.add_row(app, "api key", "k")
        app.wait_js("return document.querySelector(arguments[0]) !== null", 5, "the notes",
                    f'{DIALOG} ul[aria-label="Notes on the variables"]')
        self.assertEqual(app.texts(f'{DIALOG} ul[aria-label="Notes on the variables"] li'), [
            "\"api key\" can't be used as {{name}}: use letters, digits, _ . - and start with a letter or _",
            '"host" appears twice; the last switched-on row wins'])
        app.keys(ESCAPE)
        app.wait_gone(DIALOG)

        environments, base, ids = self.stored(app)
        staging = rows(("host", "staging.example.test"), ("host", "old.example.test"), ("api key", "k"))
        staging[1]["enabled"] = False
        self.assertEqual(environments, [("Local", rows(("host", "localhost:8080"))), ("Staging", staging)])
        self.assertEqual([json.loads(variables) for variables, _ in base], [rows(("version", "v2"))])

        self.choose(app, "Staging")
        wait_until(lambda: app.text(PICKER) == "Staging", 5, "the picker showing Staging")
        self.assertEqual(self.stored(app)[1][0][1], ids["Staging"])
        self.pictures(app, "light")
        self.finish(app)

        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
        again = self.start()
        self.assertEqual(again.root_classes(), ["dark"])
        open_project(again, "Weather")
        again.wait_js("return document.querySelector(arguments[0]).textContent === 'Staging'", 10,
                      "the kept choice", PICKER)
        self.pictures(again, "dark")
        self.finish(again)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")


if __name__ == "__main__":
    unittest.main(verbosity=2)
