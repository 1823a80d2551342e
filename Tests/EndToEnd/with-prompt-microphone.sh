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
deadline=$(($(date +%s) + 30))
until pactl list short sink-inputs | grep -q .; do
    if ! kill -0 "$keeper" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
        echo "with-prompt-microphone: the silent stream into mic_feed did not start" >&2
        exit 1
    fi
    sleep 0.05
done
# The block the sink was rendering when the stream came still runs its two seconds.
sleep 2.5
status=0
"$@" || status=$?
kill "$keeper" 2>/dev/null || true
wait "$keeper" 2>/dev/null || true
exit "$status"
