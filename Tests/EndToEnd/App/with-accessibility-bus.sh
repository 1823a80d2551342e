#!/bin/sh
# Starts and enables the accessibility bus of the current D-Bus session, as
# Desktop/with-desktop.sh does for its own, then runs the program. The
# keyring's wrapper opens a session of its own inside the desktop's, whose
# accessibility bus would otherwise be started by whichever program asks
# first and can leave the next one waiting on it for the call's whole time-out.
set -eu
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null
exec "$@"
