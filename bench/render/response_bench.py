#!/usr/bin/env python3
"""Send to painted response in the real window: the JSON tree against plain text, 1/10/100 MB.

Run under an X display, from the checkout:
  scripts/with-xvfb python3 bench/render/response_bench.py <build dir> [--rounds 5] [--big-rounds 3]

<build dir> holds ostrelan and bench/render_host_request (target render_host_request). For each
size the program is started afresh (its own configuration), a project with one GET request is opened, and
the loopback server answers the request URL with a realistic JSON body of that size, a new run
number in each body so that no earlier reading is reused. Each round, in rotating order:

  tree   Send pressed (a real click through WebDriver) on a JSON body, until the tree is painted;
  text   the same through the same Send, host command, bridge and panel, on the same body with its
         first byte changed so that it is not JSON: the panel's plain preformatted text view;
  pre    a naive page: the page calls the same command through the same bridge itself and puts
         the body whole into one <pre>, until painted.

From the click: the bridge call's start and answer (page-side), the last piece of a body large
enough to come apart from the answer, then the panel's performance marks response:parse-start,
response:parse-end and response:render-end (after the first lines are painted). The host command
alone is timed by render_host_request against the same server (bridge = page-measured call and
pieces minus that). After each tree the page process's RSS and PSS are read.

At the sizes named by --probe (100 MB), probe runs follow, alternating tree and text: real clicks
on an inert spot of the window every 50 ms (or as soon as the previous one is answered) from Send
until 5 s after the response is painted, each timed from the moment it was sent to the frame
painted after the page handled it, with an interval timer and a frame loop in the page recording
its stalls; then the root of the tree is collapsed and expanded again by real clicks, each timed
to its painted frame.
"""
import argparse
import json
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import bodies  # noqa: E402
import session  # noqa: E402
from host_timing import HostTiming  # noqa: E402
from server import BodyServer  # noqa: E402

MB = 1_000_000
KINDS = ("tree", "text", "pre")
PROBE_CLICK_MS = 50
PROBE_AFTER_S = 5


class Runs:
    """Hands out run numbers: every body served is new to the page."""

    def __init__(self):
        self.n = int(time.time()) % 1_000_000 * 1000

    def next(self):
        self.n += 1
        return self.n


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else None


def prepare(server, base, kind, size, run):
    data = bodies.with_run(base, run)
    if kind == "text":
        return server.serve(f"/text/{size}/{run}", bodies.as_not_json(data), "text/plain; charset=utf-8")
    return server.serve(f"/json/{size}/{run}", data, "application/json")


def wait_painted(app, timeout):
    """The Send's page-side times once the panel has painted the response."""
    deadline = time.monotonic() + timeout
    while True:
        state = app.js("return {send: __bench.send, marks: __bench.marks()}")
        send, marks = state["send"], state["marks"]
        if send and send["reply"] is not None and marks["renderEnd"] is not None and marks["renderEnd"] > send["click"]:
            if send["reply"] == -1:
                raise RuntimeError("make_http_request failed in the page")
            return send, marks
        if time.monotonic() > deadline:
            raise RuntimeError(f"no response painted within {timeout} s: {state}")
        time.sleep(0.05)


def send_and_wait(app, url, timeout):
    """Send pressed on `url`; the page's times, and the main-thread CPU the host (the window's
    event loop) and the page used from just before the click until painted (the polling's own
    share is a few ms)."""
    session.set_url(app, url)
    session.settle(app, 0.3)
    app.js("__bench.clearMarks()")
    pids = session.program_pid(app), session.web_process_pids(app)[0]
    cpu = [session.main_thread_cpu_ms(p) for p in pids]
    session.click_button(app, "Send")
    send, marks = wait_painted(app, timeout)
    return send, marks, [session.main_thread_cpu_ms(p) - c for p, c in zip(pids, cpu)]


