"""End-to-end: the home screen and the settings dialog in the real window.

Start-up to the home screen, creating, searching, opening and deleting projects through the
cards, the card menu and the dialogs, the theme chosen in the settings applied to the page and
kept after a restart, with screenshots of each screen in light and dark. The interface must
write no console error or warning on the way.
"""
import os
import sqlite3
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from app import App, ENTER, ESCAPE  # noqa: E402

SEARCH = 'input[aria-label="Search project"]'
NAME_FIELD = 'input[placeholder="My Awesome API"]'
DESCRIPTION_FIELD = 'textarea[placeholder="What is this project about?"]'
CARDS = '[data-project] h3'
DIALOG = '[role="dialog"]'
MENU = '[role="menu"]'
TABS = '[role="tab"]'
# The background and text colour of the toast whose text is arguments[0].
TOAST_LOOK = """
const t = [...document.querySelectorAll('.Toastify__toast')].find(t => t.textContent.includes(arguments[0]));
if (!t) return null;
const s = getComputedStyle(t);
return [s.backgroundColor, s.color];"""


def card(name):
    """The whole card of the project: its name is the button that opens it."""
    return f'[data-project]:has([aria-label="Open project {name}"])'


class HomeTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)

    def start(self):
        app = App(self.tmp.name)
        self.addCleanup(app.quit)
        return app.start()

    def open_create_dialog(self, app):
        app.js("[...document.querySelectorAll('section button')].find(b => b.textContent === 'New project').click()")
        app.wait(NAME_FIELD)
        self.assertTrue(app.js("return document.activeElement === document.querySelector(arguments[0])", NAME_FIELD),
                        "the name field takes the focus")

    def create_project(self, app, name, description):
        self.open_create_dialog(app)
        app.type(NAME_FIELD, name)
        app.type(DESCRIPTION_FIELD, description)
        app.type(NAME_FIELD, ENTER)
        app.wait_gone(DIALOG)
        app.wait_js("return document.querySelector(arguments[0]) !== null", 10, "the new card", card(name))

    def toast_look(self, app, text):
        return app.wait_js(TOAST_LOOK, 5, f'the toast "{text}"', text)

    def shots(self, app, theme):
        """Home, the create dialog, the card menu, the delete dialog and settings, in one theme."""
        app.shot(f"home-{theme}")
        self.open_create_dialog(app)
        app.type(NAME_FIELD, "Draft name")
        app.shot(f"home-create-dialog-{theme}")
        app.keys(ESCAPE)
        app.wait_gone(DIALOG)
        app.click(f'{card("Weather")} button[aria-label="Project menu"]')
        app.wait(MENU)
        app.shot(f"home-card-menu-{theme}")
        app.click('[role="menuitem"]:nth-of-type(2)')
        app.wait(DIALOG)
        app.shot(f"home-delete-dialog-{theme}")
        app.click(f'{DIALOG} button[aria-label="Close"]')
        app.wait_gone(DIALOG)
        app.click('button[aria-label="Settings"]')
        app.wait(DIALOG)
        app.shot(f"settings-{theme}")
        app.click('button[aria-label="Close settings"]')
        app.wait_gone(DIALOG)

    def test_projects_search_tabs_delete_and_theme_kept_after_restart(self):
        app = self.start()
        self.assertEqual(app.texts(TABS), ["Home"])
        self.assertEqual(app.texts(CARDS), [])
        # The packaged pictures are thousands of pixels wide; the page holds them at the shown size.
        logo = app.wait_js("const i = document.querySelector('img[alt=\"Logo Ostrelan\"]');"
                           "return i.complete && i.naturalWidth > 0 && [i.src.slice(0, 5), i.naturalWidth, "
                           "Math.round(devicePixelRatio)]", 10, "the logo")
        self.assertEqual(logo, ["blob:", 208 * logo[2], logo[2]])

        self.create_project(app, "Billing API", "Invoices and payments")
        self.create_project(app, "Weather", "Forecasts for every town")
        self.create_project(app, "Doomed", "Goes away")
        self.assertEqual(app.texts(CARDS), ["Doomed", "Weather", "Billing API"])

        # Search narrows the cards as the user types; the clear button brings them all back.
        app.type(SEARCH, "bill")
        app.wait_js("return document.querySelectorAll(arguments[0]).length === 1", 5, "the filter", CARDS)
        self.assertEqual(app.texts(CARDS), ["Billing API"])
        self.assertIn("border-green-500", app.js("return document.querySelector('section').className"))
        app.click('button[aria-label="Clear search"]')
        app.wait_js("return document.querySelectorAll(arguments[0]).length === 3", 5, "all cards", CARDS)

        # Opening a card opens its tab; the menu button does not.
        app.click(f'{card("Doomed")} button[aria-label="Project menu"]')
        app.wait(MENU)
        self.assertEqual(app.texts(TABS), ["Home"])
        # The first click outside the menu only closes it, even on another card.
        weather = app.js("const r = document.querySelector(arguments[0]).getBoundingClientRect();"
                         "return [Math.round(r.left + r.width / 2), Math.round(r.bottom - 30)]", card("Weather"))
        app.click_at(*weather)
        app.wait_gone(MENU)
        self.assertEqual(app.texts(TABS), ["Home"])
        app.click(card("Doomed"))
        app.wait_js("return document.querySelectorAll(arguments[0]).length === 2", 5, "the tab", TABS)
        self.assertEqual(app.texts(TABS), ["Home", "Doomed"])
        self.assertEqual(app.js("return document.querySelector('[role=tab][aria-selected=true]').textContent"),
                         "Doomed")
        app.click(f"{TABS}:first-child")
        app.wait_js("return !document.querySelector('[data-layer=home]').classList.contains('invisible')", 5,
                    "the home layer")

        # Deleting through the card menu removes the card, the row and the project's tab.
        app.click(f'{card("Doomed")} button[aria-label="Project menu"]')
        app.wait(MENU)
        app.click('[role="menuitem"]:nth-of-type(2)')
        app.wait(DIALOG)
        self.assertIn('the project "Doomed"?', app.text(DIALOG))
        app.js("[...document.querySelectorAll('[role=dialog] button')].find(b => b.textContent === 'Delete Project')"
               ".click()")
        app.wait_gone(DIALOG)
        app.wait_js("return document.querySelectorAll(arguments[0]).length === 2", 5, "the card to go", CARDS)
        self.assertEqual(app.texts(TABS), ["Home"])

        # Light screenshots, then the theme switched to dark in the settings.
        self.assertNotIn("dark", app.root_classes())
        self.shots(app, "light")
        app.click('button[aria-label="Settings"]')
        app.wait(DIALOG)
        app.js("[...document.querySelectorAll('[role=dialog] button')].find(b => b.textContent === 'Dark').click()")
        app.wait_js("return document.documentElement.classList.contains('dark')", 5, "the dark class")
        self.assertEqual(app.root_classes(), ["dark"])
        app.wait_js("return document.querySelector('[role=dialog] h3').textContent === 'Appearance dark'", 5,
                    "the heading")
        # The toast announcing the change, raised while the page was still light, is dark itself.
        self.assertEqual(self.toast_look(app, "Theme changed to dark"), ["rgb(18, 18, 18)", "rgb(255, 255, 255)"])
        app.js("[...document.querySelectorAll('[role=dialog] button')].find(b => b.textContent === 'Light').click()")
        app.wait_js("return !document.documentElement.classList.contains('dark')", 5, "the light class")
        self.assertEqual(self.toast_look(app, "Theme changed to dark"), ["rgb(255, 255, 255)", "rgb(117, 117, 117)"])
        self.assertEqual(self.toast_look(app, "Theme changed to light"), ["rgb(255, 255, 255)", "rgb(117, 117, 117)"])
        app.js("[...document.querySelectorAll('[role=dialog] button')].find(b => b.textContent === 'Dark').click()")
        app.wait_js("return document.documentElement.classList.contains('dark')", 5, "the dark class")
        app.js("document.querySelectorAll('.Toastify__close-button').forEach(b => b.click()); return null")
        app.wait_gone(".Toastify__toast")
        app.click('button[aria-label="Close settings"]')
        app.wait_gone(DIALOG)
        self.shots(app, "dark")
        problems = app.console_problems()
        app.quit()

        with sqlite3.connect(app.database) as db:
            self.assertEqual(db.execute("SELECT value FROM settings WHERE key = 'theme'").fetchone(), ("dark",))
            self.assertEqual(sorted(r[0] for r in db.execute("SELECT name FROM projects")),
                             ["Billing API", "Weather"])

        # After a restart the page comes up dark with the same projects.
        again = self.start()
        self.assertEqual(again.root_classes(), ["dark"])
        again.wait_js("return document.querySelectorAll(arguments[0]).length === 2", 10, "the projects", CARDS)
        self.assertEqual(again.texts(CARDS), ["Weather", "Billing API"])
        problems += again.console_problems()
        again.quit()
        self.assertEqual(problems, [], "the interface wrote console errors or warnings")


if __name__ == "__main__":
    unittest.main(verbosity=2)
