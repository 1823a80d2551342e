#!/bin/sh
# Runs COMMAND… with ZORVI_KWIN_BINARY naming a copy of kwin_wayland that,
# like the one Debian installs, carries a file capability: a program of the
# session, which lacks it, may not look into the running compositor (which
# pipes it holds). The copy gets cap_sys_nice, which a container's bounding
# set keeps (the installed cap_sys_resource fails to execute with EPERM
# there). Only root can make such a copy; anyone else runs COMMAND as it is,
# and with-kwin.sh starts a plain copy. As a system's start does, root also
# makes the folder of X sockets that KWin's XWayland listens in. The copy is
# removed when COMMAND ends.
set -eu
if [ "$(id -u)" -ne 0 ]; then
    exec "$@"
fi
for program in setcap kwin_wayland; do
    if ! command -v "$program" >/dev/null; then
        echo "kwin-as-installed: needs $program (scripts/install-deps installs it)" >&2
        exit 1
    fi
done
if [ ! -d /tmp/.X11-unix ]; then
    mkdir -p /tmp/.X11-unix
    chmod 1777 /tmp/.X11-unix
fi
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
chmod 755 "$folder"
cp "$(command -v kwin_wayland)" "$folder/kwin_wayland"
chmod 755 "$folder/kwin_wayland"
setcap cap_sys_nice=ep "$folder/kwin_wayland"
status=0
ZORVI_KWIN_BINARY="$folder/kwin_wayland" "$@" || status=$?
exit "$status"
