"""Files into and out of the window as a user moves them. GTK's file chooser is answered at the
keyboard: the test waits for the dialog's window by its title, brings it to the front and types
the path (Ctrl+L opens the location field of an open dialog; a save dialog's name field takes a
whole path). The keys go through the X server's test extension (xdotool), since the dialog is no
part of the web view the driver reaches. A drop is the page's own drag events, carrying files
made in the page."""
import subprocess
import time

from app import wait_until


def _xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=30).stdout.split()


def _dialog_window(title):
    found = []
    wait_until(lambda: found.extend(_xdotool("search", "--onlyvisible", "--name", f"^{title}$")) or found, 15,
               f'the file dialog "{title}"')
    return found[0]


def _type_path(window, path, select_field):
    # The X server's own focus: the tests run without a window manager, which activating asks.
    _xdotool("windowfocus", "--sync", window)
    time.sleep(0.3)  # the dialog's widgets take the focus on its next frame
    _xdotool("key", "--clearmodifiers", select_field)
    time.sleep(0.2)
    _xdotool("type", "--delay", "5", path)
    time.sleep(0.2)
    _xdotool("key", "Return")


def choose_file(path, title="Import"):
    """Picks `path` in the open dialog titled `title`."""
    _type_path(_dialog_window(title), path, "ctrl+l")


def save_as(path, title="Export"):
    """Saves to `path` in the save dialog titled `title`, over the name it suggests."""
    _type_path(_dialog_window(title), path, "ctrl+a")


DROP = """
const data = new DataTransfer();
for (const [name, text] of arguments[0]) data.items.add(new File([text], name, {type: 'application/json'}));
for (const type of ['dragover', 'drop'])
  document.body.dispatchEvent(new DragEvent(type, {bubbles: true, cancelable: true, dataTransfer: data}));
"""


def drop_files(app, files):
    """Drops files on the window: `files` is a list of (name, text)."""
    app.js(DROP, [list(file) for file in files])
