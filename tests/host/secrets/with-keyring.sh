#!/bin/sh
# Runs a command against a Secret Service of its own: a private session bus (dbus-run-session)
# with gnome-keyring started on it and unlocked with a throwaway password, and HOME and the XDG
# directories in a temporary directory, so a user's own keyring is never reached. Bounded by
# `timeout`. The keyring daemon ends with its bus; one that outlives it is ended by its process id.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/ostrelan-keyring-XXXXXX") || exit 1
mkdir -m 700 "$root/home" "$root/run" "$root/data" "$root/config" "$root/cache"
export HOME="$root/home" XDG_RUNTIME_DIR="$root/run" XDG_DATA_HOME="$root/data" \
  XDG_CONFIG_HOME="$root/config" XDG_CACHE_HOME="$root/cache"
# No display: an unlock prompt must never appear on the desktop of whoever runs the tests.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

timeout --kill-after=10 600 dbus-run-session -- sh -c \
  'printf test | gnome-keyring-daemon --unlock --components=secrets >/dev/null || exit 1; exec "$@"' keyring "$@"
status=$?

# Our daemon is the gnome-keyring-daemon whose runtime directory is this run's.
our_daemons() {
  for dir in /proc/[0-9]*; do
    [ "$(cat "$dir/comm" 2>/dev/null)" = gnome-keyring-d ] || continue
    tr '\0' '\n' 2>/dev/null <"$dir/environ" | grep -qxF "XDG_RUNTIME_DIR=$root/run" && echo "${dir#/proc/}"
  done
}
tries=0
while [ -n "$(our_daemons)" ] && [ $tries -lt 50 ]; do
  sleep 0.1
  tries=$((tries + 1))
done
for pid in $(our_daemons); do
  echo "with-keyring.sh: gnome-keyring-daemon $pid outlived its bus; ending it" >&2
  kill "$pid"
done
rm -rf "$root"
exit $status
