#!/bin/sh
# The test wrappers keep to themselves on a machine with a whole desktop
# installed: their session bus starts no service of the machine's that the
# test did not start (here a portal and a Secret Service installed only for
# this test, which would leave a mark when started), and whatever a service
# mounted under the wrapper's runtime folder is unmounted, so the folder goes.
#   wrappers-test.sh TESTS_DIR     (Tests/DictationAppTests)
set -eu
tests=$(cd "${1:?usage: wrappers-test.sh TESTS_DIR}" && pwd)
# Mounting needs the privilege; without it, a namespace of our own gives it.
if [ "$(id -u)" -ne 0 ] && [ -z "${WRAPPERS_TEST_IN_NAMESPACE:-}" ]; then
    WRAPPERS_TEST_IN_NAMESPACE=1 exec unshare --user --map-root-user --mount sh "$0" "$@"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/share/dbus-1/services"
for name in org.freedesktop.portal.Desktop org.freedesktop.secrets; do
    printf '[D-BUS Service]\nName=%s\nExec=/bin/sh -c "touch %s/started-%s"\n' "$name" "$scratch" "$name" \
        >"$scratch/share/dbus-1/services/$name.service"
done
export XDG_DATA_DIRS="$scratch/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"

# Inside a wrapper: asks for both services (neither may start) and mounts a
# file system where the document portal mounts its own.
inside='
    for name in org.freedesktop.portal.Desktop org.freedesktop.secrets; do
        if [ "$name" = org.freedesktop.secrets ] && [ -n "${KEEP_SECRETS:-}" ]; then
            continue
        fi
        if dbus-send --session --print-reply --dest=$name / org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1; then
            echo "wrappers-test: $name answered on the private bus" >&2
            exit 1
        fi
    done
    mkdir -p "$XDG_RUNTIME_DIR/doc"
    mount -t tmpfs wrappers-test "$XDG_RUNTIME_DIR/doc"
    printf %s "$XDG_RUNTIME_DIR" >"$1"
'
failed=0
# check LABEL WRAPPER…: fails the test on anything the wrapper let through.
check() {
    label=$1
    shift
    rm -f "$scratch/runtime" "$scratch"/started-*
    if ! "$@" sh -c "$inside" wrappers-test "$scratch/runtime"; then
        echo "wrappers-test: $label: the run inside failed"
        failed=$((failed + 1))
        return 0
    fi
    for mark in "$scratch"/started-*; do
        if [ -e "$mark" ]; then
            echo "wrappers-test: $label: the bus started ${mark##*/started-}"
            failed=$((failed + 1))
        fi
    done
    runtime=$(cat "$scratch/runtime")
    if [ -e "$runtime" ]; then
        echo "wrappers-test: $label: $runtime is left behind"
        grep " $runtime" /proc/self/mounts | sed 's/^/  still mounted: /' || true
        failed=$((failed + 1))
    fi
}
check with-desktop sh "$tests/Desktop/with-desktop.sh"
check with-sound-server sh "$tests/SoundServer/with-sound-server.sh"
# The keyring wrapper starts a Secret Service of its own.
export KEEP_SECRETS=1
check with-keyring sh "$tests/SecretService/with-keyring.sh"
[ "$failed" -eq 0 ]
