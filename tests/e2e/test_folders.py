"""End-to-end: the sidebar's tree of folders in the real window. Folders are made with New Folder,
nested and filled by dragging rows with the pointer, reordered, one closed by a click; after a
restart the same tree is back. Deleting a folder asks with what it holds and leaves none of its
rows in the database. Pictures of the tree and of a drag under way, light and dark. A tree too
long to draw whole keeps only the rows near the viewport in the page; a drag held at its bottom
edge scrolls it to the end, and a closed folder the pointer rests on opens to take the item."""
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
LONG = 120

# The list scrolled to its end, its last row (the folder) drawn.
AT_THE_END = """
const list = document.querySelector('[data-tree-root]');
return list.scrollTop + list.clientHeight >= list.scrollHeight - 1
  && [...document.querySelectorAll('[data-tree-row]')].some(row => row.dataset.id === 'archive');
"""


class FoldersTest(WorkspaceTestCase):
    def wait_tree(self, app, expected, what):
        wait_until(lambda: tree(app) == expected, 10, f"{what}: {expected}, shown {tree(app)}")

    def wait_tree_end(self, app, expected, what):
        """Waits for the last rows drawn (a long tree draws only those near the viewport)."""
        wait_until(lambda: tree(app)[-len(expected):] == expected, 10, f"{what}: {expected}, shown {tree(app)}")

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

    def test_a_long_tree_scrolls_under_a_drag_and_a_closed_folder_opens_to_take_the_item(self):
        app = self.start()
        create_project(app, "Long")
        self.finish(app)
        with sqlite3.connect(app.database) as db:
            uid = db.execute("SELECT uid FROM projects WHERE name = 'Long'").fetchone()[0]
            db.executemany("INSERT INTO requests (id, collection_id, project_id, name, method, url) "
                           "VALUES (?, NULL, ?, ?, 'GET', '')", [(f"item-{i}", uid, f"Item {i:03}") for i in range(LONG)])
            # After every request (rows without an order key come first): a closed folder holding one.
            db.execute("INSERT INTO collections (id, project_id, parent_id, name, sort_key, collapsed) "
                       "VALUES ('archive', ?, NULL, 'Archive', 'a0', 1)", (uid,))
            db.execute("INSERT INTO requests (id, collection_id, project_id, name, method, url) "
                       "VALUES ('old', 'archive', ?, 'Old', 'GET', '')", (uid,))
        app = self.start()
        open_project(app, "Long")
        wait_until(lambda: tree(app)[:2] == ["Item 000", "Item 001"], 10, "the long tree")
        drawn = app.js("return document.querySelectorAll('[data-tree-row]').length")
        self.assertLess(drawn, LONG / 2, "only the rows near the viewport are in the page")

        # Held at the list's bottom edge, the dragged row scrolls the list to its end.
        left, top, right, bottom = app.rect("[data-tree-root]")
        x1, y1 = row_point(app, "Item 000")
        app.drag_hold(x1, y1, x1, int(bottom) - 4)
        try:
            wait_until(lambda: app.js(AT_THE_END), 60, "the list scrolled to its end under the drag")
            self.assertEqual(tree(app)[-1], "Archive/+")
            # Rested on the closed folder, the pointer opens it; released there, the item goes in, last.
            app.move_held(*row_point(app, "Archive"))
            self.wait_tree_end(app, ["Archive/", "  Old"], "the folder opened under the pointer")
            app.drop()
        finally:
            app.release()
        self.wait_tree_end(app, ["Archive/", "  Old", "  Item 000"], "the item dropped into the folder")
        self.finish(app)
        with sqlite3.connect(app.database) as db:
            self.assertEqual(db.execute("SELECT collection_id FROM requests WHERE id = 'item-0'").fetchall(),
                             [("archive",)])
            self.assertEqual(db.execute("SELECT collapsed FROM collections").fetchall(), [(0,)])
        self.assertEqual(self.problems, [])


if __name__ == "__main__":
    unittest.main()
