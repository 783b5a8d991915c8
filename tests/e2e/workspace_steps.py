"""What a user does in a project's workspace, shared by the end-to-end tests that drive it:
pointer clicks on buttons found by their text, toasts, and the steps from a new project to a
request with a URL and a finished send, and the test case that runs the program. Checks stay in
the tests."""
import json
import tempfile
import unittest

from app import App, ENTER, wait_until

URL_FIELD = 'input[aria-label="Request URL"]'
# The body editors' text boxes (CodeMirror's editable element carries the name).
JSON_FIELD = '[role="textbox"][aria-label="JSON body"]'
NAME_FIELD = 'input[placeholder="e.g. Get User Profile"]'
PROJECT_NAME_FIELD = 'input[placeholder="My Awesome API"]'
DIALOG = '[role="dialog"]'
# Request rows only: folder rows say whether they are open, and menu buttons that they open a menu.
ROWS = 'ul[aria-label="Requests"] button:not([aria-expanded]):not([aria-haspopup])'
TOASTS = ".Toastify__toast"
DIVIDER = '[role="separator"][aria-label="Resize response panel"]'
RESPONSE = 'section[aria-label="Response"]'


def mark(app, script, *args):
    """Marks the element the script returns as the click target; fails when there is none."""
    found = app.js(f"""
        document.querySelectorAll('[data-e2e-target]').forEach(e => e.removeAttribute('data-e2e-target'));
        const e = (() => {{ {script} }})();
        if (!e) return false;
        e.setAttribute('data-e2e-target', '');
        return true;""", *args)
    if not found:
        raise AssertionError(f"nothing to click for {args}")
    return "[data-e2e-target]"


def editor_text(app, css):
    """The text a body editor shows, line by line; the bodies typed here are short enough to be
    drawn whole."""
    return app.js("""return [...document.querySelector(arguments[0]).querySelectorAll('.cm-line')]
                       .map(line => line.textContent).join('\\n')""", css)


def click_button(app, text, scope="body"):
    """Clicks, with a real pointer click, the button in `scope` whose text is exactly `text`."""
    app.click(mark(app, "return [...document.querySelector(arguments[0]).querySelectorAll('button')]"
                        ".find(b => b.textContent.trim() === arguments[1])", scope, text))


def choose(app, picker, label):
    """Opens the drop-down named `picker` and clicks its option `label` with the pointer."""
    app.click(f'button[aria-label="{picker}"]')
    app.wait('[role="listbox"]')
    app.click(mark(app, "return [...document.querySelectorAll('[role=option]')].find(o => o.textContent === arguments[0])",
                   label))
    app.wait_gone('[role="listbox"]')


def wait_toast(app, text):
    app.wait_js("return [...document.querySelectorAll(arguments[0])].some(t => t.textContent.includes(arguments[1]))",
                10, f'the toast "{text}"', TOASTS, text)


def dismiss_toasts(app):
    app.js("document.querySelectorAll('.Toastify__close-button').forEach(b => b.click()); return null")
    app.wait_gone(TOASTS)


def shot(app, name):
    """A picture of the main window without toasts over it."""
    dismiss_toasts(app)
    app.shot(name)


def wait_sent(app):
    """Waits until the send has ended (the button reads Send again)."""
    app.wait_js("return [...document.querySelectorAll('button')].some(b => b.textContent === 'Send' && !b.disabled)",
                20, "the send to end")


def send_to(app, received):
    """Clicks Send and returns what the loopback server received (its list `received`) for it."""
    before = len(received)
    click_button(app, "Send")
    wait_sent(app)
    wait_until(lambda: len(received) > before, 10, "the request at the server")
    return received[-1]


def create_project(app, name):
    """Creates a project through the home screen's dialog and opens it."""
    app.js("[...document.querySelectorAll('section button')].find(b => b.textContent === 'New project').click()")
    app.wait(PROJECT_NAME_FIELD)
    app.type(PROJECT_NAME_FIELD, name + ENTER)
    app.wait_gone(DIALOG)
    open_project(app, name)


def open_project(app, name):
    card = f'[aria-label="Open project {name}"]'
    app.wait(card)
    app.click(card)
    app.wait('aside input[placeholder="Filter..."]')


def open_new_request_dialog(app):
    click_button(app, "New Request", "aside")
    app.wait(NAME_FIELD)


def submit_new_request(app, name, method):
    """Chooses the method in the open dialog, names the request and submits with Enter."""
    if method != "GET":
        click_button(app, method, DIALOG)
    app.type(NAME_FIELD, name + ENTER)
    app.wait_gone(DIALOG)
    app.wait(URL_FIELD)


def select_request(app, name):
    app.wait_js("return [...document.querySelectorAll(arguments[0])].some(r => r.lastChild.textContent === arguments[1])",
                10, f"the row {name}", ROWS, name)
    app.click(mark(app, "return [...document.querySelectorAll(arguments[0])].find(r => r.lastChild.textContent === arguments[1])",
                   ROWS, name))
    app.wait(URL_FIELD)


def choose_menu_entry(app, label):
    """Clicks the open menu's entry that starts with `label` (an entry ends with its key)."""
    app.click(mark(app, "return [...document.querySelectorAll('[role=menuitem]')]"
                        ".find(e => e.textContent.startsWith(arguments[0]))", label))
    app.wait_gone('[role="menu"]')


def set_url(app, url):
    """Replaces the URL field's text by typing, as a user does after selecting it all."""
    app.js("document.querySelector(arguments[0]).select()", URL_FIELD)
    app.type(URL_FIELD, url)


