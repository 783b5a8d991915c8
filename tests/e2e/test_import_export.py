"""End-to-end: import and export in the real window, through GTK's file dialogs.

A Postman collection with nested folders, collection variables and folder auth is chosen with the
Import button's dialog; the preview and the report are shown, and the imported request, sent
against the loopback echo server, carries the folder's token and the folder's header from the
collection's variables. The project is then exported as Ostrelan's file through the save dialog,
deleted, and imported again (in the dark theme), with the same tree. Files dropped on the window
open the same preview. Pictures of the preview, the report and the export dialog, in both themes.
The interface may write no console error or warning.
"""
import json
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from app import wait_until  # noqa: E402
from file_dialogs import choose_file, drop_files, save_as  # noqa: E402
from test_requests import start_echo_server  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, WorkspaceTestCase, click_button, choose_menu_entry, select_request, send_to, shot, tree, wait_toast)

CARD_MENU = '[aria-label="Project menu"]'


def collection(base):
    """A Postman v2.1 collection: the token comes from a collection variable through the folder's
    bearer auth, the request inherits it (no auth of its own) and has a switched-off header; the
    other request carries an API key typed in, which an export names."""
    return {
        "info": {"name": "Crew API", "description": "People and teams.",
                 "schema": "https://schema.getpostman.com/json/collection/v2.1.0/collection.json"},
        "variable": [{"key": "baseUrl", "value": base}, {"key": "token", "value": "t0ken-from-postman"}],
        "item": [
            {"name": "Health", "request": {"method": "GET", "url": "{{baseUrl}}/health", "auth": {"type": "noauth"},
                                           "header": [{"key": "X-Api-Key", "value": "literal-key"}]}},
            {"name": "People", "auth": {"type": "bearer", "bearer": [{"key": "token", "value": "{{token}}"}]},
             "item": [
                 {"name": "Teams", "item": [
                     {"name": "List teams", "request": {
                         "method": "GET",
                         "header": [{"key": "X-Team", "value": "core"},
                                    {"key": "X-Debug", "value": "1", "disabled": True}],
                         "url": {"raw": "{{baseUrl}}/teams?page=2", "host": ["{{baseUrl}}"], "path": ["teams"],
                                 "query": [{"key": "page", "value": "2"}]}}},
                 ]},
             ]},
        ],
        "event": [{"listen": "prerequest", "script": {"exec": ["console.log('never run')"]}}],
    }


class ImportExportTest(WorkspaceTestCase):
    def setUp(self):
        super().setUp()
        self.base, self.received, close = start_echo_server()
        self.addCleanup(close)
        self.collection_path = os.path.join(self.tmp.name, "crew.postman_collection.json")
        with open(self.collection_path, "w") as f:
            json.dump(collection(self.base), f)
        self.export_path = os.path.join(self.tmp.name, "exports", "crew export.json")
        os.makedirs(os.path.dirname(self.export_path))

    def import_through_dialog(self, app, path, theme):
        click_button(app, "Import", 'section[aria-label="Your projects"]')
        choose_file(path)
        app.wait_js("return document.querySelector(arguments[0])?.textContent.includes('A new project')", 15,
                    "the preview", DIALOG)
        shot(app, f"import-preview-{theme}")
        preview = app.text(DIALOG)
        click_button(app, "Import", DIALOG)
        app.wait_js("return document.querySelector(arguments[0])?.textContent.startsWith('Import finished')", 15,
                    "the report", DIALOG)
        shot(app, f"import-report-{theme}")
        return preview

    def open_imported(self, app):
        click_button(app, 'Open "Crew API"', DIALOG)
        app.wait_gone(DIALOG)
        app.wait('aside input[placeholder="Filter..."]')
        app.wait_js("return document.querySelectorAll('[data-tree-row]').length === 4", 15, "the imported tree")

    def test_import_send_export_delete_and_import_again(self):
        app = self.start()
        preview = self.import_through_dialog(app, self.collection_path, "light")
        self.assertIn("Postman Collection v2.1 from crew.postman_collection.json", preview)
        self.assertIn("Crew API2 folders · 2 requests · 0 environments", preview)
        self.assertIn("pre-request and test scripts", preview)

        self.open_imported(app)
        self.assertEqual(tree(app), ["Health", "People/", "  Teams/", "    List teams"])
        select_request(app, "List teams")
        got = send_to(app, self.received)
        self.assertEqual((got["path"], got["query"]), ("/teams", "page=2"))
        self.assertEqual(got["headers"].get("authorization"), "Bearer t0ken-from-postman")
        self.assertEqual(got["headers"].get("x-team"), "core")
        self.assertNotIn("x-debug", got["headers"])
        select_request(app, "Health")
        self.assertNotIn("authorization", send_to(app, self.received)["headers"])

        # Export as Ostrelan's own file, through the save dialog.
        app.click('[role="tab"]:first-child')
        app.click(CARD_MENU)
        choose_menu_entry(app, "Export")
        app.wait_js("return document.querySelector(arguments[0])?.textContent.includes('Credentials typed in')", 15,
                    "the export notices", DIALOG)
        self.assertIn("Health (X-Api-Key header)", app.text(DIALOG))
        shot(app, "export-dialog-light")
        click_button(app, "Export…", DIALOG)
        save_as(self.export_path)
        wait_toast(app, f'Exported "Crew API" to {self.export_path}')
        app.wait_gone(DIALOG)
        with open(self.export_path) as f:
            exported = json.load(f)
        self.assertEqual((exported["format"], exported["project"]["name"]), ("ostrelan-project", "Crew API"))
        self.finish(app)

        # Dark, deleted, and back from the exported file.
        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
        again = self.start()
        again.click(CARD_MENU)
        choose_menu_entry(again, "Delete")
        click_button(again, "Delete Project", DIALOG)
        again.wait_gone('[aria-label="Open project Crew API"]')
        preview = self.import_through_dialog(again, self.export_path, "dark")
        self.assertIn("Ostrelan project from crew export.json", preview)
        self.open_imported(again)
        self.assertEqual(tree(again), ["Health", "People/", "  Teams/", "    List teams"])
        select_request(again, "List teams")
        self.assertEqual(send_to(again, self.received)["headers"].get("authorization"), "Bearer t0ken-from-postman")

        # Files dropped on the window open the same preview.
        again.click('[role="tab"]:first-child')
        drop_files(again, [("dropped.json", json.dumps(collection(self.base)))])
        again.wait_js("return document.querySelector(arguments[0])?.textContent.includes('from dropped.json')", 15,
                      "the preview of the dropped file", DIALOG)
        click_button(again, "Cancel", DIALOG)
        again.wait_gone(DIALOG)
        self.finish(again)
        self.assertEqual(self.problems, [])


if __name__ == "__main__":
    unittest.main()
