"""End-to-end: bodies of any size and kind in the real window.

A PNG shows as an image drawn from the bytes the host kept, and Save response writes those bytes
through GTK's save dialog; a gzip file shows as a binary body and is saved the same way; a 100 MB
JSON body is drawn as a tree, searched (the match, inside the collapsed root, is opened and
scrolled to) and saved whole. Each saved file is compared byte for byte with what the server
sent. A JSONPath filter says what is wrong with a bad expression, shows a good one's matches and
is kept with the request across a restart. A file chosen through the open dialog is sent as a
request's body, its bytes and its type from its name reaching the server. Pictures of the image, the binary body and the filter
in both themes, of the search and the filter's error in the light one. The interface may write
no console error or warning.
"""
import hashlib
import json
import os
import sqlite3
import struct
import sys
import threading
import unittest
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

sys.path.insert(0, os.path.dirname(__file__))
from app import CONTROL, wait_until  # noqa: E402
from file_dialogs import choose_file, save_as  # noqa: E402
from workspace_steps import (  # noqa: E402
    RESPONSE, WorkspaceTestCase, click_button, create_project, open_new_request_dialog, open_project, select_request, set_url, shot,
    submit_new_request, wait_sent, wait_toast)

IMAGE = f'{RESPONSE} img[alt="Response image"]'
TREE = f'{RESPONSE} [aria-label="Response body"]'
SEARCH = f'{RESPONSE} input[aria-label="Search response"]'
FILTER = f'{RESPONSE} input[aria-label="Filter (JSONPath)"]'
CURRENT_MATCH = f'{TREE} mark[data-current-match]'
SAVE_RESPONSE = f'{RESPONSE} button[aria-label="Save response"]'
BIG_JSON_BYTES = 100_000_000
ORDERS = b'{"items":[{"id":1,"price":5},{"id":2,"price":15,"tags":["red"]},{"id":3,"price":25}],"total":3}'
PRICEY = "$.items[?(@.price>10)]"


def png(width, height):
    """A real PNG: an RGB gradient, so a wrong byte anywhere breaks the picture or the comparison."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in (x * 4 % 256, y * 5 % 256, (x + y) % 256))
                    for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def big_json(size):
    """A JSON document of exactly `size` bytes: many small records, then a padding string; and the
    number of the last record."""
    record = b'{"id":%d,"name":"item %08d","tags":["red","blue"],"price":12.5,"ok":true}'
    head, tail = b'{"items":[', b'],"pad":"'
    parts = []
    length = len(head) + len(tail) + 2
    n = 0
    while length + len(record % (n, n)) + 1 < size - 64:
        parts.append(record % (n, n))
        length += len(parts[-1]) + 1
        n += 1
    body = head + b",".join(parts) + tail
    return body + b"x" * (size - len(body) - 2) + b'"}', n - 1


def start_files_server(files):
    """Loopback server answering GET /<name> with files[name] = (content type, bytes, headers)."""

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            content_type, data, extra = files[self.path.lstrip("/")]
            self.send_response(200)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(data)))
            for name, value in extra:
                self.send_header(name, value)
            self.end_headers()
            view = memoryview(data)
            for start in range(0, len(data), 1 << 20):
                self.wfile.write(view[start:start + (1 << 20)])

        def do_PUT(self):
            """What arrived: the body's digest and length, and its type."""
            body = self.rfile.read(int(self.headers.get("Content-Length") or 0))
            answer = json.dumps({"sha256": hashlib.sha256(body).hexdigest(), "length": len(body),
                                 "type": self.headers.get("Content-Type")}).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    def stop():
        server.shutdown()
        server.server_close()

    return f"http://127.0.0.1:{server.server_address[1]}", stop