# Runs one statement of the page's own SQL through the bridge, as the interface core does.
PAGE_SQL = """
const [command, query, values, done] = arguments;
window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify({cmd: `plugin:sql|${command}`,
  args: {db: "sqlite:ostrelan.db", query, values}}))
  .then(v => done({ok: v}), e => done({err: String(e && e.message !== undefined ? e.message : e)}));
"""


def page_sql(app, command, query, *values):
    answer = app.driver.execute_async(PAGE_SQL, command, query, list(values))
    if "err" in answer:
        raise AssertionError(f"{query}: {answer['err']}")
    return answer["ok"]


def put_variables(app, project, base, environments=(), active=None):
    """Writes the project's base variables and its environments ([(name, rows)]), `active` the
    one its requests resolve against; rows are (key, value). The workspace reads them when the
    project is next opened."""
    def table(rows):
        return json.dumps([{"key": k, "value": v, "enabled": True, "secret": False} for k, v in rows])

    uid = page_sql(app, "select", "SELECT uid FROM projects WHERE name = $1", project)[0]["uid"]
    active_id = None
    for index, (name, rows) in enumerate(environments):
        env_id = f"{uid}-env-{index}"
        page_sql(app, "execute", "INSERT INTO environments (id, project_id, name, variables) VALUES ($1, $2, $3, $4)",
                 env_id, uid, name, table(rows))
        if name == active:
            active_id = env_id
    page_sql(app, "execute", "INSERT INTO project_variables (project_id, variables, active_environment_id) "
             "VALUES ($1, $2, $3)", uid, table(base), active_id)


def drag_divider(app, y):
    """Drags the divider above the response panel by its middle to `y` with the pointer, and waits
    for the panel to reach the window's bottom from there (720 - y px)."""
    left, top, right, bottom = app.rect(DIVIDER)
    app.drag(int((left + right) / 2), int((top + bottom) / 2), int((left + right) / 2), y)
    app.wait_js("return document.querySelector(arguments[0]).getBoundingClientRect().height === arguments[1]", 5,
                f"the response panel at {720 - y} px", RESPONSE, 720 - y)


class WorkspaceTestCase(unittest.TestCase):
    """Each test runs the program in its own folder; the console problems of every run are kept in
    `self.problems` (their messages) for the test to check at its end."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.problems = []

    def start(self):
        app = App(self.tmp.name)
        self.addCleanup(app.quit)
        return app.start()

    def finish(self, app):
        """Ends the program; the console problems written until then are kept for the end."""
        app.quit()
        self.problems += app.console_problem_messages()


# The sidebar's tree as lines: a folder as "name/" ("name/+" when closed), a request as its name,
# each indented two spaces per level.
TREE_LINES = """
const lines = (ul, depth) => [...ul.children].flatMap(li => {
  const row = li.querySelector(':scope > [data-tree-row]');
  const pad = '  '.repeat(depth);
  if (row.dataset.kind === 'folder') {
    const button = row.querySelector('button[aria-expanded]:not([aria-haspopup])');
    const inner = li.querySelector(':scope > ul');
    return [pad + button.textContent + '/' + (button.getAttribute('aria-expanded') === 'false' ? '+' : ''),
            ...(inner ? lines(inner, depth + 1) : [])];
  }
  return [pad + row.querySelector('button:not([aria-haspopup])').lastChild.textContent];
});
const list = document.querySelector('ul[aria-label="Requests"]');
return list ? lines(list, 0) : [];
"""


def tree(app):
    return app.js(TREE_LINES)


def tree_row(app, name):
    """The CSS of the tree row (folder or request) shown with this name; fails when there is none."""
    return mark(app, """return [...document.querySelectorAll('[data-tree-row]')].find(row => {
        const b = row.querySelector(row.dataset.kind === 'folder' ? 'button[aria-expanded]:not([aria-haspopup])'
                                                                   : 'button:not([aria-haspopup])');
        return b && b.lastChild.textContent === arguments[0]; })""", name)


def row_point(app, name, height=0.5):
    """A point in the middle of the named row, `height` of the way down it."""
    left, top, right, bottom = app.rect(tree_row(app, name))
    return int((left + right) / 2), int(top + (bottom - top) * height)


def new_folder(app, name):
    """New Folder, then the name typed into its field and kept with Enter."""
    app.click('aside button[aria-label="New Folder"]')
    app.wait('input[aria-label="Folder name"]')
    app.js("document.querySelector('input[aria-label=\"Folder name\"]').select(); return null")
    app.type('input[aria-label="Folder name"]', name + ENTER)
    app.wait_gone('input[aria-label="Folder name"]')


def drag_row(app, name, onto, height):
    """Drags the named row with the pointer onto the row `onto`, released `height` of the way down
    it (under a quarter: before it; over three quarters: after it; between, into a folder)."""
    x1, y1 = row_point(app, name)
    x2, y2 = row_point(app, onto, height)
    app.drag(x1, y1, x2, y2)


def open_row_menu(app, name):
    """Opens a row's "…" menu with a pointer click (the button shows while the row is hovered): a
    request's ("More actions for …") or a folder's ("Actions for …")."""
    x, y = row_point(app, name)
    app.hover(x, y)
    button = mark(app, "return document.querySelector(`button[aria-label=\"More actions for ${arguments[0]}\"]`)"
                       " || document.querySelector(`button[aria-label=\"Actions for ${arguments[0]}\"]`)", name)
    left, top, right, bottom = app.rect(button)
    app.click_at(int((left + right) / 2), int((top + bottom) / 2))
    app.wait('[role="menu"]')
