#!/usr/bin/env python3
"""Key press to painted text in the JSON body editor with a 1 MB body, beside a plain text area.

Run under an X display, from the checkout:
  scripts/with-xvfb python3 bench/render/typing_bench.py <build dir> [--presses 30] [--sessions 3]

The program is started afresh for each session, a project with one request is opened, the body
type set to JSON and the editor given a 1 MB body (the realistic orders body of the render
benchmark: pretty-printed with two-space indents, about 50,000 lines, and the compact form on
one line). A plain <textarea> with the same text, size and font is laid over the response pane.
Keys are real WebDriver key actions on whichever of the two has the focus, the caret inside the
first string value (top left, in view), one digit per press, the two alternating press by press
with a pause between presses so that each starts idle.

Measured in the page, from the keydown event's time stamp: for the editor, to the frame painted
after the data-text-length of the editor's box changed (the editor has taken the key); for the
text area, to the frame painted after its input event. "Painted" is the task queued from that frame's animation callback (the
callback itself runs just before the paint; both are kept). A burst of 20 keys in one action
sequence is also timed, first keydown to the painted frame that shows all 20.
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

MB = 1_000_000
BURST = 20
KINDS = ("json", "plain")


def pretty_body(size, cache):
    """The orders body pretty-printed with two-space indents, cut to at most `size` characters."""
    value = json.loads(bodies.body(size, cache))
    full = len(json.dumps(value, indent=2, ensure_ascii=False))
    del value["data"][int(len(value["data"]) * size / full):]
    while len(text := json.dumps(value, indent=2, ensure_ascii=False)) > size:
        value["data"].pop()
    return text


def set_json_body(app, text):
    """Puts the text into the JSON editor as a paste over all of its text would."""
    app.click('input[name="bodyType"][value="json"]')
    app.wait(session.JSON_FIELD)
    app.js("""
        const editor = document.querySelector(arguments[0]);
        editor.focus();
        const data = new DataTransfer();
        data.setData('text/plain', arguments[1]);
        getSelection().selectAllChildren(editor);
        editor.dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true, cancelable: true}));""",
           session.JSON_FIELD, text)
    app.wait_js("return Number(document.querySelector('[data-testid=json-code-editor]').dataset.textLength) === arguments[0]",
                30, "the body in the editor", len(text))
    # The paste leaves the caret, and the view, at the end; the keys go in at the top left, which the
    # editor draws once it has seen the scroll.
    app.js("const s = document.querySelector('[data-testid=json-code-editor] .cm-scroller'); s.scrollTop = 0; s.scrollLeft = 0")
    app.wait_js("return document.querySelector(arguments[0]).textContent.includes('\"run-')", 30,
                "the top of the body drawn", session.JSON_FIELD)


def wait_result(app, presses, timeout=20):
    """The armed element's record once `presses` changes are painted."""
    deadline = time.monotonic() + timeout
    while True:
        r = app.js("return __typing.result()")
        done = [c for c in r["changes"] if c["painted"] is not None]
        if len(r["keydowns"]) >= presses and done and done[-1]["length"] >= r["start"] + presses:
            return r
        if time.monotonic() > deadline:
            raise RuntimeError(f"the typed keys were not all painted: {r}")
        time.sleep(0.02)


def one_press(app, kind, caret):
    app.js("__typing.focus(arguments[0], arguments[1])", kind, caret)
    session.settle(app, 0.25)  # the previous press's deferred work (the editor's validity parse) is done
    app.js("__typing.arm(arguments[0], 1)", kind)
    app.keys("7")
    r = wait_result(app, 1)
    change = next(c for c in r["changes"] if c["length"] == r["start"] + 1 and c["painted"] is not None)
    keydown = r["keydowns"][0]
    return {"painted": change["painted"] - keydown, "before_paint": change["rafAt"] - keydown,
            "shown": change["at"] - keydown}


