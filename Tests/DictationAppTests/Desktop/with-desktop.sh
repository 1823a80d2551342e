#!/bin/sh
# Runs a test binary on a private X desktop: an Xvfb display with openbox as
# its window manager, inside a D-Bus session whose accessibility bus is up
# and enabled before the binary starts. A missing program fails the run; it
# never turns into a skipped test. Everything started here is ended by its PID.
set -eu
for program in Xvfb openbox dbus-run-session dbus-send xprop; do
    if ! command -v "$program" >/dev/null; then
        echo "with-desktop: needs $program (scripts/install-deps installs it)" >&2
        exit 1
    fi
done
work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# Xvfb picks a free display and writes its number to descriptor 5 once it
# accepts clients. Without -noreset it resets whenever its last client leaves
# (the accessibility launcher, a probe), and a client connecting meanwhile,
# such as openbox, fails to open the display. Waits have deadlines in seconds,
# which a loaded machine stretches less than a count of tries.
deadline=$(($(date +%s) + 30))
Xvfb -displayfd 5 -screen 0 1280x800x24 -nolisten tcp -noreset 5>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
until [ -s "$work/display" ]; do
    if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$xvfb" 2>/dev/null; then
        echo "with-desktop: Xvfb did not start" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
done
DISPLAY=":$(cat "$work/display")"
export DISPLAY QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

desktop_session='
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    openbox --sm-disable --config-file "$rc" >"$work/openbox.log" 2>&1 &
    wm=$!
    deadline=$(($(date +%s) + 30))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$wm" 2>/dev/null; then
            echo "with-desktop: openbox did not start on $DISPLAY" >&2
            cat "$work/openbox.log" "$work/xvfb.log" >&2
            kill "$wm" 2>/dev/null
            exit 1
        fi
        sleep 0.05
    done
    status=0
    "$@" || status=$?
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    exit "$status"
'
rc="$(cd "$(dirname "$0")" && pwd)/openbox-rc.xml"
export work rc
dbus-run-session -- sh -c "$desktop_session" with-desktop "$@"
