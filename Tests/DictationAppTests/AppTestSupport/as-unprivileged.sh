#!/bin/sh
# Runs a program as nobody when started as root, else as it is: the run a
# compositor wrapper that switches to nobody (Mutter/with-mutter.sh) sits in
# is then nobody's from here on too, so that the wrappers around it (a sound
# server whose socket lies in a folder only its owner may enter) serve it.
set -eu
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null; then
        echo "as-unprivileged: needs setpriv to run as nobody under root" >&2
        exit 1
    fi
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
fi
exec "$@"
