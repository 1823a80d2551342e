#!/bin/sh
# Runs a test binary on a private headless sway (a wlroots compositor, no
# XWayland), inside a D-Bus session of its own, with WAYLAND_DISPLAY naming it
# and no X display. The seat has no keyboard until a test brings its keeper
# keyboard; SWAYSOCK names its command socket (for swaymsg). sway refuses to
# run as root: under root the whole run, the test included, is nobody's, so
# that the commands sway's key bindings start are the same user's as the
# test. A missing program fails the run; it never turns into a skipped test.
# Everything started here is ended by its PID.
set -eu
for program in sway swaymsg dbus-run-session setpriv; do
    if ! command -v "$program" >/dev/null; then
        echo "with-sway: needs $program (scripts/install-deps installs it)" >&2
        exit 1
    fi
done
if [ "$(id -u)" -eq 0 ]; then
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups sh "$0" "$@"
fi
. "$(cd "$(dirname "$0")/../AppTestSupport" && pwd)/session-bus.sh"
work=$(mktemp -d)
compositor=
cleanup() {
    if [ -n "$compositor" ]; then
        kill "$compositor" 2>/dev/null || true
        wait "$compositor" 2>/dev/null || true
    fi
    unmount_below "$work"
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
mkdir -p "$work/run" "$work/sway-home" "$work/config" "$work/data"
chmod 700 "$work/run"
cat >"$work/sway.config" <<'CONFIG'
xwayland disable
output HEADLESS-1 resolution 1280x800
CONFIG
env -i PATH="$PATH" HOME="$work/sway-home" XDG_RUNTIME_DIR="$work/run" \
    WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway --config "$work/sway.config" >"$work/sway.log" 2>&1 &
compositor=$!
# Deadlines in seconds, which a loaded machine stretches less than a count of tries.
deadline=$(($(date +%s) + 120))
socket=
until [ -n "$socket" ]; do
    socket=$(find "$work/run" -maxdepth 1 -type s -name 'wayland-*' -printf '%f\n' 2>/dev/null | head -n 1)
    if [ -z "$socket" ] && { [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$compositor" 2>/dev/null; }; then
        echo "with-sway: sway did not start" >&2
        cat "$work/sway.log" >&2
        exit 1
    fi
    [ -n "$socket" ] || sleep 0.05
done
SWAYSOCK=
until [ -n "$SWAYSOCK" ]; do
    SWAYSOCK=$(find "$work/run" -maxdepth 1 -type s -name 'sway-ipc.*.sock' 2>/dev/null | head -n 1)
    if [ -z "$SWAYSOCK" ] && [ "$(date +%s)" -gt "$deadline" ]; then
        echo "with-sway: sway opened no command socket" >&2
        exit 1
    fi
    [ -n "$SWAYSOCK" ] || sleep 0.05
done
unset DISPLAY
export SWAYSOCK
export HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=offscreen
status=0
private_session_bus "$work/bus" "$@" || status=$?
if [ "$status" -ne 0 ]; then
    echo "with-sway: sway's log:" >&2
    tail -n 40 "$work/sway.log" >&2
fi
exit "$status"
