#!/bin/sh
# Runs a test binary against a private Secret Service: its own D-Bus session
# and a gnome-keyring daemon whose login keyring is created, unlocked with a
# fixed password, in a temporary home. Beside it lies a second keyring,
# "other", that stays locked and holds nothing of ours. The daemons are ended
# by their PIDs. Its bus starts no prompter: an unlock the keyring asks for
# cannot show and ends dismissed, as when the user refuses it.
set -eu
if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
    echo "with-keyring: needs dbus-run-session and gnome-keyring-daemon" >&2
    exit 1
fi
. "$(cd "$(dirname "$0")/../AppTestSupport" && pwd)/session-bus.sh"
home=$(mktemp -d)
trap 'unmount_below "$home"; rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# Runs, inside a fresh D-Bus session, a gnome-keyring daemon unlocked with the
# fixed password; once the condition in $2 holds, runs the rest of the
# arguments and ends the daemon. $1 says what failed to happen in time.
keyring_session='
    printf %s pass | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
    keyring=$!
    awaited=$1 ready=$2
    shift 2
    # A deadline in seconds: a loaded machine stretches it less than a count of tries.
    deadline=$(($(date +%s) + 120))
    until sh -c "$ready"; do
        if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$keyring" 2>/dev/null; then
            echo "with-keyring: $awaited" >&2
            kill "$keyring" 2>/dev/null
            exit 1
        fi
        sleep 0.05
    done
    status=0
    "$@" || status=$?
    kill "$keyring" 2>/dev/null || true
    wait "$keyring" 2>/dev/null || true
    exit "$status"
'

# A first daemon writes the login keyring; a copy of it under another name is
# a password-protected keyring that the second daemon does not unlock.
private_session_bus "$home/bus" sh -c "$keyring_session" with-keyring "the login keyring was not written" \
    '[ -s "$XDG_DATA_HOME/keyrings/login.keyring" ]' true
cp "$XDG_DATA_HOME/keyrings/login.keyring" "$XDG_DATA_HOME/keyrings/other.keyring"

private_session_bus "$home/bus" sh -c "$keyring_session" with-keyring "the Secret Service did not start" \
    'dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"' \
    "$@"
