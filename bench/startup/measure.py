#!/usr/bin/env python3
"""Start-up time and whole-process-tree memory of ostrelan against a bare WebKitGTK window.

Run under an X display (scripts/with-xvfb): measure.py <build dir> [runs]
For each run it starts the program, polls the X server until a 1280x720 window is viewable
(process start -> main window shown), waits for the page to settle, then sums RSS and PSS of
the process and all its descendants (host, web and network processes) from /proc.
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def viewable_1280x720():
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True).stdout
    for m in re.finditer(r'(0x[0-9a-f]+) ".*": .*?\s1280x720\+', out):
        info = subprocess.run(["xwininfo", "-id", m.group(1)], capture_output=True, text=True).stdout
        if "IsViewable" in info:
            return True
    return False


def descendants(pid):
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    ppid = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(ppid, []).append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def tree_memory_kib(pid):
    rss = pss = 0
    for p in descendants(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                text = f.read()
            rss += int(re.search(r"^Rss:\s+(\d+)", text, re.M).group(1))
            pss += int(re.search(r"^Pss:\s+(\d+)", text, re.M).group(1))
        except (OSError, AttributeError):
            pass
    return rss, pss


def one_run(argv, env):
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    try:
        while not viewable_1280x720():
            if time.monotonic() - start > 30:
                raise RuntimeError(f"{argv[0]} showed no window")
            time.sleep(0.01)
        shown = time.monotonic() - start
        time.sleep(3)  # idle after start-up
        rss, pss = tree_memory_kib(proc.pid)
        return shown, rss, pss
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def main():
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    programs = {"ostrelan": [os.path.join(build, "ostrelan")],
                "bare WebKitGTK window": [os.path.join(build, "bench", "bare_window")]}
    results = {name: [] for name in programs}
    with tempfile.TemporaryDirectory() as config:
        env = dict(os.environ, XDG_CONFIG_HOME=config)
        for _ in range(runs):  # interleaved, so both see the same machine load
            for name, argv in programs.items():
                results[name].append(one_run(argv, env))
    print(f"{'program':24} {'start->shown s':>15} {'tree RSS MiB':>13} {'tree PSS MiB':>13}   (medians of {runs})")
    med = {}
    for name, rows in results.items():
        med[name] = [statistics.median(r[i] for r in rows) for i in range(3)]
        t, rss, pss = med[name]
        print(f"{name:24} {t:15.3f} {rss / 1024:13.0f} {pss / 1024:13.0f}")
    a, b = med["ostrelan"], med["bare WebKitGTK window"]
    print(f"{'ratio':24} {a[0] / b[0]:15.2f} {a[1] / b[1]:13.2f} {a[2] / b[2]:13.2f}")


if __name__ == "__main__":
    main()
