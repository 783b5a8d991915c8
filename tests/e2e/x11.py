"""Reads top-level X11 window state under Xvfb with xwininfo and xprop."""
import re
import subprocess


def top_level_windows():
    """[(id, title, width, height, x, y)] of the root's direct children that have a title."""
    out = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, check=True).stdout
    windows = []
    for line in out.splitlines():
        m = re.match(r'\s*(0x[0-9a-f]+) "(.*)": .*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)', line)
        if m:
            windows.append((m.group(1), m.group(2), int(m.group(3)), int(m.group(4)),
                            int(m.group(5)), int(m.group(6))))
    return windows


def map_state(window_id):
    out = subprocess.run(["xwininfo", "-id", window_id], capture_output=True, text=True).stdout
    m = re.search(r"Map State: (\w+)", out)
    return m.group(1) if m else "Gone"


def prop(window_id, name):
    return subprocess.run(["xprop", "-id", window_id, name], capture_output=True, text=True).stdout


def wm_class(window_id):
    """(instance, class) of WM_CLASS, which docks match against a launcher's StartupWMClass."""
    m = re.search(r'WM_CLASS\(STRING\) = "(.*)", "(.*)"', prop(window_id, "WM_CLASS"))
    return (m.group(1), m.group(2)) if m else None


def is_undecorated(window_id):
    # _MOTIF_WM_HINTS = flags, functions, decorations, ...; flag 0x2 means decorations are set.
    m = re.search(r"_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = (\S+), (\S+), (\S+)", prop(window_id, "_MOTIF_WM_HINTS"))
    return bool(m) and int(m.group(1).rstrip(","), 16) & 2 and int(m.group(3).rstrip(","), 16) == 0


def min_size(window_id):
    m = re.search(r"program specified minimum size: (\d+) by (\d+)", prop(window_id, "WM_NORMAL_HINTS"))
    return (int(m.group(1)), int(m.group(2))) if m else None


def find(width, height):
    """The titled top-level window of that size, or None."""
    for w in top_level_windows():
        if (w[2], w[3]) == (width, height):
            return w
    return None


def screenshot_root(path):
    subprocess.run(["import", "-window", "root", path], check=True, capture_output=True)
