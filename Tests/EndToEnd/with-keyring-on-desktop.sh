#!/bin/sh
# Runs a program beside a Secret Service on the session bus it was started
# in: meant to run inside with-desktop-and-sound.sh, whose session bus also
# carries the accessibility bus that the application and the test fields
# need. The gnome-keyring daemon keeps an unlocked login keyring in the
# desktop's temporary data folder; it is ended by its PID.
set -eu
if ! command -v gnome-keyring-daemon >/dev/null || ! command -v dbus-send >/dev/null; then
    echo "with-keyring-on-desktop: needs gnome-keyring-daemon and dbus-send" >&2
    exit 1
fi
printf %s pass | gnome-keyring-daemon --foreground --unlock --components=secrets >/dev/null 2>&1 &
keyring=$!
deadline=$(($(date +%s) + 120))
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; do
    if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$keyring" 2>/dev/null; then
        echo "with-keyring-on-desktop: the Secret Service did not start" >&2
        kill "$keyring" 2>/dev/null || true
        exit 1
    fi
    sleep 0.05
done
status=0
"$@" || status=$?
kill "$keyring" 2>/dev/null || true
wait "$keyring" 2>/dev/null || true
exit "$status"