def panel_times(send, marks):
    answered = send["pieces"] or send["reply"]  # the body in the page, when it came in pieces after the answer
    times = {
        "total": marks["renderEnd"] - send["click"],
        "click_to_call": send["call"] - send["click"],
        "call": send["reply"] - send["call"],
        "pieces": answered - send["reply"],
    }
    if marks["parseStart"] is None or marks["parseStart"] < send["click"]:
        # A body kept in the host as a tree: no parse on the page; "render" is from the answer to
        # the first lines painted, their fetch from the host included.
        times.update(reply_to_parse=0.0, parse=0.0, render=marks["renderEnd"] - answered)
    else:
        times.update(reply_to_parse=marks["parseStart"] - answered, parse=marks["parseEnd"] - marks["parseStart"],
                     render=marks["renderEnd"] - marks["parseEnd"])
    return times


def measure(app, server, base, kind, size, run, timeout):
    url = prepare(server, base, kind, size, run)
    if kind == "pre":
        session.settle(app, 0.3)
        r = app.driver.execute_async("__bench.naivePre(arguments[0], arguments[1])", url)
        if "error" in r:
            raise RuntimeError(f"naive page: {r['error']}")
        return {"total": r["painted"] - r["call"], "call": r["reply"] - r["call"], "render": r["painted"] - r["reply"]}
    send, marks, cpu = send_and_wait(app, url, timeout)
    times = panel_times(send, marks)
    times["host_main_cpu"], times["page_main_cpu"] = cpu
    shown = app.js("return document.querySelector('[aria-label=\"Response body\"]') !== null")
    if shown != (kind == "tree"):
        raise RuntimeError(f"{kind}: the panel showed {'a tree' if shown else 'text'}")
    return times


def inert_spot(app):
    """A point of the sidebar below its rows, where a click does nothing; marks its element."""
    return app.js("""
        const aside = document.querySelector('aside').getBoundingClientRect();
        const x = Math.round(aside.left + aside.width / 2), y = Math.round(aside.bottom - 30);
        const element = document.elementFromPoint(x, y);
        if (!element || element.closest('button, input, a, [role=button], textarea')) return null;
        __bench.clickSpot = element;
        return [x, y];""")


