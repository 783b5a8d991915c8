"""End-to-end: the project workspace, the request editor and the response panel in the real window.

The road of one request against a loopback server (create a project and a request, URL and JSON
body typed in, Send, status, time and tree, Ctrl+S, restart, the request found with its saved
values), then a 404 in red, a failed send's toast, the response gone after leaving the tab, markup
in bodies shown as text and never run, and Cancel of a request that never gets an answer. A body
over 1 MiB, which the bridge hands over in pieces, shown whole, and those pieces handed out once and
only to the page that got the answer.
Screenshots of the workspace, the JSON tree, a collapsed tree and the headers, light and dark.
The interface may write no console error or warning but the two lines of the failed send.
"""
import json
import os
import socket
import sqlite3
import sys
import threading
import unittest
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(__file__))
from app import CONTROL, ENTER, wait_until  # noqa: E402
from workspace_steps import (  # noqa: E402
    DIALOG, JSON_FIELD, NAME_FIELD, ROWS, TOASTS, URL_FIELD, WorkspaceTestCase, click_button, create_project,
    dismiss_toasts, drag_divider, editor_text, mark, open_new_request_dialog, open_project, select_request, set_url,
    shot, submit_new_request, wait_sent, wait_toast)

RIGHT = "\ue014"

JSON_BOX = '[data-testid="json-code-editor"]'
RESPONSE = 'section[aria-label="Response"]'

# A response with every kind of tree line: nested containers, strings, numbers, booleans, null.
THINGS = {
    "id": 42,
    "name": "Ada",
    "active": True,
    "score": 1.5,
    "manager": None,
    "tags": ["admin", "ops", "on-call"],
    "address": {"city": "Lyon", "geo": {"lat": 45.76, "lng": 4.84}},
    "projects": [{"key": "ost", "open": False}, {"key": "api", "open": True}],
}
MARKUP = '<img src=x onerror="window.__ran = (window.__ran || 0) + 1"><b>bold</b>'
# A body of 2.5 MB (three pieces of at most 1 MiB) whose characters take one to four bytes.
BIG_ITEMS = 40_000
BIG = json.dumps({"items": [{"id": i, "name": f"élément ✓ {i} 😀", "ok": i % 2 == 0} for i in range(BIG_ITEMS)]},
                 ensure_ascii=False)

# The bridge as the page reaches it, with large strings taken apart: the answer, every piece of its
# one large string, then the same piece again, an id never given out and a malformed piece call;
# then the answer asked for as text, with its large string apart (as the interface asks) and whole.
TAKE_APART = """
const [url, done] = arguments;
const post = (call) => window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify(call))
  .then(ok => ({ok}), e => ({err: e.message}));
const piece = (id, piece) => post({cmd: "large_string_piece", args: {id, piece}});
(async () => {
  const args = {method: "GET", url, headers: {}, body: null};
  const {value, largeStrings} = (await post({largeStrings: true, cmd: "make_http_request", args})).ok;
  const [{id, path, pieces}] = largeStrings;
  const parts = [];
  for (let index = 0; index < pieces; index++) parts.push((await piece(id, index)).ok);
  done({body: value.body, path, pieces, text: parts.join(""), kept: largeStrings.length,
        bytes: parts.map(p => new TextEncoder().encode(p).length),
        again: await piece(id, 0), unknown: await piece("0".repeat(32), 0), malformed: await piece(id, -1),
        whole: (await post({cmd: "make_http_request", args})).ok.body,
        ...await asText(args)});
})();
const asText = async (args) => {
  const apart = (await post({answerAsText: true, largeStrings: true, cmd: "make_http_request", args})).ok;
  const {value, largeStrings: [{id, path, pieces}]} = JSON.parse(apart);
  const parts = [];
  for (let index = 0; index < pieces; index++) parts.push((await piece(id, index)).ok);
  const whole = (await post({answerAsText: true, cmd: "make_http_request", args})).ok;
  return {textKinds: [typeof apart, typeof whole], textApart: {status: value.status, body: value.body, path},
          textPieces: parts.join(""), textWhole: JSON.parse(whole).body};
};
"""


class Server(ThreadingHTTPServer):
    daemon_threads = True


