"""End-to-end: every option of every dropdown chosen with the pointer in the real 1280 x 720 window.

The method picker in each editor section, the Authorization type and the API key's placement, and
the settings' language. An open list lies inside the window and on top of every pane: the point at
the middle of each of its rows belongs to that row (the response panel's divider took clicks meant
for "API Key" when the list was cut off by its section). A project card's menu opened near the
window's bottom edge opens upwards.
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from app import ENTER  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, PROJECT_NAME_FIELD, WorkspaceTestCase, click_button, create_project, mark, open_new_request_dialog,
    shot, submit_new_request)

WIDTH, HEIGHT = 1280, 720
LIST = '[role="listbox"]'
SECTION_TABS = '[role="tablist"][aria-label="Request sections"]'
METHODS = ["GET", "POST", "PUT", "DELETE", "PATCH", "HEAD", "OPTIONS"]
SECTIONS = ["Body", "Params", "Authorization", "Headers", "Settings"]
AUTH_TYPES = ["Inherit", "No Auth", "Bearer Token", "Basic Auth", "API Key"]
PLACEMENTS = ["Header", "Query Params"]
LANGUAGES = ["English", "Español"]

# For each row of the open list: its text and whether the point at its middle belongs to it.
ROWS_ON_TOP = """
return [...document.querySelectorAll('[role=option]')].map(o => {
  const r = o.getBoundingClientRect();
  const hit = document.elementFromPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  return [o.textContent, !!hit && o.contains(hit)];
});"""


class DropdownTest(WorkspaceTestCase):
    def open_list(self, app, picker):
        app.click(f'button[aria-label="{picker}"]')
        app.wait(LIST)
        left, top, right, bottom = app.rect(LIST)
        self.assertTrue(0 <= left and right <= WIDTH and 0 <= top and bottom <= HEIGHT,
                        f"the {picker} list lies inside the window: {[left, top, right, bottom]}")
        rows = app.js(ROWS_ON_TOP)
        self.assertEqual([text for text, on_top in rows if not on_top], [],
                         f"rows of the {picker} list that something else covers")
        return [text for text, _ in rows]

    def choose_each(self, app, picker, labels):
        """Chooses every label in turn with pointer clicks; the button then shows it whole."""
        for label in labels:
            self.assertEqual(self.open_list(app, picker), labels)
            app.click(mark(app, "return [...document.querySelectorAll('[role=option]')]"
                                ".find(o => o.textContent === arguments[0])", label))
            app.wait_gone(LIST)
            button = f'button[aria-label="{picker}"]'
            self.assertEqual(app.text(button), label)
            self.assertTrue(app.js("const s = document.querySelector(arguments[0]).querySelector('span');"
                                   "return s.scrollWidth <= s.clientWidth", button),
                            f"{label} fits in the {picker} button without being cut off")

    def test_every_option_of_every_dropdown_by_pointer(self):
        app = self.start()
        create_project(app, "Pickers")
        open_new_request_dialog(app)
        submit_new_request(app, "Pick", "GET")
        for section in SECTIONS:
            click_button(app, section, SECTION_TABS)
            self.choose_each(app, "Method", METHODS)
            if section == "Authorization":
                self.choose_each(app, "Auth type", AUTH_TYPES)
                app.wait('button[aria-label="Add to"]')
                self.choose_each(app, "Add to", PLACEMENTS)
                app.click('button[aria-label="Auth type"]')
                app.wait(LIST)
                shot(app, "dropdown-auth-type-open-light")
                app.click('button[aria-label="Auth type"]')
                app.wait_gone(LIST)

        # The settings' language, in the dialog over the home screen.
        app.click('[role="tab"]:first-child')
        app.click('button[aria-label="Settings"]')
        app.wait(DIALOG)
        self.choose_each(app, "Language", LANGUAGES)
        app.click('button[aria-label="Close settings"]')
        app.wait_gone(DIALOG)

        # Enough projects that the grid scrolls; the last card brought to the window's bottom edge
        # has no room below its menu button, so the menu opens above it.
        for index in range(8):
            app.js("[...document.querySelectorAll('section button')].find(b => b.textContent === 'New project').click()")
            app.wait(PROJECT_NAME_FIELD)
            app.type(PROJECT_NAME_FIELD, f"Filler {index}" + ENTER)
            app.wait_gone(DIALOG)
        app.wait_js("return document.querySelectorAll('[data-project]').length === 9", 10, "the nine cards")
        mark(app, "const cards = document.querySelectorAll('[data-project]'); "
                  "return cards[cards.length - 1].querySelector('button[aria-label=\"Project menu\"]')")
        last = "[data-e2e-target]"
        app.js("document.querySelector(arguments[0]).scrollIntoView({block: 'end'}); return null", last)
        button_top = app.rect(last)[1]
        self.assertGreater(button_top, HEIGHT - 120, "the menu button sits near the window's bottom")
        app.click(last)
        app.wait('[role="menu"]')
        menu = app.rect('[role="menu"]')
        self.assertLessEqual(menu[3], button_top, "the menu opens above its button")
        self.assertGreaterEqual(menu[1], 0)
        shot(app, "card-menu-upwards-light")

        self.finish(app)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")


if __name__ == "__main__":
    unittest.main()
