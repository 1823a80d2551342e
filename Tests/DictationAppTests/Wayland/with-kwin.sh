#!/bin/sh
# Runs a test binary on a private headless KWin (KDE Plasma's compositor,
# with its XWayland), inside a D-Bus session of its own that holds KWin's
# services, the desktop portal with KDE's back end and the portal's
# permission store: a desktop whose typing and talk key go through the
# portal, as on a user's Plasma. WAYLAND_DISPLAY and DISPLAY name it.
#
# The user's layout is us (kxkbrc); a test sets another as Plasma's settings
# do, by writing kxkbrc and sending KWin org.kde.keyboard's reloadConfig.
# The seat's keyboard is the one KWin makes for the portal's back end, whose
# fake input the back end's desktop file grants.
#
# Before the command: `--no-portal` starts no desktop portal (a Plasma without
# its KDE back end: the seat has no keyboard until a client makes one);
# `--entry-for PROGRAM` puts our desktop entry, naming PROGRAM, in the
# session's data folder before KWin starts, as an install of ours puts it
# where KWin looks: KWin grants the fake input it asks for to that program.
#
# KWin runs as installed, and the session as a user's: under root the whole
# run, the test included, is nobody's, on a copy of kwin_wayland with a file
# capability that keeps it from being looked into (KWin/kwin-as-installed.sh;
# a wrapper that switches to nobody earlier names its copy in
# ZORVI_KWIN_BINARY). Run by a user, a copy without the capability runs: the
# installed one's fails to execute with EPERM where the process may not gain
# it (a container, a user namespace).
# A private sound server around it (PULSE_SERVER) is the one its programs use.
# A missing program fails the run; it never turns into a skipped test.
# Everything started here is ended by its PID.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" -eq 0 ] && [ -z "${ZORVI_KWIN_WORK:-}" ]; then
    exec sh "$here/KWin/kwin-as-installed.sh" sh "$here/../AppTestSupport/as-unprivileged.sh" sh "$here/$(basename "$0")" "$@"
fi
find_exec() {
    # The program a D-Bus service file starts, or nothing.
    for data_dir in $(printf %s "${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" | tr : ' ') /usr/share; do
        if [ -f "$data_dir/dbus-1/services/$1.service" ]; then
            sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$data_dir/dbus-1/services/$1.service"
            return 0
        fi
    done
}

