#!/bin/sh
# Runs a test binary on a private headless mutter (GNOME's compositor, with
# XWayland) inside a D-Bus session of its own, with GNOME's desktop portal on
# that bus: mutter's remote desktop and the portal's dialogs are the test's
# alone, whatever desktop the developer runs. WAYLAND_DISPLAY and DISPLAY name
# it. GNOME's portal back end draws the portal's dialogs; a test finds it by
# its name on the bus and answers them through the accessibility bus (a test
# may end it and start another, Mutter/PortalDialog). The seat has no
# keyboard until a test brings one.
#
# mutter takes the keyboard layout from the system's locale service
# (org.freedesktop.locale1 on the system bus) once at start, and XWayland
# follows it once the seat has a keyboard. With `--layout NAME
# --locale-service PROGRAM` (before the test's command) a private system bus
# stands in for the machine's and PROGRAM serves NAME there; else mutter
# asks the machine's, and keeps its default (us) where it has none.
# ZORVI_MUTTER_LAYOUT tells the test which layout it was given.
#
# With `--no-x11` mutter starts no XWayland and DISPLAY names nothing: only
# native Wayland clients run. While a native GTK window is on screen, this
# mutter (43) has XWayland make and free X cursors by the thousand, and
# XWayland ends itself ("request could not be marshaled") whenever mutter
# falls behind reading them; a desktop without X has no XWayland to end.
# Under root the whole run is nobody's, as with sway. A missing program fails
# the run; it never turns into a skipped test. Everything started here is
# ended by its PID.
set -eu
portal=/usr/libexec/xdg-desktop-portal
portal_gnome=/usr/libexec/xdg-desktop-portal-gnome
if [ "${1:-}" = "--on-bus" ]; then
    # On the private bus: mutter, the portal, then the test.
    work=$2
    shift 2
    started=
    stop() {
        for process in $started; do
            kill "$process" 2>/dev/null || true
            # A test may have left it stopped, as a hung process is.
            kill -CONT "$process" 2>/dev/null || true
            wait "$process" 2>/dev/null || true
        done
    }
    trap stop EXIT
    if [ -n "${ZORVI_LOCALE_SERVICE:-}" ]; then
        cat >"$work/system-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
        dbus-daemon --config-file="$work/system-bus.conf" --nofork >"$work/system-bus.log" 2>&1 &
        started="$! $started"
        export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$work/system-bus"
        deadline=$(($(date +%s) + 120))
        until [ -S "$work/system-bus" ]; do
            if [ "$(date +%s)" -gt "$deadline" ]; then
                echo "with-mutter: the private system bus did not start" >&2
                cat "$work/system-bus.log" >&2
                exit 1
            fi
            sleep 0.05
        done
        "$ZORVI_LOCALE_SERVICE" "$ZORVI_MUTTER_LAYOUT" >"$work/locale.log" 2>&1 &
        started="$! $started"
        gdbus wait --system --timeout 30 org.freedesktop.locale1
    fi
    # mutter hands the displays it opened (and XWayland's key) to the program
    # it starts, which passes them on and stays until it is ended.
    x11=
    if [ "$ZORVI_MUTTER_X11" = no ]; then
        x11=--no-x11
    fi
    # shellcheck disable=SC2086 # $x11 is one flag or none.
    mutter --headless --wayland $x11 --virtual-monitor 1280x800 --wayland-display=wayland-zorvi -- \
        sh -c 'echo "$$" >"$1.pid" && printf "%s\n%s\n" "$DISPLAY" "$XAUTHORITY" >"$1.part" && mv "$1.part" "$1" && exec sleep infinity' \
        displays "$work/display" \
        >"$work/mutter.log" 2>&1 &
    compositor=$!
    started="$compositor $started"
    deadline=$(($(date +%s) + 180))
    until [ -s "$work/display" ]; do
        if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$compositor" 2>/dev/null; then
            echo "with-mutter: mutter did not start" >&2
            cat "$work/mutter.log" >&2
            exit 1
        fi
        sleep 0.05
    done
    # mutter leaves the program it started when it ends.
    started="$(cat "$work/display.pid") $started"
    export WAYLAND_DISPLAY=wayland-zorvi
    if [ "$ZORVI_MUTTER_X11" = yes ]; then
        export DISPLAY="$(sed -n 1p "$work/display")" XAUTHORITY="$(sed -n 2p "$work/display")"
    fi
    "$portal_gnome" >"$work/portal-gnome.log" 2>&1 &
    dialogs=$!
    started="$dialogs $started"
    gdbus wait --session --timeout 30 org.freedesktop.impl.portal.desktop.gnome
    "$portal" >"$work/portal.log" 2>&1 &
    started="$! $started"
    gdbus wait --session --timeout 30 org.freedesktop.portal.Desktop
    export QT_QPA_PLATFORM=offscreen
    status=0
    "$@" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "with-mutter: mutter's and the portal's logs:" >&2
        tail -n 30 "$work/mutter.log" "$work/portal.log" "$work/portal-gnome.log" >&2 || true
    fi
    exit "$status"
fi

if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null; then
        echo "with-mutter: needs setpriv to run as nobody under root" >&2
        exit 1
    fi
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups sh "$0" "$@"
fi
usage() {
    echo "with-mutter: usage: with-mutter.sh [--no-x11] [--layout NAME --locale-service PROGRAM] COMMAND…" >&2
    exit 2
}
export ZORVI_MUTTER_LAYOUT=us ZORVI_LOCALE_SERVICE= ZORVI_MUTTER_X11=yes
while :; do
    case "${1:-}" in
    --no-x11)
        ZORVI_MUTTER_X11=no
        shift
        ;;
    --layout)
        if [ $# -lt 5 ] || [ "$3" != "--locale-service" ]; then
            usage
        fi
        ZORVI_MUTTER_LAYOUT=$2 ZORVI_LOCALE_SERVICE=$4
        shift 4
        ;;
    *)
        break
        ;;
    esac
done
if [ $# -eq 0 ]; then
    usage
fi
needed="mutter dbus-run-session dbus-daemon gdbus $portal $portal_gnome"
if [ "$ZORVI_MUTTER_X11" = yes ]; then
    needed="$needed Xwayland xclip"
fi
for program in $needed; do
    if ! command -v "$program" >/dev/null; then
        echo "with-mutter: needs $program (scripts/install-deps installs it)" >&2
        exit 1
    fi
done
script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
. "$(cd "$(dirname "$0")/../AppTestSupport" && pwd)/session-bus.sh"
private_work_folder
mkdir -p "$work/run" "$work/home" "$work/config" "$work/data"
chmod 700 "$work/run"
unset DISPLAY WAYLAND_DISPLAY
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
status=0
private_session_bus "$work/bus" sh "$script" --on-bus "$work" "$@" || status=$?
exit "$status"
