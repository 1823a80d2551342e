#!/bin/sh
# Runs a program on a whole private desktop: the private PulseAudio of
# with-sound-server.sh (its virtual microphone "usb_mic" fed through the sink
# "mic_feed") around the private X desktop of with-desktop.sh (Xvfb, openbox,
# the accessibility bus and a session bus). Each piece is ended by its PID.
# A missing program fails the run; it never becomes a skip.
set -eu
tests=$(cd "$(dirname "$0")/../DictationAppTests" && pwd)
for program in xclip paplay pactl setxkbmap; do
    if ! command -v "$program" >/dev/null; then
        echo "with-desktop-and-sound: needs $program (scripts/install-deps installs it)" >&2
        exit 1
    fi
done

# A real microphone delivers at once, but the null sink behind the virtual one
# renders in blocks of two seconds until a stream asks for less: a dictation
# would lose its first second. A silent stream asking for 20 ms keeps it prompt
# from the first block on.
keep_prompt='
    paplay --raw --format=s16le --rate=16000 --channels=1 --latency-msec=20 -d mic_feed /dev/zero &
    keeper=$!
    deadline=$(($(date +%s) + 30))
    until pactl list short sink-inputs | grep -q .; do
        if ! kill -0 "$keeper" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
            echo "with-desktop-and-sound: the silent stream into mic_feed did not start" >&2
            exit 1
        fi
        sleep 0.05
    done
    # The block the sink was rendering when the stream came still runs its two seconds.
    sleep 2.5
    status=0
    sh "$@" || status=$?
    kill "$keeper" 2>/dev/null || true
    wait "$keeper" 2>/dev/null || true
    exit "$status"
'

# Right Alt chooses the third level (AltGr), as on most keyboard layouts. As a
# plain Alt, the Escape that cancels while it is held would be the window
# manager's Alt+Escape (lower the window): a tap that listens without
# swallowing cannot keep the chord from it. The default talk and hands-free
# chords on plain layouts are checked by the key tap's own desktop test.
altgr='setxkbmap -layout us -option lv3:ralt_switch || exit 1
    exec "$@"'
exec sh "$tests/SoundServer/with-sound-server.sh" sh -c "$keep_prompt" with-desktop-and-sound \
    "$tests/Desktop/with-desktop.sh" sh -c "$altgr" with-desktop-and-sound "$@"
