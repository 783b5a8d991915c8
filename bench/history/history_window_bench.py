"""Opening History with 1,000 entries in the real window, against switching back to the request list
in the same run.

A project with one request and 1,000 history entries (written straight into the database before the
program starts: a day's sends, methods and statuses mixed, details as the interface writes them) is
opened; then, each round, a real pointer click on "History" is timed from the click's event time
stamp to the frame painted once the first screenful of rows is in the page (what the user sees
open), and to the one after all 1,000 are; a click on "Requests" likewise to its one row (the
baseline: the same sidebar, switched the other way). The History view reads the
list from the database each time it opens. Medians of the rounds; times from the page
(performance.now(), which event time stamps share).

Run: scripts/with-xvfb python3 bench/history/history_window_bench.py build [--rounds 7]
"""
import argparse
import json
import os
import sqlite3
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "render"))
import session  # noqa: E402

ENTRIES = 1000

# Notes the last pointer-down's time stamp, and when the sidebar shows `count` rows of `css`,
# the time the frame after it was painted.
PROBE = """
if (!window.__history) {
  const probe = { down: null, first: null, painted: null };
  window.__history = probe;
  document.addEventListener("pointerdown", (event) => { probe.down = event.timeStamp; }, true);
  const afterPaint = (record) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { channel.port1.close(); record(performance.now()); };
    channel.port2.postMessage(null);
  });
  probe.arm = (css, count, screenful) => {
    probe.first = null;
    probe.painted = null;
    const frame = () => {
      const shown = document.querySelectorAll(css).length;
      if (probe.first === null && shown >= screenful) { probe.first = -1; afterPaint((t) => { probe.first = t; }); }
      if (shown !== count) { requestAnimationFrame(frame); return; }
      afterPaint((t) => { probe.painted = t; });
    };
    requestAnimationFrame(frame);
  };
}
"""
# The rows the sidebar shows at once in the 720 px window: about 28 of 24 px.
SCREENFUL = 30
HISTORY_ROWS = "aside [data-history-entry]"
REQUEST_ROWS = 'ul[aria-label="Requests"] [data-tree-row][data-kind="request"]'


def write_history(database, project_id):
    """1,000 entries of one day, a minute apart, newest last."""
    methods = ["GET", "POST", "PUT", "DELETE", "PATCH"]
    statuses = [200, 201, 204, 400, 404, 500]
    start = time.time() - ENTRIES * 60
    rows = []
    for i in range(ENTRIES):
        method, status = methods[i % len(methods)], statuses[i % len(statuses)]
        url = f"https://api.example.test/v1/orders/{i}?page={i % 7}"
        details = {"version": 1, "draft": {"method": method, "url": url}, "sent": {"method": method, "url": url},
                   "call": {"url": url, "headers": {"Accept": "*/*"}, "body": None}, "folderId": None,
                   "requestName": None,
                   "response": {"statusText": "", "headers": {"content-type": "application/json"}, "bodyKept": False},
                   "error": None}
        sent_at = time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(start + i * 60))
        rows.append((f"bench-{i:04d}", project_id, sent_at, method, url, "response", status, 12, 340, 0,
                     json.dumps(details)))
    with sqlite3.connect(database) as db:
        db.executemany("INSERT INTO history_entries (id, project_id, sent_at, method, url, outcome, status, time_ms, "
                       "size, body_bytes, details) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)


def timed_click(app, label, css, count):
    """Click to the first screenful of rows painted, and to all `count` of them."""
    app.js("__history.arm(arguments[0], arguments[1], arguments[2])", css, count, min(SCREENFUL, count))
    session.click_button(app, label, "aside")
    deadline = time.time() + 30
    while time.time() < deadline:
        record = app.js("return {down: __history.down, first: __history.first, painted: __history.painted}")
        if record["painted"] is not None and record["first"] not in (None, -1):
            return record["first"] - record["down"], record["painted"] - record["down"]
        time.sleep(0.02)
    raise RuntimeError(f"{label}: the rows were not painted within 30 s")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    appmod = session.load_app_module(os.path.join(args.build, "ostrelan"))
    with tempfile.TemporaryDirectory() as workdir:
        app = appmod.App(workdir).start()
        session.open_request(app, appmod.ENTER)
        app.quit()
        with sqlite3.connect(app.database) as db:
            project_id = db.execute("SELECT uid FROM projects WHERE name = 'Bench'").fetchone()[0]
        write_history(app.database, project_id)

        app = appmod.App(workdir).start()
        try:
            app.js(PROBE)
            app.click('[aria-label="Open project Bench"]')
            app.wait(REQUEST_ROWS)
            timed_click(app, "History", HISTORY_ROWS, ENTRIES)  # warm-up, not counted
            timed_click(app, "Requests", REQUEST_ROWS, 1)
            history, requests = [], []
            for _ in range(args.rounds):
                history.append(timed_click(app, "History", HISTORY_ROWS, ENTRIES))
                requests.append(timed_click(app, "Requests", REQUEST_ROWS, 1))
            problems = app.console_problem_messages()
            if problems:
                raise RuntimeError(f"the page logged problems: {problems}")
        finally:
            app.quit()
    first = statistics.median(f for f, _ in history)
    whole = statistics.median(a for _, a in history)
    base = statistics.median(a for _, a in requests)
    print(f"medians of {args.rounds} rounds, load average {os.getloadavg()[0]:.1f}")
    print(f"click to the first {SCREENFUL} history rows painted: {first:.0f} ms "
          f"(rounds: {', '.join(f'{f:.0f}' for f, _ in history)})")
    print(f"click to all 1,000 history rows in the page, painted: {whole:.0f} ms")
    print(f"click to the request list painted (baseline): {base:.0f} ms")
    print(f"first screenful / request list: x{first / base:.1f}")

if __name__ == "__main__":
    main()
