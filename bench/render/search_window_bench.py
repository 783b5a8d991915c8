#!/usr/bin/env python3
"""Search in a 100 MB response in the real window, beside a plain substring search of the same text
in the same page.

Run under an X display, from the checkout:
  scripts/with-xvfb python3 bench/render/search_window_bench.py <build dir> [--rounds 5]

The program is started with its own configuration, a project with one GET request is opened and
sent to a loopback server that answers with the render benchmark's realistic 100 MB orders body
(bench/render/bodies.py); once the tree is painted, Ctrl+F opens the search bar. Each round types a
new query (the search starts 150 ms after the last key, as for a user) and times, in the page, from
the last key's input event to the frame painted with the current match marked in the tree ("first
match"), and to the count's final figure ("all"). Queries: an order number from near the body's
end, typed in lower case (one match; the bar starts case-insensitive), and a city name found every
few kilobytes (many matches).

The baseline runs in the same page on the same text, fetched from the same server: a
case-insensitive substring search as a page would write it, `text.toLowerCase().indexOf(query)`
(lower-casing a copy of the whole text, then one scan), and for many matches the loop of indexOf
calls that counts them all. Medians of the rounds.
"""
import argparse
import os
import re
import statistics
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import bodies  # noqa: E402
import session  # noqa: E402

MB = 1_000_000
TREE = 'section[aria-label="Response"] [aria-label="Response body"]'
SEARCH = 'section[aria-label="Response"] input[aria-label="Search response"]'
STATUS = 'section[aria-label="Response"] [role=search] [role=status]'

# Notes the last input event's time on the search field, then the painted frame once the current
# match is marked, and the one once the count is final.
PROBE = """
const probe = { input: null, first: null, all: null };
window.__search = probe;
const afterPaint = (record) => requestAnimationFrame(() => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { channel.port1.close(); record(performance.now()); };
  channel.port2.postMessage(null);
});
document.addEventListener("input", (event) => { if (event.target.matches(arguments[0])) probe.input = event.timeStamp; }, true);
probe.arm = (query, expectedCount) => {
  probe.first = null; probe.all = null;
  const frame = () => {
    const mark = document.querySelector(arguments[1] + " mark[data-current-match]");
    if (probe.first === null && mark && mark.textContent.toLowerCase() === query.toLowerCase()) {
      probe.first = -1; afterPaint((t) => { probe.first = t; });
    }
    const status = document.querySelector(arguments[2]);
    if (probe.all === null && probe.first !== null && status && status.textContent.endsWith(" of " + expectedCount)) {
      probe.all = -1; afterPaint((t) => { probe.all = t; });
    }
    if (probe.first === null || probe.first === -1 || probe.all === null || probe.all === -1) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
};
"""

BASELINE = """
const [url, query, done] = arguments;
(async () => {
  if (!window.__text) window.__text = await (await fetch(url)).text();
  const text = window.__text;
  const needle = query.toLowerCase();
  const started = performance.now();
  const lower = text.toLowerCase();
  const first = lower.indexOf(needle);
  const firstMs = performance.now() - started;
  let count = 0;
  for (let at = first; at >= 0; at = lower.indexOf(needle, at + needle.length)) count++;
  done({ first: firstMs, all: performance.now() - started, count, length: text.length });
})().catch((error) => done({ error: String(error) }));
"""


def serve(data):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.send_header("Access-Control-Allow-Origin", "*")
            self.end_headers()
            self.wfile.write(data)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, f"http://127.0.0.1:{server.server_address[1]}/orders.json"


def queries(data):
    """Rare ones: order numbers from the last megabyte, each once in the body, typed in lower case;
    a common one."""
    tail = data[-MB:].decode("utf-8", "ignore")
    emails = [n.lower() for n in re.findall(r'"number":"(ORD-\d+)"', tail)[-20:] if data.count(n.encode()) == 1]
    text = data.decode("utf-8").lower()
    common = ["kraków", "zürich", "osaka", "lagos", "austin"]
    return emails, [(city, text.count(city)) for city in common]


def timed_query(app, query, expected):
    app.js("document.querySelector(arguments[0]).select()", SEARCH)
    app.js("__search.arm(arguments[0], arguments[1])", query, f"{expected:,}")
    app.type(SEARCH, query)
    deadline = time.time() + 60
    while time.time() < deadline:
        r = app.js("return {input: __search.input, first: __search.first, all: __search.all}")
        if r["first"] not in (None, -1) and r["all"] not in (None, -1):
            return r["first"] - r["input"], r["all"] - r["input"]
        time.sleep(0.02)
    raise RuntimeError(f"{query}: no painted match within 60 s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cache", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "ostrelan-render-bench"))
    args = parser.parse_args()
    data = bodies.body(100 * MB, args.cache)
    emails, cities = queries(data)
    server, url = serve(data)
    appmod = session.load_app_module(os.path.join(args.build, "ostrelan"))
    results = {"rare": [], "common": [], "base_rare": [], "base_common": []}
    with tempfile.TemporaryDirectory() as workdir:
        app = appmod.App(workdir).start()
        try:
            session.set_script_timeout(app, 120_000)
            session.open_request(app, appmod.ENTER)
            session.set_url(app, url)
            session.click_button(app, "Send")
            app.wait_js("const t = document.querySelector(arguments[0]); return !!t && t.textContent.length > 0", 120,
                        "the tree", TREE)
            app.js(PROBE, SEARCH, TREE, STATUS)
            app.click(TREE)
            app.keys(appmod.CONTROL, "f")
            app.wait(SEARCH)
            # The first query after the bar opens waits for the body's hand-over to the worker too.
            opening = timed_query(app, emails[-1], 1)
            for n in range(args.rounds):
                results["rare"].append(timed_query(app, emails[n % (len(emails) - 1)], 1))
                city, count = cities[n % len(cities)]
                results["common"].append(timed_query(app, city.title() if n % 2 else city, count))
            for n in range(args.rounds):
                rare = app.driver.execute_async(BASELINE, url, emails[n % (len(emails) - 1)])
                if "error" in rare:
                    raise RuntimeError(f"the baseline could not fetch the body: {rare['error']}")
                results["base_rare"].append((rare["first"], rare["all"]))
                city, count = cities[n % len(cities)]
                many = app.driver.execute_async(BASELINE, url, city)
                if many["count"] != count:
                    raise RuntimeError(f"the baseline counted {many['count']} of {city}, the body holds {count}")
                results["base_common"].append((many["first"], many["all"]))
        finally:
            app.quit()
            server.shutdown()
            server.server_close()

    def med(key, i):
        return statistics.median(r[i] for r in results[key])

    print(f"100 MB orders body, medians of {args.rounds} rounds, load average {os.getloadavg()[0]:.1f}")
    print(f"rare (1 match):  search first {med('rare', 0):.0f} ms, all {med('rare', 1):.0f} ms; "
          f"substring first {med('base_rare', 0):.0f} ms, all {med('base_rare', 1):.0f} ms")
    print(f"common ({', '.join(f'{c:,}' for _, c in cities)} matches): search first {med('common', 0):.0f} ms, all {med('common', 1):.0f} ms; "
          f"substring first {med('base_common', 0):.0f} ms, all {med('base_common', 1):.0f} ms")
    print(f"first query after the bar opened (hands the body to the worker): first match {opening[0]:.0f} ms")
    print(f"rounds: {results}")


if __name__ == "__main__":
    main()
