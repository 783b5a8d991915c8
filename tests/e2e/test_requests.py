"""End-to-end: headers, query params, authorization and form bodies in the real window.

Against a loopback echo server that records each request it gets: query params kept in step with
the URL (a row switched off stays but is not sent), headers with a repeated name joined, bearer and
basic auth, an API key in the query, each body type with the Content-Type it brings (JSON,
urlencoded, multipart, raw), every part saved and found again after a restart, a curl command
pasted from the system clipboard filling and sending the request, and Copy as cURL putting on the
clipboard a command that the real curl sends just as Send does. Screenshots of the Params,
Headers and Authorization sections and a form body, light and dark. The interface may write no
console error or warning.
"""
import base64
import email.parser
import email.policy
import json
import os
import sqlite3
import subprocess
import sys
import threading
import unittest
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

sys.path.insert(0, os.path.dirname(__file__))
from app import CONTROL, wait_until  # noqa: E402
from workspace_steps import (  # noqa: E402
    JSON_FIELD, URL_FIELD, WorkspaceTestCase, click_button, create_project, dismiss_toasts, mark,
    open_new_request_dialog, open_project, select_request, set_url, shot, submit_new_request, wait_sent, wait_toast)

RIGHT = "\ue014"

RAW_FIELD = '[role="textbox"][aria-label="Raw body"]'
SECTION_TABS = '[role="tablist"][aria-label="Request sections"] [role="tab"]'
PARAMS = "Query params"
HEADERS = "Headers"
FORM = "Form fields"


class Server(ThreadingHTTPServer):
    daemon_threads = True


def start_echo_server():
    """Loopback server that answers every request with what it got, as JSON, and keeps it."""
    received = []

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def handle_any(self):
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length).decode() if length else ""
            parts = urlsplit(self.path)
            got = {
                "method": self.command,
                "path": parts.path,
                "query": parts.query,
                "headers": {name.lower(): value for name, value in self.headers.items()},
                "body": body,
            }
            received.append(got)
            data = json.dumps(got).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()

    def close():
        server.shutdown()
        server.server_close()

    return f"http://127.0.0.1:{server.server_address[1]}", received, close


def multipart_fields(content_type, body):
    """[(name, value)] of a multipart/form-data body."""
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        f"Content-Type: {content_type}\r\n\r\n".encode() + body.encode())
    assert message.is_multipart(), content_type
    return [(part.get_param("name", header="content-disposition"), part.get_content())
            for part in message.iter_parts()]


# Page helpers ------------------------------------------------------------------------------------

def open_section(app, name):
    """Clicks the section tab whose label is the name, with or without a count."""
    app.click(mark(app, "return [...document.querySelectorAll(arguments[1])]"
                        ".find(t => t.textContent === arguments[0] || t.textContent.startsWith(arguments[0] + ' ('))",
                   name, SECTION_TABS))


def tab_names(app):
    return app.texts(SECTION_TABS)


def choose(app, dropdown, option):
    app.click(f'button[aria-label="{dropdown}"]')
    app.wait('[role="option"]')
    target = mark(app, "return [...document.querySelectorAll('[role=option]')].find(o => o.textContent === arguments[0])",
                  option)
    # The list may hang below the section's visible part, as a user scrolls to it.
    app.js("document.querySelector(arguments[0]).scrollIntoView({block: 'nearest'})", target)
    app.click(target)
    app.wait_gone('[role="listbox"]')


def in_table(table, field):
    return f'table[aria-label="{table}"] input[aria-label="{field}"]'


def rows_of(app, table):
    """[[on, key, value]] of a key/value table, without its empty last row."""
    return app.js("""
        return [...document.querySelectorAll(`table[aria-label="${arguments[0]}"] tbody tr`)]
          .filter(tr => tr.querySelector('input[type=checkbox]'))
          .map(tr => {
            const [key, value] = [...tr.querySelectorAll('input[type=text]')].map(i => i.value);
            return [tr.querySelector('input[type=checkbox]').checked, key, value];
          });""", table)


