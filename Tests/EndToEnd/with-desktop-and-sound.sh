#!/bin/sh
# Runs a program on a whole private desktop: the private PulseAudio of
# with-sound-server.sh (its virtual microphone "usb_mic" fed through the sink
# "mic_feed", kept prompt by with-prompt-microphone.sh) around the private X
# desktop of with-desktop.sh (Xvfb, openbox, the accessibility bus and a
# session bus). Each piece is ended by its PID.
# A missing program fails the run; it never becomes a skip.
set -eu
tests=$(cd "$(dirname "$0")/../DictationAppTests" && pwd)
for program in xclip paplay pactl setxkbmap; do
    if ! command -v "$program" >/dev/null; then
        echo "with-desktop-and-sound: needs $program (scripts/install-deps installs it)" >&2
        exit 1
    fi
done

# Right Alt chooses the third level (AltGr), as on most keyboard layouts. As a
# plain Alt, the Escape that cancels while it is held would be the window
# manager's Alt+Escape (lower the window): a tap that listens without
# swallowing cannot keep the chord from it. The default talk and hands-free
# chords on plain layouts are checked by the key tap's own desktop test.
altgr='setxkbmap -layout us -option lv3:ralt_switch || exit 1
    exec "$@"'
here=$(cd "$(dirname "$0")" && pwd)
exec sh "$tests/SoundServer/with-sound-server.sh" sh "$here/with-prompt-microphone.sh" \
    sh "$tests/Desktop/with-desktop.sh" sh -c "$altgr" with-desktop-and-sound "$@"
