#!/usr/bin/env python3
"""What resolving variables adds to a send: a request with 1,000 variables (base and an active
environment, some nested) and a 1 MB JSON body with a variable in every tenth object.

Run under an X display, from the checkout:
  scripts/with-xvfb python3 bench/variables/resolve_bench.py <build dir> [--rounds 30]

resolve_probe.ts is bundled with esbuild and run twice: in the program's own page (WebKit's
JavaScriptCore, where sends are built) and under Node. Each round builds the call without
variables (the baseline: what a send does when nothing needs resolving) and then the effective
request with them, each written out as the message the host gets (as a send does), each kind as a batch of rounds timed as one (the page's clock counts whole
milliseconds) after five rounds of warm-up. The means are printed (collections of the heap the
rounds fill are in them), and their difference is what the variables add.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..")
sys.path.insert(0, os.path.join(HERE, "..", "render"))

import session  # noqa: E402


def bundle(out_dir):
    out = os.path.join(out_dir, "probe.js")
    esbuild = os.path.join(ROOT, "ui", "node_modules", ".bin", "esbuild")
    subprocess.run([esbuild, os.path.join(HERE, "resolve_probe.ts"), "--bundle", "--format=iife",
                    "--global-name=resolveProbe", "--target=es2022", f"--outfile={out}", "--log-level=warning"],
                   check=True)
    with open(out, encoding="utf-8") as f:
        return f.read()


def in_page(build, script, rounds):
    app_module = session.load_app_module(os.path.join(build, "ostrelan"))
    app = app_module.App()
    try:
        app.start()
        return app.js(script + f"\nreturn resolveProbe.run({rounds});")
    finally:
        app.quit()


def in_node(script, rounds, out_dir):
    path = os.path.join(out_dir, "node_probe.js")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script + f"\nconsole.log(JSON.stringify(resolveProbe.run({rounds})));\n")
    return json.loads(subprocess.run(["node", path], check=True, capture_output=True, text=True).stdout)


def show(where, result):
    added = result["resolvedMs"] - result["plainMs"]
    print(f"{where}: {result['variables']} variables, body {result['bodyBytes']:,} bytes with {result['tokens']} "
          f"variables in it, {result['unresolved']} unresolved, mean of {result['rounds']} rounds")
    print(f"  call without variables (baseline): {result['plainMs']:.3f} ms")
    print(f"  effective request:                 {result['resolvedMs']:.3f} ms")
    print(f"  added by resolving:                {added:.3f} ms")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--rounds", type=int, default=30)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as out_dir:
        script = bundle(out_dir)
        show("page (WebKit)", in_page(args.build, script, args.rounds))
        show("Node", in_node(script, args.rounds, out_dir))
    print(f"load average: {os.getloadavg()[0]:.2f}")


if __name__ == "__main__":
    main()