def add_row(app, table, key, value):
    n = len(rows_of(app, table)) + 1
    app.type(in_table(table, "New key"), key)
    app.type(in_table(table, f"Value {n}"), value)


def field_value(app, css):
    return app.js("return document.querySelector(arguments[0]).value", css)


def clipboard_text():
    """The clipboard's text, or None while nobody holds the clipboard."""
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True, text=True, timeout=10)
    return out.stdout if out.returncode == 0 else None


class RequestsTest(WorkspaceTestCase):
    def setUp(self):
        super().setUp()
        self.base, self.received, close = start_echo_server()
        self.addCleanup(close)

    # Steps ---------------------------------------------------------------------------------------

    def create_request(self, app, name, method):
        open_new_request_dialog(app)
        submit_new_request(app, name, method)

    def send(self, app):
        """Sends and returns what the server got."""
        before = len(self.received)
        click_button(app, "Send")
        wait_sent(app)
        wait_until(lambda: len(self.received) > before, 10, "the request at the server")
        self.assertEqual(len(self.received), before + 1)
        return self.received[-1]

    def body_type(self, app, body_type):
        app.click(f'input[name="bodyType"][value="{body_type}"]')

    def auth_fields(self, app):
        """The auth type shown and its fields' labels, types and values."""
        return app.js("""
            const section = document.querySelector('section[aria-label="Authorization"]');
            return [section.querySelector('button[aria-label="Auth type"]').textContent,
                    [...section.querySelectorAll('input')].map(i => [i.labels[0].textContent, i.type, i.value])];""")

    def section_shots(self, app, theme):
        open_section(app, "Params")
        shot(app, f"editor-params-{theme}")
        open_section(app, "Headers")
        shot(app, f"editor-headers-{theme}")
        open_section(app, "Authorization")
        shot(app, f"editor-auth-{theme}")
        open_section(app, "Body")
        shot(app, f"editor-form-body-{theme}")

    # Tests ---------------------------------------------------------------------------------------

    def test_parts_sent_and_kept_across_a_restart(self):
        app = self.start()
        create_project(app, "Parts")
        self.create_request(app, "Echo", "POST")

        # Params: the URL's query read into rows; rows written back; a row switched off leaves it.
        set_url(app, f"{self.base}/echo?page=1")
        open_section(app, "Params")
        self.assertEqual(rows_of(app, PARAMS), [[True, "page", "1"]])
        add_row(app, PARAMS, "q", "two words&more")
        add_row(app, PARAMS, "debug", "1")
        app.click(in_table(PARAMS, "Use row 3"))
        self.assertEqual(field_value(app, URL_FIELD), f"{self.base}/echo?page=1&q=two+words%26more")
        self.assertEqual(tab_names(app), ["Body", "Params (2)", "Authorization", "Headers", "Settings"])

        # Headers: a repeated name is sent once, joined; a row switched off is not sent.
        open_section(app, "Headers")
        add_row(app, HEADERS, "X-One", "1")
        add_row(app, HEADERS, "X-Dup", "a")
        add_row(app, HEADERS, "x-dup", "b")
        add_row(app, HEADERS, "X-Off", "no")
        app.click(in_table(HEADERS, "Use row 4"))
        self.assertEqual(tab_names(app)[3], "Headers (3)")

        # Bearer auth, its token masked until shown.
        open_section(app, "Authorization")
        choose(app, "Auth type", "Bearer Token")
        app.type('input[type="password"]', "tok-123")
        self.assertEqual(self.auth_fields(app), ["Bearer Token", [["Token", "password", "tok-123"]]])
        app.click('button[aria-label="Show token"]')
        self.assertEqual(self.auth_fields(app)[1], [["Token", "text", "tok-123"]])
        app.click('button[aria-label="Hide token"]')

        # JSON body.
        open_section(app, "Body")
        self.body_type(app, "json")
        # The body editor is loaded the first time one is shown.
        app.wait(JSON_FIELD)
        app.type(JSON_FIELD, '{"a' + RIGHT + ':1')
        got = self.send(app)
        self.assertEqual((got["method"], got["path"], got["query"]), ("POST", "/echo", "page=1&q=two+words%26more"))
        self.assertEqual(got["headers"]["x-one"], "1")
        self.assertEqual(got["headers"]["x-dup"], "a, b")
        self.assertNotIn("x-off", got["headers"])
        self.assertEqual(got["headers"]["authorization"], "Bearer tok-123")
        self.assertEqual(got["headers"]["content-type"], "application/json")
        self.assertEqual(got["body"], '{"a":1}')

        # Raw text.
        self.body_type(app, "raw")
        app.wait(RAW_FIELD)
        app.click(RAW_FIELD)
        app.keys(CONTROL, "a")
        app.type(RAW_FIELD, "plain words")
        got = self.send(app)
        self.assertEqual((got["headers"]["content-type"], got["body"]), ("text/plain", "plain words"))

        # urlencoded form, then the same rows as multipart.
        self.body_type(app, "x-www-form-urlencoded")
        add_row(app, FORM, "name", "Ada Lovelace")
        add_row(app, FORM, "lang", "en & fr")
        add_row(app, FORM, "skip", "me")
        app.click(in_table(FORM, "Use row 3"))
        got = self.send(app)
        self.assertEqual(got["headers"]["content-type"], "application/x-www-form-urlencoded")
        self.assertEqual(got["body"], "name=Ada+Lovelace&lang=en+%26+fr")
        self.body_type(app, "form-data")
        got = self.send(app)
        content_type = got["headers"]["content-type"]
        self.assertRegex(content_type, r"^multipart/form-data; boundary=\S+$")
        self.assertEqual(multipart_fields(content_type, got["body"]), [("name", "Ada Lovelace"), ("lang", "en & fr")])

        # Basic auth, then an API key in the query (no Authorization header then).
        open_section(app, "Authorization")
        choose(app, "Auth type", "Basic Auth")
        app.type('section[aria-label="Authorization"] input[type="text"]', "ada")
        app.type('section[aria-label="Authorization"] input[type="password"]', "p@ss:wörd")
        got = self.send(app)
        self.assertEqual(got["headers"]["authorization"],
                         "Basic " + base64.b64encode("ada:p@ss:wörd".encode()).decode())
        choose(app, "Auth type", "API Key")
        app.type('section[aria-label="Authorization"] input[type="text"]', "api_key")
        app.type('section[aria-label="Authorization"] input[type="password"]', "k 1")
        choose(app, "Add to", "Query Params")
        got = self.send(app)
        self.assertEqual(got["query"], "page=1&q=two+words%26more&api_key=k+1")
        self.assertNotIn("authorization", got["headers"])
        # The auth was laid on the call only: the Params rows are as they were.
        self.assertEqual(tab_names(app)[1], "Params (2)")
        last_sent = got

        self.section_shots(app, "light")
        app.keys(CONTROL, "s")
        wait_toast(app, "Request saved")
        with sqlite3.connect(app.database) as db:
            self.assertEqual(db.execute("SELECT auth_type, auth_data FROM request_auth").fetchall(),
                             [("apikey", '{"key":"api_key","value":"k 1","in":"query"}')])
            self.assertEqual(db.execute("SELECT key, value, is_active FROM request_params ORDER BY rowid").fetchall(),
                             [("page", "1", 1), ("q", "two words&more", 1), ("debug", "1", 0)])
        self.finish(app)

        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")

        again = self.start()
        open_project(again, "Parts")
        select_request(again, "Echo")
        self.assertEqual(field_value(again, URL_FIELD), f"{self.base}/echo?page=1&q=two+words%26more")
        self.assertEqual(tab_names(again), ["Body", "Params (2)", "Authorization", "Headers (3)", "Settings"])
        self.assertTrue(again.js("return document.querySelector('input[name=bodyType][value=\"form-data\"]').checked"))
        self.assertEqual(rows_of(again, FORM), [[True, "name", "Ada Lovelace"], [True, "lang", "en & fr"],
                                                [False, "skip", "me"]])
        open_section(again, "Params")
        self.assertEqual(rows_of(again, PARAMS), [[True, "page", "1"], [True, "q", "two words&more"],
                                                  [False, "debug", "1"]])
        open_section(again, "Headers")
        self.assertEqual(rows_of(again, HEADERS), [[True, "X-One", "1"], [True, "X-Dup", "a"], [True, "x-dup", "b"],
                                                   [False, "X-Off", "no"]])
        open_section(again, "Authorization")
        self.assertEqual(self.auth_fields(again), ["API Key", [["Key", "text", "api_key"], ["Value", "password", "k 1"]]])
        self.assertEqual(again.text('button[aria-label="Add to"]'), "Query Params")
        got = self.send(again)
        for part in ("method", "path", "query"):
            self.assertEqual(got[part], last_sent[part])
        self.assertEqual(multipart_fields(got["headers"]["content-type"], got["body"]),
                         [("name", "Ada Lovelace"), ("lang", "en & fr")])
        self.section_shots(again, "dark")
        self.finish(again)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")

    def test_curl_pasted_in_and_copied_out(self):
        app = self.start()
        create_project(app, "cURL")
        self.create_request(app, "Pasted", "GET")

        command = (f"curl -X PUT '{self.base}/users/7?fields=name' \\\n"
                   "  -H 'Accept: application/json' \\\n"
                   "  -H \"X-Quote: it's \\\"quoted\\\"\" \\\n"
                   "  -u 'ada:s3 cret' \\\n"
                   "  --json '{\"name\": \"Ada\"}' --compressed")
        # xclip serves the clipboard until it is stopped or another owner takes it.
        holder = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard"], stdin=subprocess.PIPE,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: holder.poll() is None and holder.kill())
        holder.stdin.write(command.encode())
        holder.stdin.close()
        wait_until(lambda: clipboard_text() == command, 10, "the command on the clipboard")

        app.click(URL_FIELD)
        app.keys(CONTROL, "v")
        app.wait_js("return document.querySelector(arguments[0]).value.endsWith('/users/7?fields=name')", 10,
                    "the pasted URL", URL_FIELD)
        wait_toast(app, "Ignored from the cURL command: --compressed")
        self.assertEqual(app.text('button[aria-label="Method"]'), "PUT")
        self.assertEqual(tab_names(app), ["Body", "Params (1)", "Authorization", "Headers (2)", "Settings"])
        got = self.send(app)
        self.assertEqual((got["method"], got["path"], got["query"]), ("PUT", "/users/7", "fields=name"))
        self.assertEqual(got["headers"]["accept"], "application/json")
        self.assertEqual(got["headers"]["x-quote"], 'it\'s "quoted"')
        self.assertEqual(got["headers"]["authorization"], "Basic " + base64.b64encode(b"ada:s3 cret").decode())
        self.assertEqual(got["headers"]["content-type"], "application/json")
        self.assertEqual(got["body"], '{"name": "Ada"}')
        holder.kill()
        holder.wait()

        # Copy as cURL: the real curl, run by a shell, sends what Send sent.
        dismiss_toasts(app)
        app.click('button[aria-label="Copy as cURL"]')
        wait_toast(app, "cURL command copied to clipboard")
        copied = clipboard_text()
        self.assertTrue(copied.startswith("curl "), copied)
        env = {k: v for k, v in os.environ.items() if k.lower() not in ("http_proxy", "https_proxy", "all_proxy")}
        subprocess.run(["sh", "-c", copied + " -s -o /dev/null"], check=True, timeout=30, env=env)
        by_curl = self.received[-1]
        self.assertEqual(len(self.received), 2)
        for part in ("method", "path", "query", "body"):
            self.assertEqual(by_curl[part], got[part], part)
        for name in ("accept", "x-quote", "authorization", "content-type"):
            self.assertEqual(by_curl["headers"][name], got["headers"][name], name)
        self.finish(app)
        self.assertEqual(self.problems, [], "the interface wrote console errors or warnings")


if __name__ == "__main__":
    unittest.main(verbosity=2)
