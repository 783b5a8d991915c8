"""End-to-end: the sidebar's tree of folders in the real window. Folders are made with New Folder,
nested and filled by dragging rows with the pointer, reordered, one closed by a click; after a
restart the same tree is back. Deleting a folder asks with what it holds and leaves none of its
rows in the database. Pictures of the tree and of a drag under way, light and dark."""
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from workspace_steps import (  # noqa: E402
    DIALOG, WorkspaceTestCase, click_button, create_project, new_folder, open_new_request_dialog, open_project,
    row_point, drag_row, shot, submit_new_request, tree, tree_row)
from app import ESCAPE, wait_until  # noqa: E402

PROJECT = "Tree"


class FoldersTest(WorkspaceTestCase):
    def wait_tree(self, app, expected, what):
        wait_until(lambda: tree(app) == expected, 10, f"{what}: {expected}, shown {tree(app)}")

    def drag_picture(self, app, theme):
        """Holds "Health" over the middle of "Tokens", so the folder is framed as the place it
        would land, and pictures that; Escape then ends the drag without a move."""
        x1, y1 = row_point(app, "Health")
        x2, y2 = row_point(app, "Tokens", 0.5)
        app.drag_hold(x1, y1, x2, y2)
        try:
            app.wait('[data-tree-row][data-drop="into"]', 5)
            shot(app, f"folders-drag-{theme}")
            app.keys(ESCAPE)
            app.wait_gone("[data-tree-row][data-drop]", 5)
        finally:
            app.release()

    def test_a_tree_made_by_dragging_is_back_after_a_restart_and_a_folder_deletes_whole(self):
        app = self.start()
        create_project(app, PROJECT)
        for name, method in (("Login", "POST"), ("Refresh", "POST"), ("Health", "GET")):
            open_new_request_dialog(app)
            submit_new_request(app, name, method)
        new_folder(app, "Auth")
        new_folder(app, "Tokens")
        self.wait_tree(app, ["Login", "Refresh", "Health", "Auth/", "Tokens/"], "made at the top level, last")

        drag_row(app, "Tokens", "Auth", 0.5)
        self.wait_tree(app, ["Login", "Refresh", "Health", "Auth/", "  Tokens/"], "a folder dropped into another")
        drag_row(app, "Login", "Auth", 0.5)
        self.wait_tree(app, ["Refresh", "Health", "Auth/", "  Tokens/", "  Login"], "a request dropped into a folder")
        drag_row(app, "Refresh", "Tokens", 0.5)
        self.wait_tree(app, ["Health", "Auth/", "  Tokens/", "    Refresh", "  Login"], "into a nested folder")
        drag_row(app, "Login", "Tokens", 0.1)
        self.wait_tree(app, ["Health", "Auth/", "  Login", "  Tokens/", "    Refresh"], "dropped on a row's top: before it")
        # Released on the list's empty part: last at the top level.
        left, top, right, bottom = app.rect("[data-tree-root]")
        x1, y1 = row_point(app, "Health")
        app.drag(x1, y1, int((left + right) / 2), int(bottom) - 30)
        self.wait_tree(app, ["Auth/", "  Login", "  Tokens/", "    Refresh", "Health"], "dropped below every row")
        shot(app, "folders-tree-light")
        self.drag_picture(app, "light")
        self.assertEqual(tree(app)[-1], "Health", "Escape ended the drag without a move")
        app.click(tree_row(app, "Tokens"))
        self.wait_tree(app, ["Auth/", "  Login", "  Tokens/+", "Health"], "a folder closed by a click")
        self.finish(app)

        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
        app = self.start()
        open_project(app, PROJECT)
        self.wait_tree(app, ["Auth/", "  Login", "  Tokens/+", "Health"], "after a restart")
        app.click(tree_row(app, "Tokens"))
        self.wait_tree(app, ["Auth/", "  Login", "  Tokens/", "    Refresh", "Health"], "opened again")
        shot(app, "folders-tree-dark")
        self.drag_picture(app, "dark")

        # The question counts what goes with the folder; the database keeps none of it.
        app.js("document.querySelector(arguments[0]).focus(); return null", tree_row(app, "Auth") + " button")
        app.keys("\ue017")  # Delete
        app.wait(DIALOG)
        self.assertIn('Delete "Auth" with 1 folder and 2 requests?', app.text(DIALOG))
        click_button(app, "Delete Folder", DIALOG)
        app.wait_gone(DIALOG)
        self.wait_tree(app, ["Health"], "the folder deleted")
        self.finish(app)
        with sqlite3.connect(app.database) as db:
            self.assertEqual(db.execute("SELECT count(*) FROM collections").fetchall(), [(0,)])
            self.assertEqual(db.execute("SELECT name FROM requests").fetchall(), [("Health",)])
            self.assertEqual(db.execute("SELECT count(*) FROM request_body").fetchall(), [(1,)])
        self.assertEqual(self.problems, [])


if __name__ == "__main__":
    unittest.main()