if [ -z "${ZORVI_KWIN_WORK:-}" ]; then
    portal=yes
    entry_for=
    while :; do
        case "${1:-}" in
        --no-portal)
            portal=no
            shift
            ;;
        --entry-for)
            entry_for=${2:?with-kwin: --entry-for needs a program}
            shift 2
            ;;
        *)
            break
            ;;
        esac
    done
    if [ $# -eq 0 ]; then
        echo "with-kwin: usage: with-kwin.sh [--no-portal] [--entry-for PROGRAM] COMMAND…" >&2
        exit 2
    fi
    for program in kwin_wayland Xwayland dbus-run-session dbus-send; do
        if ! command -v "$program" >/dev/null; then
            echo "with-kwin: needs $program (scripts/install-deps installs it)" >&2
            exit 1
        fi
    done
    for service in org.freedesktop.portal.Desktop org.freedesktop.impl.portal.desktop.kde \
        org.freedesktop.impl.portal.PermissionStore; do
        if [ -z "$(find_exec "$service")" ]; then
            echo "with-kwin: needs the D-Bus service $service (scripts/install-deps installs it)" >&2
            exit 1
        fi
    done
    . "$(cd "$(dirname "$0")/../AppTestSupport" && pwd)/session-bus.sh"
    private_work_folder
    mkdir -p "$work/run" "$work/config" "$work/data" "$work/cache"
    chmod 700 "$work/run"
    if [ -z "${ZORVI_KWIN_BINARY:-}" ]; then
        cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
    fi
    if [ -n "$entry_for" ]; then
        # KWin reads the desktop's entries once at start (later only when
        # KDE's service cache is rebuilt).
        mkdir -p "$work/data/applications"
        sed "s|@ZORVI_EXEC@|$(realpath "$entry_for")|g" \
            "$(cd "$(dirname "$0")/../../.." && pwd)/Resources/zorvi.desktop.in" >"$work/data/applications/zorvi.desktop"
    fi
    cat >"$work/config/kxkbrc" <<'CONFIG'
[Layout]
LayoutList=us
Use=true
CONFIG
    # No screen locker, no wallpaper of a desktop shell, no session restore.
    cat >"$work/config/kscreenlockerrc" <<'CONFIG'
[Daemon]
Autolock=false
LockOnResume=false
CONFIG
    script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
    status=0
    env -i PATH="$PATH" HOME="$work" XDG_RUNTIME_DIR="$work/run" XDG_CONFIG_HOME="$work/config" \
        XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" XDG_CURRENT_DESKTOP=KDE \
        XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=zorvi-kwin LANG="${LANG:-C.UTF-8}" \
        ${ASAN_OPTIONS+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
        ${LSAN_OPTIONS+LSAN_OPTIONS="$LSAN_OPTIONS"} ${PULSE_SERVER+PULSE_SERVER="$PULSE_SERVER"} \
        ZORVI_KWIN_WORK="$work" ZORVI_KWIN_PORTAL="$portal" ZORVI_KWIN_BINARY="${ZORVI_KWIN_BINARY:-}" \
        sh -c '. "$1"; shift; private_session_bus "$ZORVI_KWIN_WORK/bus" "$@"' with-kwin \
        "$(cd "$(dirname "$0")/../AppTestSupport" && pwd)/session-bus.sh" sh "$script" "$@" || status=$?
    if [ "$status" -ne 0 ]; then
        for log in kwin portal portal-kde; do
            echo "with-kwin: the $log log:" >&2
            tail -n 30 "$work/$log.log" >&2 || true
        done
    fi
    exit "$status"
fi

# Inside the private bus.
work=$ZORVI_KWIN_WORK
portal=$ZORVI_KWIN_PORTAL
installed=$ZORVI_KWIN_BINARY
unset ZORVI_KWIN_WORK ZORVI_KWIN_PORTAL ZORVI_KWIN_BINARY
started=
cleanup() {
    for pid in $started; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $started; do
        wait "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT
deadline=$(($(date +%s) + 180))
await() {
    # await WHAT COMMAND…: until COMMAND succeeds, within the deadline.
    what=$1
    shift
    until "$@" >/dev/null 2>&1; do
        if [ "$(date +%s)" -gt "$deadline" ]; then
            echo "with-kwin: $what did not come up" >&2
            exit 1
        fi
        sleep 0.1
    done
}
on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        "string:$1" | grep -q 'boolean true'
}

# KWin starts the program it is given once XWayland is up, with DISPLAY naming it.
printf 'printf %%s "$DISPLAY" >%s/display.new && mv %s/display.new %s/display\n' "$work" "$work" "$work" \
    >"$work/display.sh"
QT_QPA_PLATFORM=offscreen "${installed:-$work/kwin_wayland}" --virtual --xwayland --no-lockscreen --no-kactivities \
    --width 1280 --height 800 --socket "$WAYLAND_DISPLAY" "sh $work/display.sh" >"$work/kwin.log" 2>&1 &
kwin=$!
started="$kwin"
await "KWin" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
# Which pipes KWin holds is hidden from the session as on a user's desktop
# (its descriptors cannot be read), or its tests tell nothing.
if [ -n "$installed" ] && readlink "/proc/$kwin/fd/0" >/dev/null 2>&1; then
    echo "with-kwin: the session can look into KWin started as installed" >&2
    exit 1
fi
await "XWayland" test -s "$work/display"
DISPLAY=$(cat "$work/display")
export DISPLAY

if [ "$portal" = yes ]; then
    "$(find_exec org.freedesktop.impl.portal.PermissionStore)" --replace >"$work/permissions.log" 2>&1 &
    started="$! $started"
    QT_QPA_PLATFORM=wayland "$(find_exec org.freedesktop.impl.portal.desktop.kde)" >"$work/portal-kde.log" 2>&1 &
    started="$! $started"
    await "the portal's KDE back end" on_bus org.freedesktop.impl.portal.desktop.kde
    "$(find_exec org.freedesktop.portal.Desktop)" --replace >"$work/portal.log" 2>&1 &
    started="$! $started"
    await "the desktop portal" on_bus org.freedesktop.portal.Desktop
fi

export QT_QPA_PLATFORM=offscreen
status=0
"$@" || status=$?
exit "$status"
