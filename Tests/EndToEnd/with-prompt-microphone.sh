#!/bin/sh
# Runs a program beside the private sound server of with-sound-server.sh
# while a silent stream keeps its virtual microphone prompt. A real
# microphone delivers at once, but the null sink behind the virtual one
# renders in blocks of two seconds until a stream asks for less: a dictation
# would lose its first second. A silent stream asking for 20 ms keeps it
# prompt from the first block on. The stream is ended by its PID.
set -eu
paplay --raw --format=s16le --rate=16000 --channels=1 --latency-msec=20 -d mic_feed /dev/zero &
keeper=$!
deadline=$(($(date +%s) + 60))
until pactl list short sink-inputs | grep -q .; do
    if ! kill -0 "$keeper" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
        echo "with-prompt-microphone: the silent stream into mic_feed did not start" >&2
        exit 1
    fi
    sleep 0.05
done
# The block the sink was rendering when the stream came still runs its two
# seconds. A null sink's latency is how far ahead of the clock it has
# rendered: up to two seconds within such a block, a few milliseconds once it
# renders at the stream's pace. Low for a quarter of a second on end, it can
# only be the latter.
low_since=
until [ -n "$low_since" ] && [ $(($(date +%s%N) - low_since)) -ge 250000000 ]; do
    if ! kill -0 "$keeper" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
        echo "with-prompt-microphone: mic_feed did not come to the silent stream's pace" >&2
        pactl list sinks >&2
        exit 1
    fi
    latency=$(pactl list sinks | awk '/Name: mic_feed$/ { found = 1 } found && /Latency:/ { print $2; exit }')
    if [ -n "$latency" ] && [ "$latency" -lt 100000 ]; then
        [ -n "$low_since" ] || low_since=$(date +%s%N)
    else
        low_since=
    fi
    sleep 0.05
done
status=0
"$@" || status=$?
kill "$keeper" 2>/dev/null || true
wait "$keeper" 2>/dev/null || true
exit "$status"
