"""The loopback HTTP server of the render benchmark: Python's http.server on 127.0.0.1.

Bodies are put in place before the request that fetches them (`serve`), so that building a
100 MB body never falls inside a measured Send; a request then only writes the prepared bytes.
"""
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class _Server(ThreadingHTTPServer):
    daemon_threads = True


class BodyServer:
    def __init__(self):
        self._bodies = {}
        self._lock = threading.Lock()
        owner = self

        class Handler(BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_GET(self):
                with owner._lock:
                    found = owner._bodies.get(self.path)
                if found is None:
                    self.send_error(404)
                    return
                data, content_type = found
                self.send_response(200)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(data)))
                self.send_header("Cache-Control", "no-store")
                self.end_headers()
                self.wfile.write(data)

        self._http = _Server(("127.0.0.1", 0), Handler)
        self.base = f"http://127.0.0.1:{self._http.server_address[1]}"
        threading.Thread(target=self._http.serve_forever, daemon=True).start()

    def serve(self, path, data, content_type):
        """Makes `path` answer `data`, dropping every other body (they can be large)."""
        with self._lock:
            self._bodies = {path: (data, content_type)}
        return self.base + path

    def close(self):
        self._http.shutdown()
        self._http.server_close()