def start_server():
    """Loopback server: /things echoes JSON, /missing is a 404, /markup answers HTML as text,
    /markup-json holds markup in a JSON string, /big is 2.5 MB of JSON, /hang never answers until
    the server stops."""
    stop = threading.Event()

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def answer(self, status, body, content_type="application/json"):
            data = body.encode()
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
            self.send_header("X-Served-By", "e2e-loopback")
            self.end_headers()
            self.wfile.write(data)

        def handle_any(self):
            length = int(self.headers.get("Content-Length") or 0)
            sent = self.rfile.read(length).decode() if length else ""
            path = self.path.split("?")[0]
            if path == "/things":
                self.answer(200, json.dumps({**THINGS, "method": self.command, "received": sent}))
            elif path == "/missing":
                self.answer(404, json.dumps({"error": "no such thing"}))
            elif path == "/markup":
                self.answer(200, MARKUP, "text/html")
            elif path == "/markup-json":
                self.answer(200, json.dumps({"html": MARKUP}))
            elif path == "/big":
                self.answer(200, BIG)
            elif path == "/hang":
                stop.wait(120)
            else:
                self.answer(500, "unexpected path")

        do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()

    def close():
        stop.set()
        server.shutdown()
        server.server_close()

    return f"http://127.0.0.1:{server.server_address[1]}", close


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


# Page helpers ------------------------------------------------------------------------------------

def toast_texts(app):
    return app.texts(TOASTS)


def status(app):
    return app.js("""
        const s = [...document.querySelectorAll(arguments[0] + ' span')].find(e => e.textContent.startsWith('Status: '));
        return s ? [s.textContent, getComputedStyle(s).color] : null;""", RESPONSE)


def time_text(app):
    return app.js("""
        const s = [...document.querySelectorAll(arguments[0] + ' span')].find(e => e.textContent.startsWith('Time: '));
        return s ? s.textContent : null;""", RESPONSE)


def pane_text(app):
    return app.text(RESPONSE)


def collapse(app, key):
    """A real click on the collapse button of the tree line of member `key`."""
    app.click(mark(app, """return [...document.querySelectorAll(arguments[0] + ' button[aria-label="Collapse"]')]
                             .find(b => b.parentElement.textContent.startsWith('"' + arguments[1] + '"'))""",
                   RESPONSE, key))


def saved_url(app, name):
    with sqlite3.connect(app.database) as db:
        row = db.execute("SELECT url FROM requests WHERE name = ?", (name,)).fetchone()
    return row and row[0]


def type_json(app, keys):
    """Types into the JSON editor as a user does: its own pairing closes brackets and quotes, so
    the keys step over each closing quote with the right arrow."""
    app.type(JSON_FIELD, keys)