def probe(app, server, base, kind, size, run, timeout, seconds):
    """Clicks every 50 ms while the response loads and after; collapse/expand of the root."""
    spot = inert_spot(app)
    if spot is None:
        raise RuntimeError("no inert spot to click")
    url = prepare(server, base, kind, size, run)
    session.set_url(app, url)
    session.settle(app, 0.3)
    app.js("__bench.clearMarks(); __bench.clicks = []; __bench.toggles = []; __bench.startTicks()")
    session.click_button(app, "Send")
    # No other WebDriver command goes out in the first `seconds`: one would wait as a click does
    # and leave a hole in the clicks. Then clicks go on until 5 s after the response was painted.
    sent, trips = [], []
    painted_at = None
    next_click = started = time.monotonic()
    while True:
        now = time.monotonic()
        if now < next_click:
            time.sleep(next_click - now)
        next_click = time.monotonic() + PROBE_CLICK_MS / 1000
        before = time.time() * 1000
        app.click_at(*spot)
        sent.append(before)
        trips.append(time.time() * 1000 - before)
        if time.monotonic() - started < seconds:
            continue
        if painted_at is None:
            send, marks = app.js("return [__bench.send, __bench.marks()]")
            if send and marks["renderEnd"] is not None and marks["renderEnd"] > send["click"]:
                painted_at = app.js("return performance.timeOrigin") + marks["renderEnd"]
        if painted_at is not None and time.time() * 1000 - painted_at > PROBE_AFTER_S * 1000:
            break
        if time.monotonic() - started > timeout:
            raise RuntimeError("the probe run did not finish")
    toggles = []
    if kind == "tree":
        for label in ("Collapse", "Expand") * 3:
            app.js(f"""
                document.querySelectorAll('[data-bench-target]').forEach(e => e.removeAttribute('data-bench-target'));
                document.querySelector('[aria-label="Response body"] button[aria-label="{label}"]').setAttribute('data-bench-target', '');""")
            session.settle(app, 0.3)
            before = time.time() * 1000
            app.click("[data-bench-target]")
            toggles.append(before)
            time.sleep(0.3)
    session.settle(app, 0.2)
    state = app.js("return {clicks: __bench.clicks, toggles: __bench.toggles, ticks: __bench.stopTicks(), send: __bench.send}")
    clicks = state["clicks"]
    if len(clicks) != len(sent):
        raise RuntimeError(f"{len(sent)} clicks sent, {len(clicks)} handled")
    during = [c["painted"] - s for s, c in zip(sent, clicks) if s < painted_at]
    after = [c["painted"] - s for s, c in zip(sent, clicks) if s >= painted_at]
    toggle_ms = [t["painted"] - s for s, t in zip(toggles, state["toggles"])]
    origin = app.js("return performance.timeOrigin")
    send, marks, ticks = state["send"], app.js("return __bench.marks()"), state["ticks"]
    click = origin + send["click"]
    return {
        # The Send's steps and every click (sent, latency), in ms from the Send click.
        "timeline": {"call": send["call"] - send["click"], "reply": send["reply"] - send["click"],
                     "pieces": (send["pieces"] or send["reply"]) - send["click"],
                     "parse_start": marks["parseStart"] - send["click"], "parse_end": marks["parseEnd"] - send["click"],
                     "render_end": marks["renderEnd"] - send["click"],
                     "clicks": [[round(s - click), round(c["painted"] - s)] for s, c in zip(sent, clicks)]},
        "clicks_during": during, "clicks_after": after, "webdriver_round_trips": trips,
        "max_timer_gap": ticks["maxTimer"], "max_frame_gap": ticks["maxFrame"],
        # Stalls over 50 ms as [start, length], in ms from the Send click.
        "timer_stalls": [[round(end - gap - send["click"]), round(gap)] for end, gap in ticks["timer"]],
        "frame_stalls": [[round(end - gap - send["click"]), round(gap)] for end, gap in ticks["frame"]],
        "toggles": toggle_ms,
    }


def run_size(args, appmod, server, host, runs, size, rounds):
    base = bodies.body(size, args.cache)
    warm = bodies.body(1 * MB, args.cache)
    timeout = 60 + size / MB * 3
    kinds = KINDS if size <= args.pre_up_to else ("tree", "text")
    result = {"size": len(base), "host": [], "rounds": {k: [] for k in kinds}, "memory": [], "load": []}

    for _ in range(max(rounds, 3)):
        url = prepare(server, base, "tree", size, runs.next())
        command, dump, length = host.request(url)
        if length != len(base):
            raise RuntimeError("the host tool read a body of the wrong length")
        result["host"].append({"command": command, "dump": dump})

    app = appmod.App().start()
    try:
        session.open_request(app, appmod.ENTER)
        session.set_script_timeout(app, int(timeout * 1000))
        with open(os.path.join(HERE, "probes.js")) as f:
            app.js(f.read())
        result["memory_idle"] = session.page_memory_mib(app)
        for kind in KINDS:  # warm-up at 1 MB, not counted
            measure(app, server, warm, kind, 1 * MB, runs.next(), 60)
        for r in range(rounds):
            result["load"].append(session.load_average()[0])
            order = kinds[r % len(kinds):] + kinds[:r % len(kinds)]
            for kind in order:
                times = measure(app, server, base, kind, size, runs.next(), timeout)
                result["rounds"][kind].append(times)
                if kind == "tree":
                    session.settle(app, 1.0)
                    result["memory"].append(session.page_memory_mib(app))
                print(f"  {size // MB} MB round {r + 1} {kind}: " + ", ".join(f"{k} {v:.0f}" for k, v in times.items()),
                      flush=True)
        if size in args.probe:
            result["probe"] = {"tree": [], "text": []}
            for kind in ("tree", "text") * args.probe_runs:
                p = probe(app, server, base, kind, size, runs.next(), timeout, seconds=5 + size / MB * 0.1)
                result["probe"][kind].append(p)
                print(f"  probe {kind}: max click during {max(p['clicks_during'], default=0):.0f} ms, after "
                      f"{max(p['clicks_after'], default=0):.0f} ms, timer gap {p['max_timer_gap']:.0f} ms, "
                      f"frame gap {p['max_frame_gap']:.0f} ms, toggles {[round(t) for t in p['toggles']]}", flush=True)
            session.settle(app, 1.0)
            result["memory_after_probe"] = session.page_memory_mib(app)
        result["alive"] = bool(session.web_process_pids(app)) and app.js("return 1") == 1
    finally:
        app.close()
    return result