def file_digest(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


class LargeBodiesTest(WorkspaceTestCase):
    def setUp(self):
        super().setUp()
        self.picture = png(64, 48)
        self.archive = zlib.compress(os.urandom(1000)) + bytes(range(256))  # bytes no text decoding keeps
        self.files = {
            "logo.png": ("image/png", self.picture, [("Content-Disposition", 'inline; filename="logo.png"')]),
            "backup.gz": ("application/gzip", self.archive, []),
            "orders.json": ("application/json", ORDERS, []),
        }
        base, stop = start_files_server(self.files)
        self.addCleanup(stop)
        self.base = base

    def send(self, app, name):
        set_url(app, f"{self.base}/{name}")
        click_button(app, "Send")
        wait_sent(app)

    @staticmethod
    def stored_filter(app):
        with sqlite3.connect(app.database) as db:
            return db.execute("SELECT response_filter FROM requests WHERE name = 'Download'").fetchone()[0]

    def save(self, app, button_css, name):
        """Saves the shown response through the dialog; the saved file's path."""
        target = os.path.join(self.tmp.name, name)
        app.click(button_css)
        save_as(target, "Save response")
        wait_toast(app, f"Saved to {target}")
        return target

    def test_images_binary_bodies_and_a_100_mb_json_are_shown_and_saved_byte_for_byte(self):
        app = self.start()
        create_project(app, "Files")
        open_new_request_dialog(app)
        submit_new_request(app, "Download", "GET")

        self.send(app, "logo.png")
        app.wait_js("const i = document.querySelector(arguments[0]); return !!i && i.complete && i.naturalWidth === 64",
                    15, "the image drawn", IMAGE)
        app.wait_js("return document.querySelector(arguments[0]).textContent.includes('64 × 48')", 10,
                    "the image's size", RESPONSE)
        shot(app, "response-image-light")
        saved = self.save(app, SAVE_RESPONSE, "saved-logo.png")
        with open(saved, "rb") as f:
            self.assertEqual(f.read(), self.picture)

        self.send(app, "backup.gz")
        app.wait_js("return document.querySelector(arguments[0]).textContent.includes('Binary body, ')", 15,
                    "the binary body", RESPONSE)
        shot(app, "response-binary-light")
        saved = self.save(app, f"{RESPONSE} button[aria-label='Save response']", "saved-backup.gz")
        with open(saved, "rb") as f:
            self.assertEqual(f.read(), self.archive)

        # 100 MB of JSON: drawn as a tree, then saved whole from the host's copy.
        document, last = big_json(BIG_JSON_BYTES)
        self.files["big.json"] = ("application/json", document, [])
        expected = hashlib.sha256(document).hexdigest()
        self.send(app, "big.json")
        app.wait_js("const t = document.querySelector(arguments[0]); return !!t && t.textContent.includes('items')",
                    120, "the 100 MB tree", TREE)

        # The whole body is searched, not the lines drawn: the last record's name, inside the
        # collapsed root, is found, its parents opened and the line scrolled into view.
        app.click(f'{TREE} button[aria-label="Collapse"]')
        app.wait(f'{TREE} button[aria-label="Expand"]')
        app.click(TREE)
        app.keys(CONTROL, "f")
        app.wait(SEARCH)
        app.type(SEARCH, f"item {last:08d}")
        app.wait_js("const m = document.querySelector(arguments[0]); if (!m) return false;"
                    "const r = m.getBoundingClientRect(), t = document.querySelector(arguments[1]).getBoundingClientRect();"
                    "return r.top >= t.top && r.bottom <= t.bottom", 60, "the match shown in the tree",
                    CURRENT_MATCH, TREE)
        self.assertEqual(app.text(CURRENT_MATCH), f"item {last:08d}")
        self.assertEqual(app.text(f"{RESPONSE} [role=search] [role=status]"), "1 of 1")
        shot(app, "response-search-light")

        saved = self.save(app, SAVE_RESPONSE, "saved-big.json")
        wait_until(lambda: os.path.getsize(saved) == BIG_JSON_BYTES, 30, "the whole file written")
        self.assertEqual(file_digest(saved), expected)
        del document, self.files["big.json"]

        # The filter: a bad expression says what is wrong, a good one shows its matches as a tree;
        # the request keeps it.
        self.send(app, "orders.json")
        app.wait(FILTER)
        app.type(FILTER, "$.items[?(@.price>10)")
        app.wait_js("return document.querySelector(arguments[0]).getAttribute('aria-invalid') === 'true'", 10,
                    "the filter's error", FILTER)
        shot(app, "response-filter-error-light")
        app.type(FILTER, "]")
        app.wait_js("const t = document.querySelector(arguments[0]).textContent;"
                    "return t.includes('15') && t.includes('25') && !t.includes('total')", 10, "the filtered tree", TREE)
        shot(app, "response-filter-light")
        wait_until(lambda: self.stored_filter(app) == PRICEY, 10, "the filter kept with the request")

        # A file as the body: chosen through the dialog, sent from disk by the host, typed by its name.
        picture = os.path.join(self.tmp.name, "upload me.png")
        with open(picture, "wb") as f:
            f.write(self.picture)
        open_new_request_dialog(app)
        submit_new_request(app, "Upload", "PUT")
        set_url(app, f"{self.base}/upload")
        app.click('input[name="bodyType"][value="file"]')
        click_button(app, "Choose file…")
        choose_file(picture, "Choose the body file")
        app.wait_js("return document.body.textContent.includes(arguments[0])", 10, "the chosen file", picture)
        shot(app, "editor-file-body-light")
        click_button(app, "Send")
        wait_sent(app)
        app.wait_js("return document.querySelector(arguments[0]).textContent.includes('sha256')", 15,
                    "the upload's answer", TREE)
        answer = app.text(TREE)
        self.assertIn(hashlib.sha256(self.picture).hexdigest(), answer)
        self.assertIn('"image/png"', answer)
        self.finish(app)

        with sqlite3.connect(app.database) as db:
            db.execute("UPDATE settings SET value = 'dark' WHERE key = 'theme'")
        dark = self.start()
        open_project(dark, "Files")
        select_request(dark, "Download")
        self.send(dark, "logo.png")
        dark.wait_js("const i = document.querySelector(arguments[0]); return !!i && i.complete && i.naturalWidth > 0",
                     15, "the image drawn", IMAGE)
        shot(dark, "response-image-dark")
        self.send(dark, "backup.gz")
        dark.wait_js("return document.querySelector(arguments[0]).textContent.includes('Binary body, ')", 15,
                     "the binary body", RESPONSE)
        shot(dark, "response-binary-dark")
        self.send(dark, "orders.json")
        self.assertEqual(dark.js("return document.querySelector(arguments[0]).value", FILTER), PRICEY)
        dark.wait_js("const t = document.querySelector(arguments[0]).textContent;"
                     "return t.includes('25') && !t.includes('total')", 10, "the filtered tree", TREE)
        shot(dark, "response-filter-dark")
        self.finish(dark)
        self.assertEqual(self.problems, [])


if __name__ == "__main__":
    unittest.main()