class WorkspaceTest(WorkspaceTestCase):
    def setUp(self):
        super().setUp()
        self.base, close = start_server()
        self.addCleanup(close)

    # Steps ---------------------------------------------------------------------------------------

    def create_request(self, app, name, method):
        open_new_request_dialog(app)
        self.assertTrue(app.js("return document.activeElement === document.querySelector(arguments[0])", NAME_FIELD))
        submit_new_request(app, name, method)
        self.assertEqual(app.texts(f"{ROWS}[aria-current=true]"), [method + name])

    def set_url(self, app, url):
        set_url(app, url)
        self.assertEqual(app.js("return document.querySelector(arguments[0]).value", URL_FIELD), url)

    def send(self, app):
        click_button(app, "Send")
        wait_sent(app)

    def choose_json(self, app):
        app.click('input[name="bodyType"][value="json"]')
        app.wait(JSON_FIELD)

    def screens(self, app, theme):
        """The workspace, the tree, a collapsed tree and the headers view, in one theme."""
        select_request(app, "Create thing")
        shot(app, f"workspace-{theme}")
        click_button(app, "New Request", "aside")
        app.wait(NAME_FIELD)
        app.type(NAME_FIELD, "Get user profile")
        click_button(app, "PATCH", DIALOG)
        shot(app, f"workspace-new-request-{theme}")
        click_button(app, "Cancel", DIALOG)
        app.wait_gone(DIALOG)
        self.send(app)
        app.wait(f'{RESPONSE} button[aria-label="Collapse"]')
        shot(app, f"editor-json-tree-{theme}")
        # Collapse "address" and "projects": their summaries stand on the header lines.
        for key in ("address", "projects"):
            collapse(app, key)
        app.wait_js("return document.querySelector(arguments[0]).textContent.includes('Array(2)')", 5,
                    "the collapsed summary", RESPONSE)
        self.assertIn('"address": {{...}}', pane_text(app))
        shot(app, f"response-tree-collapsed-{theme}")
        click_button(app, "Headers", RESPONSE)
        app.wait_js("return document.querySelector(arguments[0]).textContent.includes('e2e-loopback')", 5,
                    "the headers view", RESPONSE)
        shot(app, f"response-headers-{theme}")
        click_button(app, "Body", RESPONSE)

    # Tests ---------------------------------------------------------------------------------------

    def test_road_of_one_request_saved_across_a_restart(self):
        app = self.start()
        create_project(app, "Road")
        self.assertIn("No requests yet.Create one to get started!", app.text("aside"))
        self.assertIn("Select a request to start", app.text("body"))

        self.create_request(app, "Create thing", "POST")
        self.assertEqual(app.js("return document.querySelector('button[aria-label=\"Method\"]').textContent"), "POST")
        self.set_url(app, f"{self.base}/things?page=1")
        self.choose_json(app)
        type_json(app, '{"name' + RIGHT + ':"Ada' + RIGHT + ',"tags' + RIGHT + ':["x' + RIGHT)
        body = '{"name":"Ada","tags":["x"]}'
        self.assertEqual(editor_text(app, JSON_FIELD), body)
        self.assertIn("border-gray-500", app.js("return document.querySelector(arguments[0]).className", JSON_BOX))

        # The tree draws only the lines near its viewport: give the panel room for the whole answer.
        drag_divider(app, 300)
        self.send(app)
        text, colour = status(app)
        self.assertEqual(text, "Status: 200 OK")
        self.assertEqual(colour, app.js("const e = document.createElement('span'); e.className = 'text-green-700';"
                                        "document.body.append(e); const c = getComputedStyle(e).color; e.remove();"
                                        "return c"))
        self.assertRegex(time_text(app), r"^Time: \d+ms$")
        tree = pane_text(app)
        for line in ('"name": "Ada"', '"id": 42', '"active": true', '"manager": null', '"lat": 45.76',
                     f'"received": "{body}"', '"method": "POST"'):
            self.assertIn(line, tree)
        drag_divider(app, 520)

        # Ctrl+S from the JSON editor saves the local values.
        app.click(JSON_FIELD)
        app.keys(CONTROL, "s")
        wait_toast(app, "Request saved")
        with sqlite3.connect(app.database) as db:
            self.assertEqual(
                db.execute("SELECT r.name, r.method, r.url, b.body_type, b.raw_data FROM requests r "
                           "JOIN request_body b ON b.request_id = r.id").fetchall(),
                [("Create thing", "POST", f"{self.base}/things?page=1", "json", body)])
        # A second request, so the list shows more than one row in the pictures.
        self.create_request(app, "List things", "GET")
        self.set_url(app, f"{self.base}/things")
        app.keys(CONTROL, "s")
        wait_until(lambda: saved_url(app, "List things") == f"{self.base}/things", 10, "the second save")
        self.screens(app, "light")
        self.finish(app)

        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")

        again = self.start()
        self.assertEqual(again.root_classes(), ["dark"])
        open_project(again, "Road")
        again.wait_js("return document.querySelectorAll(arguments[0]).length === 2", 10, "the rows", ROWS)
        # Loaded lists run oldest first.
        self.assertEqual(again.texts(ROWS), ["POSTCreate thing", "GETList things"])
        select_request(again, "Create thing")
        self.assertEqual(again.js("return document.querySelector(arguments[0]).value", URL_FIELD),
                         f"{self.base}/things?page=1")
        self.assertEqual(again.js("return document.querySelector('button[aria-label=\"Method\"]').textContent"), "POST")
        self.assertTrue(again.js("return document.querySelector('input[name=bodyType][value=json]').checked"))
        self.assertEqual(editor_text(again, JSON_FIELD), body)
        self.assertIn("Hit Send to get a response", pane_text(again))
        self.screens(again, "dark")
        self.finish(again)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")

    def test_statuses_failures_markup_and_cancel(self):
        app = self.start()
        create_project(app, "Edges")

        # A 404 reads red.
        self.create_request(app, "Missing", "GET")
        self.set_url(app, f"{self.base}/missing")
        self.send(app)
        text, colour = status(app)
        self.assertEqual(text, "Status: 404 Not Found")
        self.assertEqual(colour, app.js("const e = document.createElement('span'); e.className = 'text-red-700';"
                                        "document.body.append(e); const c = getComputedStyle(e).color; e.remove();"
                                        "return c"))

        # The response lives in memory only: leaving the tab and coming back drops it.
        app.click('[role="tab"]:first-child')
        app.wait_js("return !document.querySelector('[data-layer=home]').classList.contains('invisible')", 5,
                    "the home layer")
        app.click('[aria-label="Open tabs"] > :nth-child(2) [role="tab"]')
        select_request(app, "Missing")
        self.assertIn("Hit Send to get a response", pane_text(app))

        # A failed send raises its toast with the reason and keeps the URL; its two console lines
        # are expected.
        port = closed_port()
        down = f"http://127.0.0.1:{port}/down"
        self.set_url(app, down)
        app.type(URL_FIELD, CONTROL + ENTER)
        wait_toast(app, "Error sending request")
        wait_sent(app)
        # Under the title, the host's reason: the user sees why without a terminal.
        self.assertEqual(app.texts(f"{TOASTS} [data-toast-detail]"), [f"error sending request for url ({down}): connection refused"])
        self.assertEqual(app.js("return document.querySelector(arguments[0]).value", URL_FIELD), down)
        dismiss_toasts(app)

        # Markup in a body, a response or a JSON string is shown as text and never run.
        self.create_request(app, "Markup", "POST")
        self.set_url(app, f"{self.base}/markup")
        self.choose_json(app)
        type_json(app, '{"x' + RIGHT + ':"<img src=x onerror=window.__ran=1>' + RIGHT)
        self.assertEqual(app.js("return document.querySelector(arguments[0]).parentElement.querySelectorAll('img').length",
                                JSON_FIELD), 0)
        self.assertIn("<img src=x onerror=window.__ran=1>",
                      app.js("return document.querySelector(arguments[0]).parentElement.textContent", JSON_FIELD))
        self.send(app)
        self.assertIn(MARKUP, pane_text(app))
        self.set_url(app, f"{self.base}/markup-json")
        self.send(app)
        self.assertIn(f'"html": "{MARKUP}"', pane_text(app))
        self.assertEqual(app.js("return document.querySelectorAll('[data-layer=project] img').length"), 0)
        self.assertIsNone(app.js("return window.__ran === undefined ? null : window.__ran"))

        # Cancel ends a send whose server never answers, quietly.
        self.create_request(app, "Hung", "GET")
        self.set_url(app, f"{self.base}/hang")
        click_button(app, "Send")
        app.wait_js("return [...document.querySelectorAll('button')].some(b => b.textContent === 'Sending...' && b.disabled)",
                    5, "Sending...")
        self.assertIn("Processing...", pane_text(app))
        shot(app, "editor-sending-light")
        click_button(app, "Cancel")
        wait_sent(app)
        self.assertIn("Hit Send to get a response", pane_text(app))
        self.assertEqual(toast_texts(app), [])

        self.finish(app)
        failure = f"error sending request for url ({down}): connection refused"
        expected = [f"Failed to execute request: {failure}", f"Error sending request: {failure}"]
        self.assertEqual(self.problems, expected,
                         "the interface wrote other console errors or warnings than the failed send's")

    def test_large_response_comes_apart_in_pieces(self):
        app = self.start()
        create_project(app, "Large")
        self.create_request(app, "Big", "GET")
        self.set_url(app, f"{self.base}/big")
        self.send(app)
        # The whole body reached the tree: its list, collapsed, counts every item.
        self.assertEqual(status(app)[0], "Status: 200 OK")
        app.wait_js("return document.querySelector(arguments[0]).textContent.includes(arguments[1])", 15,
                    "the tree", RESPONSE, '"name": "élément ✓ 0 😀"')
        collapse(app, "items")
        app.wait_js("return document.querySelector(arguments[0]).textContent.includes(arguments[1])", 5,
                    "the collapsed list", RESPONSE, f"Array({BIG_ITEMS})")

        # What the bridge hands over: pieces of at most 1 MiB cut between characters, each once.
        got = app.driver.execute_async(TAKE_APART, f"{self.base}/big")
        self.assertIsNone(got["body"])
        self.assertEqual((got["path"], got["kept"], got["pieces"]), (["body"], 1, 3))
        self.assertEqual(got["text"], BIG)
        self.assertTrue(all(0 < n <= 1 << 20 for n in got["bytes"]), got["bytes"])
        self.assertEqual(got["again"], {"err": "no such piece of a large string"})
        self.assertEqual(got["unknown"], {"err": "no such piece of a large string"})
        self.assertEqual(got["malformed"], {"err": "invalid args `piece` for command `large_string_piece`: "
                                                   "invalid value: integer `-1`, expected usize"})
        self.assertEqual(got["whole"], BIG, "a call that does not ask for pieces gets the body whole")
        self.assertEqual(got["textKinds"], ["string", "string"], "a call that asks for text gets its answer as JSON text")
        self.assertEqual(got["textApart"], {"status": 200, "body": None, "path": ["body"]})
        self.assertEqual(got["textPieces"], BIG)
        self.assertEqual(got["textWhole"], BIG)

        # A piece not taken before the page is replaced is not handed to the page there now.
        answer = app.driver.execute_async("""
            const [url, done] = arguments;
            window.webkit.messageHandlers.ostrelan.postMessage(JSON.stringify(
              {largeStrings: true, cmd: "make_http_request", args: {method: "GET", url, headers: {}, body: null}}))
              .then(reply => done(reply.largeStrings[0].id));""", f"{self.base}/big")
        app.js("location.reload()")
        app.wait('input[aria-label="Search project"]')
        left = app.driver.execute_async("""
            const [id, done] = arguments;
            window.webkit.messageHandlers.ostrelan.postMessage(
              JSON.stringify({cmd: "large_string_piece", args: {id, piece: 0}}))
              .then(ok => done({ok}), e => done({err: e.message}));""", answer)
        self.assertEqual(left, {"err": "no such piece of a large string"})
        self.finish(app)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")


if __name__ == "__main__":
    unittest.main(verbosity=2)
