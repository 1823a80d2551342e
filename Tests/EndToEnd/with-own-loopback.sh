#!/bin/sh
# Runs a program in a network namespace of its own whose one interface is the
# loopback, so that the built-in server's fixed port is free whatever else
# runs on the machine (other test runs included). Without the privilege to
# make one it says so and runs the program on the machine's own network.
set -eu
inside='ip link set lo up && exec "$@"'
if command -v ip >/dev/null && unshare --net true 2>/dev/null; then
    exec unshare --net sh -c "$inside" with-own-loopback "$@"
fi
echo "with-own-loopback: no network namespace of our own here; sharing the machine's ports" >&2
exec "$@"
