"""The real program in a real window for the render benchmarks: start-up through the e2e helpers
(WebKitWebDriver, tests/e2e/app.py), a project with one request opened in the editor, and the
page process's memory read from /proc."""
import os
import re
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
E2E = os.path.join(HERE, "..", "..", "tests", "e2e")

URL_FIELD = 'input[aria-label="Request URL"]'
JSON_FIELD = '[role="textbox"][aria-label="JSON body"]'
RESPONSE = 'section[aria-label="Response"]'
DIALOG = '[role="dialog"]'


def load_app_module(binary):
    """tests/e2e/app.py reads the binary's path from the environment when it is imported."""
    os.environ["OSTRELAN_BINARY"] = os.path.abspath(binary)
    sys.path.insert(0, E2E)
    import app  # noqa: E402
    return app


def click_button(app, text, scope="body"):
    """A real pointer click on the button in `scope` whose text is exactly `text`."""
    found = app.js("""
        const button = [...document.querySelector(arguments[0]).querySelectorAll('button')]
          .find(b => b.textContent.trim() === arguments[1]);
        if (!button) return false;
        document.querySelectorAll('[data-bench-target]').forEach(e => e.removeAttribute('data-bench-target'));
        button.setAttribute('data-bench-target', '');
        return true;""", scope, text)
    if not found:
        raise RuntimeError(f'no button "{text}" in {scope}')
    app.click("[data-bench-target]")


def open_request(app, enter):
    """From the home screen: a new project, a new GET request in it, its editor open."""
    app.js("[...document.querySelectorAll('section button')].find(b => b.textContent === 'New project').click()")
    app.wait('input[placeholder="My Awesome API"]')
    app.type('input[placeholder="My Awesome API"]', "Bench" + enter)
    app.wait_gone(DIALOG)
    app.wait('[aria-label="Open project Bench"]')
    app.click('[aria-label="Open project Bench"]')
    app.wait('aside input[placeholder="Filter..."]')
    click_button(app, "New Request", "aside")
    app.wait('input[placeholder="e.g. Get User Profile"]')
    app.type('input[placeholder="e.g. Get User Profile"]', "Orders" + enter)
    app.wait_gone(DIALOG)
    app.wait(URL_FIELD)


def set_url(app, url):
    app.js("document.querySelector(arguments[0]).select()", URL_FIELD)
    app.type(URL_FIELD, url)
    if app.js("return document.querySelector(arguments[0]).value", URL_FIELD) != url:
        raise RuntimeError("the URL field did not take the URL")


def set_script_timeout(app, ms):
    app.driver.cmd("POST", "/timeouts", {"script": ms})


# Memory --------------------------------------------------------------------------------------------

def _children(pid):
    out = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                        out.append(int(entry))
            except (OSError, IndexError, ValueError):
                pass
    return out


def _comm(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except OSError:
        return ""


def program_pid(app):
    """The ostrelan process: the child of WebKitWebDriver (the e2e wrapper execs the binary)."""
    for pid in _children(app.driver.proc.pid):
        if _comm(pid).startswith("ostrelan"):
            return pid
    raise RuntimeError("the program's process was not found")


def web_process_pids(app):
    return [p for p in _children(program_pid(app)) if _comm(p).startswith("WebKitWebProces")]


def page_memory_mib(app):
    """RSS, PSS and peak RSS (VmHWM) in MiB of the program's web (page) processes, summed."""
    rss = pss = peak = 0
    for pid in web_process_pids(app):
        with open(f"/proc/{pid}/smaps_rollup") as f:
            text = f.read()
        rss += int(re.search(r"^Rss:\s+(\d+)", text, re.M).group(1))
        pss += int(re.search(r"^Pss:\s+(\d+)", text, re.M).group(1))
        with open(f"/proc/{pid}/status") as f:
            peak += int(re.search(r"^VmHWM:\s+(\d+)", f.read(), re.M).group(1))
    return rss / 1024, pss / 1024, peak / 1024


def main_thread_cpu_ms(pid):
    """CPU time (user + system) the process's main thread has used, in ms (10 ms steps)."""
    with open(f"/proc/{pid}/task/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000 / os.sysconf("SC_CLK_TCK")


def load_average():
    with open("/proc/loadavg") as f:
        return [float(x) for x in f.read().split()[:3]]


def settle(app, seconds=0.0):
    """Two frames, then a pause: what was just drawn is on screen and the page is idle."""
    app.driver.execute_async("requestAnimationFrame(() => requestAnimationFrame(() => arguments[0]()))")
    if seconds:
        time.sleep(seconds)