def burst(app, kind, caret):
    app.js("__typing.focus(arguments[0], arguments[1])", kind, caret)
    session.settle(app, 0.5)
    app.js("__typing.arm(arguments[0], arguments[1])", kind, BURST)
    actions = []
    for _ in range(BURST):
        actions += [{"type": "keyDown", "value": "7"}, {"type": "keyUp", "value": "7"}]
    # The driver answers once every key has been handled: seconds per key on the compact body.
    app.driver.cmd("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": actions}]}, timeout=600)
    app.driver.cmd("DELETE", "/actions")
    r = wait_result(app, BURST, timeout=120)
    last = next(c for c in r["changes"] if c["length"] >= r["start"] + BURST and c["painted"] is not None)
    return {"burst": last["painted"] - r["keydowns"][0], "frames": len(r["changes"])}


def run_session(appmod, text, presses, label):
    caret = text.index('"run-') + len('"run-')
    app = appmod.App().start()
    try:
        session.open_request(app, appmod.ENTER)
        with open(os.path.join(HERE, "probes.js")) as f:
            app.js(f.read())
        set_json_body(app, text)
        app.js("__typing.addPlain(arguments[0])", text)
        session.settle(app, 0.5)
        for kind in KINDS:  # warm-up, not counted
            one_press(app, kind, caret)
        out = {kind: [] for kind in KINDS}
        for n in range(presses):
            order = KINDS if n % 2 == 0 else KINDS[::-1]
            for kind in order:
                out[kind].append(one_press(app, kind, caret))
        out["burst"] = {kind: burst(app, kind, caret) for kind in (KINDS if presses % 2 else KINDS[::-1])}
        out["memory"] = session.page_memory_mib(app)
        json_valid = "border-red-500" not in app.js(
            "return document.querySelector('[data-testid=json-code-editor]').className")
        if not json_valid:
            raise RuntimeError("the typed body stopped being valid JSON")
        med = {k: statistics.median(p["painted"] for p in out[k]) for k in KINDS}
        print(f"  {label}: editor {med['json']:.1f} ms, plain {med['plain']:.1f} ms, x{med['json'] / med['plain']:.2f}; "
              f"burst of {BURST}: editor {out['burst']['json']['burst']:.0f} ms, plain {out['burst']['plain']['burst']:.0f} ms",
              flush=True)
        return out
    finally:
        app.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build")
    parser.add_argument("--presses", type=int, default=30, help="timed presses per session and element")
    parser.add_argument("--sessions", type=int, default=3, help="program starts per body form")
    parser.add_argument("--forms", default="pretty,compact", help="body forms to type into")
    parser.add_argument("--cache", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "ostrelan-render-bench"))
    parser.add_argument("--out", help="write every figure as JSON here")
    args = parser.parse_args()

    appmod = session.load_app_module(os.path.join(args.build, "ostrelan"))
    make = {"pretty": lambda: pretty_body(MB, args.cache), "compact": lambda: bodies.body(MB, args.cache).decode()}
    texts = {form: make[form]() for form in args.forms.split(",")}
    results = {}
    try:
        for form, text in texts.items():
            lines = text.count("\n") + 1
            print(f"{form}: {len(text):,} characters, {lines:,} lines", flush=True)
            results[form] = {"length": len(text), "lines": lines, "sessions": []}
            for s in range(args.sessions):
                load = session.load_average()
                r = run_session(appmod, text, args.presses, f"session {s + 1}")
                r["load"] = load
                results[form]["sessions"].append(r)
            every = {k: [p for r in results[form]["sessions"] for p in r[k]] for k in KINDS}
            med = {k: statistics.median(p["painted"] for p in every[k]) for k in KINDS}
            p90 = {k: statistics.quantiles([p["painted"] for p in every[k]], n=10)[-1] for k in KINDS}
            print(f"  {form} all sessions: editor median {med['json']:.1f} ms (p90 {p90['json']:.1f}), plain median "
                  f"{med['plain']:.1f} ms (p90 {p90['plain']:.1f}), x{med['json'] / med['plain']:.2f}", flush=True)
    finally:
        if args.out:
            with open(args.out, "w") as f:
                json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
