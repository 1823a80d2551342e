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
. "$(cd "$(dirname "$0")/../AppTestSupport" && pwd)/session-bus.sh"
work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    unmount_below "$work"
    rm -rf "$work"
}
trap cleanup EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
chmod 700 "$XDG_RUNTIME_DIR"

# Xvfb picks a free display and writes its number to descriptor 5 once it accepts clients.
# Without -noreset it resets whenever its last client leaves (a short-lived
# helper such as xprop or the accessibility bus launcher), refusing the clients
# that connect meanwhile and dropping the root window's properties. Waits have
# deadlines in seconds, which a loaded machine stretches less than a count of tries.
deadline=$(($(date +%s) + 120))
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
# The window manager's own configuration: a click focuses and raises a window,
# and no button opens a menu. Its usual menus on the desktop would otherwise
# open under a button a test presses and keep the keyboard grabbed. The keys
# that every common desktop binds are kept: Alt+Space opens the window menu
# and Alt+Escape lowers the window, wherever Right Alt is a plain Alt.
cat >"$work/openbox.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <mouse>
    <context name="Frame">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
  </mouse>
  <keyboard>
    <keybind key="A-space"><action name="ShowMenu"><menu>client-menu</menu></action></keybind>
    <keybind key="A-Escape"><action name="Lower"/><action name="FocusToBottom"/><action name="Unfocus"/></keybind>
  </keyboard>
</openbox_config>
XML
# An X desktop alone: a Wayland compositor of the machine's own session is none of the test's.
unset WAYLAND_DISPLAY
export DISPLAY QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export xvfb_log="$work/xvfb.log"

desktop_session='
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
    openbox --sm-disable --config-file "$1" >"$2" 2>&1 &
    wm=$!
    wm_log=$2
    shift 2
    # Two minutes: a heavily loaded machine starts it slowly.
    deadline=$(($(date +%s) + 120))
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$wm" 2>/dev/null; then
            echo "with-desktop: openbox did not start on $DISPLAY" >&2
            cat "$wm_log" "$xvfb_log" >&2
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
private_session_bus "$work/bus" sh -c "$desktop_session" with-desktop "$work/openbox.xml" "$work/openbox.log" "$@"
