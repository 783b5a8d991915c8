#!/usr/bin/env python3
"""The sidebar's request tree at scale: opening a project of 5,000 requests in 500 folders, and one
key typed into the request filter, against the same for a project of 50 requests.

Run under an X display, from the checkout:
  scripts/with-xvfb python3 bench/tree/tree_bench.py <build dir> [--sessions 6] [--keys 10]

Both projects are written into one SQLite file in a temporary XDG_CONFIG_HOME (projects.py)
after a first start has created it. Each session starts the program afresh on that file and
opens one project, the small and the large in turn, so every open is a first open: the stores
are empty and the tree comes from the database. Measured in the page (probes.js), with real
WebDriver input:
- open: the click on the project's card to the first frame painted with rows of the tree in view;
- key: a key pressed in the filter to the first frame painted with the tree that filter shows.
  Each round types "q" (a tenth of the requests stay, each with its folder path) and then
  Backspace (the whole tree again); each press starts idle.
Medians over all sessions, the ratio large / small beside them; also the page process's memory
once the project is open and how many rows and elements the tree put in the page.
"""
import argparse
import json
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "render"))

import projects  # noqa: E402
import session  # noqa: E402

FILTER = 'input[aria-label="Filter requests"]'
BACKSPACE = "\ue003"


def wait_record(app, name, timeout=120):
    deadline = time.monotonic() + timeout
    while True:
        record = app.js(f"return __tree.{name}")
        if record and record.get("painted") is not None:
            return record
        if time.monotonic() > deadline:
            raise RuntimeError(f"the tree was not drawn in time: {record}")
        time.sleep(0.02)


def longest_stall(app, since):
    stalls = [gap for end, gap in app.js("return __tree.stalls") if end >= since]
    return max(stalls, default=0.0)


def press(app, key, needle):
    session.settle(app, 0.3)
    app.js("__tree.armKey(arguments[0])", needle)
    app.keys(key)
    record = wait_record(app, "key", 60)
    time.sleep(0.3)  # what the key set off after the paint shows in the stalls
    return {"painted": record["painted"] - record["down"], "drawn": record["drawn"] - record["down"],
            "stall": longest_stall(app, record["down"])}


def run_session(appmod, workdir, name, keys):
    app = appmod.App(workdir).start()
    try:
        # The render benchmarks' probes first: these use their afterPaint.
        for probes in (os.path.join(HERE, "..", "render", "probes.js"), os.path.join(HERE, "probes.js")):
            with open(probes) as f:
                app.js(f.read())
        session.settle(app, 0.5)
        app.js("__tree.armOpen()")
        app.click(f'[aria-label="Open project {name}"]')
        record = wait_record(app, "open")
        time.sleep(2.0)  # the rest of the load, if any, shows in the stalls
        opened = {"painted": record["painted"] - record["click"], "drawn": record["drawn"] - record["click"],
                  "stall": longest_stall(app, record["click"]), "counts": app.js("return __tree.counts()"),
                  "memory": session.page_memory_mib(app)}
        app.js("document.querySelector(arguments[0]).focus()", FILTER)
        filtered, cleared = [], []
        press(app, projects.FILTER_KEY, projects.FILTER_KEY)  # warm-up, not counted
        press(app, BACKSPACE, "")
        for _ in range(keys):
            filtered.append(press(app, projects.FILTER_KEY, projects.FILTER_KEY))
            filtered[-1]["counts"] = app.js("return __tree.counts()")
            cleared.append(press(app, BACKSPACE, ""))
        problems = app.console_problem_messages()
        if problems:
            raise RuntimeError(f"the page logged problems: {problems}")
        return {"open": opened, "filter": filtered, "clear": cleared}
    finally:
        app.quit()


def fill(appmod, workdir):
    app = appmod.App(workdir).start()
    app.quit()
    made = {}
    for shape in (projects.SMALL, projects.LARGE):
        project = projects.write_project(app.database, shape)
        made[project.name] = {"folders": project.folders, "requests": project.requests}
    return made


def median(values):
    return statistics.median(values) if values else float("nan")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--sessions", type=int, default=6, help="program starts per project")
    parser.add_argument("--keys", type=int, default=10, help="timed rounds of q and Backspace per session")
    parser.add_argument("--out", help="write every figure as JSON here")
    args = parser.parse_args()

    appmod = session.load_app_module(os.path.join(args.build, "ostrelan"))
    results = {"load": [], "Small": [], "Large": []}
    with tempfile.TemporaryDirectory() as workdir:
        made = fill(appmod, workdir)
        for name, counts in made.items():
            print(f"{name}: {counts['requests']:,} requests in {counts['folders']:,} folders", flush=True)
        results["projects"] = made
        for s in range(args.sessions):
            for name in (("Small", "Large") if s % 2 == 0 else ("Large", "Small")):
                results["load"].append(session.load_average()[0])
                r = run_session(appmod, workdir, name, args.keys)
                results[name].append(r)
                print(f"  session {s + 1} {name}: open {r['open']['painted']:.0f} ms (longest stall "
                      f"{r['open']['stall']:.0f} ms, {r['open']['counts']['rows']} rows), filter "
                      f"{median([k['painted'] for k in r['filter']]):.1f} ms, clear "
                      f"{median([k['painted'] for k in r['clear']]):.1f} ms", flush=True)

    def figure(name, part, field="painted"):
        if part == "open":
            return median([r["open"][field] for r in results[name]])
        return median([k[field] for r in results[name] for k in r[part]])

    print(f"\nmedians over {args.sessions} sessions per project ({args.keys} keys of each kind per session); "
          f"load average {min(results['load']):.1f}-{max(results['load']):.1f}")
    print(f"{'':34} {'50 requests':>12} {'5,000 requests':>15} {'ratio':>7}")
    for label, part, field in (("open -> first rows painted", "open", "painted"),
                               ("  longest stall in the open", "open", "stall"),
                               ("key 'q' -> filtered tree painted", "filter", "painted"),
                               ("  longest stall after it", "filter", "stall"),
                               ("Backspace -> whole tree painted", "clear", "painted"),
                               ("  longest stall after it", "clear", "stall")):
        small, large = figure("Small", part, field), figure("Large", part, field)
        ratio = f"x{large / small:.2f}" if small else "-"
        print(f"{label:34} {small:10.1f} ms {large:12.1f} ms {ratio:>7}")
    for name in ("Small", "Large"):
        rss = median([r["open"]["memory"][0] for r in results[name]])
        pss = median([r["open"]["memory"][1] for r in results[name]])
        rows = median([r["open"]["counts"]["rows"] for r in results[name]])
        elements = median([r["open"]["counts"]["elements"] for r in results[name]])
        filtered_rows = median([k["counts"]["rows"] for r in results[name] for k in r["filter"]])
        print(f"{name}: page process {rss:.0f} MiB RSS / {pss:.0f} MiB PSS once open; {rows:.0f} rows "
              f"({elements:.0f} elements) in the page, {filtered_rows:.0f} rows filtered")
    if args.out:
        with open(args.out, "w") as f:
            json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
