#!/usr/bin/env python3
"""The limits that keep one caller from stalling or exhausting the host, measured through the
headless harness against the loopback test server, each beside a baseline taken in the same run:

- reading a call with many header names (the JSON object is read before the header limit
  refuses it), against a call with no headers;
- peak resident memory with ten 200 MB bodies requested at once, against one such body alone.

Run from the checkout: python3 bench/hardening/limits.py build
"""
import json
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.path.join(ROOT, "tests", "host", "http", "test_server.mjs")


def start_server(scratch):
    server = subprocess.Popen(["node", SERVER, scratch], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    return server, json.loads(server.stdout.readline())["plain"]


def harness(build, scratch):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(scratch, "config"), HOME=scratch)
    return subprocess.Popen(["/usr/bin/time", "-f", "%M", os.path.join(build, "ostrelan-invoke")],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)


def call(i, url, headers=None):
    return json.dumps({"id": i, "cmd": "make_http_request",
                       "args": {"method": "GET", "url": url, "headers": headers or {}}}) + "\n"


def seconds_to_answer(build, scratch, line, runs=5):
    best = None
    for _ in range(runs):
        h = harness(build, scratch)
        start = time.perf_counter()
        h.stdin.write(line.encode())
        h.stdin.flush()
        h.stdout.readline()
        took = time.perf_counter() - start
        h.stdin.close()
        h.wait()
        best = took if best is None else min(best, took)
    return best


def peak_kib(build, scratch, lines):
    h = harness(build, scratch)
    h.stdin.write("".join(lines).encode())
    h.stdin.flush()
    outcomes = []
    for _ in lines:
        outcomes.append("ok" if h.stdout.readline()[:40].find(b'"ok"') >= 0 else "refused")
    h.stdin.close()
    h.wait()
    return int(h.stderr.read().decode().strip().splitlines()[-1]), outcomes


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    scratch = tempfile.mkdtemp(prefix="ostrelan-limits-")
    server, port = start_server(scratch)
    try:
        closed = "http://127.0.0.1:9/"
        base = seconds_to_answer(build, scratch, call(1, closed))
        print(f"call with no headers (baseline): {base * 1000:.0f} ms")
        for n in (30000, 100000):
            took = seconds_to_answer(build, scratch, call(1, closed, {f"x-h{i}": "v" for i in range(n)}))
            print(f"call with {n} header names, refused: {took * 1000:.0f} ms ({took / base:.1f}x the baseline)")

        body = f"http://127.0.0.1:{port}/size/200000000"
        one, _ = peak_kib(build, scratch, [call(0, body)])
        print(f"one 200 MB body (baseline): peak {one // 1024} MiB")
        ten, outcomes = peak_kib(build, scratch, [call(i, f"{body}?c={i}") for i in range(10)])
        print(f"ten 200 MB bodies at once: peak {ten // 1024} MiB ({ten / one:.2f}x the baseline), "
              f"{outcomes.count('ok')} answered whole, {outcomes.count('refused')} refused at the memory budget")
    finally:
        server.stdin.close()
        server.wait()


if __name__ == "__main__":
    main()