def summary(result):
    med = lambda kind, key: median(r.get(key) for r in result["rounds"][kind])  # noqa: E731
    host = median(h["command"] for h in result["host"])
    dump = median(h["dump"] for h in result["host"])
    rows = {}
    for kind in result["rounds"]:
        rows[kind] = {key: med(kind, key) for key in result["rounds"][kind][0]}
        rows[kind]["bridge"] = rows[kind]["call"] + rows[kind].get("pieces", 0) - host
    mem = [median(m[i] for m in result["memory"]) for i in range(3)]
    return {"host": host, "dump": dump, "rows": rows, "memory": mem,
            "ratio_text": rows["tree"]["total"] / rows["text"]["total"],
            "ratio_pre": rows["tree"]["total"] / rows["pre"]["total"] if "pre" in rows else None,
            "load": result["load"]}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--sizes", default="1,10,100", help="body sizes in MB")
    parser.add_argument("--rounds", type=int, default=5, help="rounds at 1 and 10 MB")
    parser.add_argument("--big-rounds", type=int, default=3, help="rounds above 10 MB")
    parser.add_argument("--probe", default="100", help="sizes in MB that get the responsiveness probe")
    parser.add_argument("--probe-runs", type=int, default=2, help="probe runs of each view")
    parser.add_argument("--pre-up-to", type=int, default=10,
                        help="largest size in MB given the naive <pre> (it takes half a minute at 10 MB)")
    parser.add_argument("--cache", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "ostrelan-render-bench"))
    parser.add_argument("--out", help="write every figure as JSON here")
    args = parser.parse_args()
    args.probe = {int(s) * MB for s in args.probe.split(",") if s}
    args.pre_up_to *= MB
    sizes = [int(s) * MB for s in args.sizes.split(",")]

    appmod = session.load_app_module(os.path.join(args.build, "ostrelan"))
    server = BodyServer()
    host = HostTiming(os.path.join(args.build, "bench", "render_host_request"))
    runs = Runs()
    results = {}
    try:
        for size in sizes:
            print(f"{size // MB} MB", flush=True)
            rounds = args.rounds if size <= 10 * MB else args.big_rounds
            results[size] = run_size(args, appmod, server, host, runs, size, rounds)
            s = summary(results[size])
            results[size]["summary"] = s
            totals = ", ".join(f"{kind} {row['total']:.0f} ms" for kind, row in s["rows"].items())
            print(f"  host {s['host']:.0f} ms (dump {s['dump']:.0f}); {totals}; tree/text x{s['ratio_text']:.2f}; "
                  f"page RSS {s['memory'][0]:.0f} MiB, "
                  f"PSS {s['memory'][1]:.0f} MiB, peak RSS {s['memory'][2]:.0f} MiB; load {s['load']}", flush=True)
    finally:
        host.close()
        server.close()
        if args.out:
            with open(args.out, "w") as f:
                json.dump({str(k): v for k, v in results.items()}, f, indent=1)


if __name__ == "__main__":
    main()
