#!/usr/bin/env python3
"""The database commands through the headless harness (ostrelan-invoke: the real command registry,
permissions and plugins, JSON lines over pipes), against two baselines measured in the same run:
  - the harness floor: the round trip of a call the registry refuses at once ("not found");
  - Python's own sqlite3 module running the same statements on the same file, with the rows
    turned into JSON text and back (what any client has to do to hand rows across a boundary).

Prints the median per call of: select of 1 row, select of 1,000 rows, and 1,000 sequential
executes (each answered before the next is sent), and their ratios to the baselines.

Usage: invoke_bench.py [path/to/ostrelan-invoke]   (default: build/ostrelan-invoke)
"""
import json
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
DB = "sqlite:bench.db"
SELECT_ONE = "SELECT id, name, method, url, created_at FROM bench_items WHERE id = $1"
SELECT_ALL = "SELECT id, name, method, url, created_at FROM bench_items ORDER BY id"
INSERT = "INSERT INTO bench_writes (id, name, value) VALUES ($1, $2, $3)"


class Harness:
    def __init__(self, binary, config_home):
        env = dict(os.environ, XDG_CONFIG_HOME=config_home)
        self.proc = subprocess.Popen([binary], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
        self.out = self.proc.stdout
        self.next_id = 0
        self.repeated_lines = 0

    def call(self, cmd, args):
        self.next_id += 1
        line = json.dumps({"id": self.next_id, "cmd": cmd, "args": args}) + "\n"
        self.proc.stdin.write(line.encode())
        self.proc.stdin.flush()
        while True:
            answer = json.loads(self.out.readline())
            if answer.get("id") == self.next_id:
                return answer
            if not isinstance(answer.get("id"), int) or answer["id"] > self.next_id:
                raise RuntimeError(f"unexpected answer while waiting for id {self.next_id}: {answer}")
            # A second copy of an earlier answer: counted and reported, not timed as a call.
            self.repeated_lines += 1

    def sql(self, command, query, values=()):
        answer = self.call("plugin:sql|" + command, {"db": DB, "query": query, "values": list(values)})
        if "err" in answer:
            raise RuntimeError(f"{query}: {answer['err']}")
        return answer["ok"]

    def close(self):
        self.proc.stdin.close()
        self.proc.wait(timeout=60)


def timed(fn, calls):
    """Per-call microseconds of `calls` calls of fn(i)."""
    out = []
    for i in range(calls):
        start = time.perf_counter_ns()
        fn(i)
        out.append((time.perf_counter_ns() - start) / 1000)
    return out


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build" / "ostrelan-invoke")
    with tempfile.TemporaryDirectory(prefix="ostrelan-invoke-bench-") as home:
        h = Harness(binary, home)
        try:
            load = h.call("plugin:sql|load", {"db": DB})
            if "err" in load:
                raise RuntimeError(load["err"])
            h.sql("execute", "CREATE TABLE bench_items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                             "method TEXT NOT NULL, url TEXT NOT NULL, created_at DATETIME DEFAULT CURRENT_TIMESTAMP)")
            h.sql("execute", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                             "INSERT INTO bench_items (id, name, method, url) SELECT i, 'request ' || i, 'GET', "
                             "'https://api.example.test/items/' || i || '?page=1' FROM n")
            h.sql("execute", "CREATE TABLE bench_writes (id TEXT PRIMARY KEY, name TEXT NOT NULL, value TEXT)")

            raw = sqlite3.connect(Path(home) / "dev.pelloric.ostrelan" / "bench.db", timeout=5,
                                  isolation_level=None, check_same_thread=False)
            raw.execute("PRAGMA foreign_keys = ON")

            def raw_rows(query, values=()):
                cur = raw.execute(query.replace("$1", "?1").replace("$2", "?2").replace("$3", "?3"), values)
                names = [d[0] for d in cur.description] if cur.description else []
                rows = [dict(zip(names, r)) for r in cur.fetchall()]
                return json.loads(json.dumps(rows))

            results = {}
            floor = timed(lambda i: h.call("no_such_command", {}), 2000)
            results["harness floor (refused call)"] = (floor, None)

            ours = timed(lambda i: h.sql("select", SELECT_ONE, [str(1 + i % 1000)]), 2000)
            base = timed(lambda i: raw_rows(SELECT_ONE, [str(1 + i % 1000)]), 2000)
            results["select, 1 row"] = (ours, base)

            ours = timed(lambda i: h.sql("select", SELECT_ALL), 200)
            base = timed(lambda i: raw_rows(SELECT_ALL), 200)
            results["select, 1,000 rows"] = (ours, base)

            totals = {"ours": [], "base": []}
            per_call = {"ours": [], "base": []}
            for rnd in range(3):
                t = timed(lambda i: h.sql("execute", INSERT, [f"p{rnd}-{i}", f"name {i}", '{"body":true}']), 1000)
                per_call["ours"] += t
                totals["ours"].append(sum(t) / 1000)
                t = timed(lambda i: raw_rows(INSERT, [f"r{rnd}-{i}", f"name {i}", '{"body":true}']), 1000)
                per_call["base"] += t
                totals["base"].append(sum(t) / 1000)
            results["execute, one INSERT"] = (per_call["ours"], per_call["base"])
            count = h.sql("select", "SELECT count(*) AS n FROM bench_writes")[0]["n"]
            if count != 6000:
                raise RuntimeError(f"expected 6000 rows written, found {count}")
            raw.close()
            repeated = h.repeated_lines
        finally:
            h.close()

    f50 = statistics.median(floor)
    print(f"{'median per call':<30} {'harness':>10} {'sqlite3 (py)':>13} {'ratio':>7} {'harness - floor':>16}")
    for name, (ours, base) in results.items():
        m = statistics.median(ours)
        if base is None:
            print(f"{name:<30} {m:>8.1f}us")
            continue
        b = statistics.median(base)
        print(f"{name:<30} {m:>8.1f}us {b:>11.1f}us {m / b:>6.2f}x {m - f50:>14.1f}us")
    if repeated:
        print(f"note: the harness printed {repeated} answer line(s) twice (skipped by this client)")
    t_ours, t_base = statistics.median(totals["ours"]), statistics.median(totals["base"])
    print(f"1,000 sequential executes: {t_ours:.0f} ms through the harness, {t_base:.0f} ms with sqlite3 (py), "
          f"ratio {t_ours / t_base:.2f}x (median of 3 rounds)")


if __name__ == "__main__":
    main()
