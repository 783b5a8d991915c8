"""End-to-end: the response panel's height in the real 1280 x 720 window.

At the built-in height the request sections get at least half of the editor column; a height
dragged with the pointer is kept in the settings and the panel opens at it after a restart.
The interface may write no console error or warning on the way.
"""
import os
import sqlite3
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from app import wait_until  # noqa: E402
from workspace_steps import (  # noqa: E402
    RESPONSE, WorkspaceTestCase, create_project, drag_divider, open_new_request_dialog, open_project, select_request,
    shot, submit_new_request)

EDITOR = '[data-testid="request-editor"]'
SECTIONS = '[data-testid="request-section"]'


def height(app, css):
    top_bottom = app.rect(css)
    return top_bottom[3] - top_bottom[1]


class PanelHeightTest(WorkspaceTestCase):
    def test_default_leaves_half_to_the_sections_and_a_dragged_height_survives_a_restart(self):
        app = self.start()
        create_project(app, "Heights")
        open_new_request_dialog(app)
        submit_new_request(app, "Tall", "GET")
        self.assertEqual(height(app, RESPONSE), 200)
        self.assertGreaterEqual(height(app, SECTIONS), height(app, EDITOR) / 2,
                                "the sections get at least half of the editor column")
        shot(app, "panel-default-light")

        # The divider dragged up to 400 px from the top: the panel is then 320 px high.
        drag_divider(app, 400)

        def stored():
            with sqlite3.connect(app.database) as db:
                return db.execute("SELECT value FROM settings WHERE key = 'response_pane_height'").fetchone()

        wait_until(lambda: stored() == ("320",), 5, "the height in the settings")
        self.finish(app)

        again = self.start()
        open_project(again, "Heights")
        select_request(again, "Tall")
        self.assertEqual(height(again, RESPONSE), 320)
        shot(again, "panel-dragged-light")
        self.finish(again)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")


if __name__ == "__main__":
    unittest.main()
