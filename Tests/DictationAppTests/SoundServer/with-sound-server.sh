#!/bin/sh
# Runs a test binary inside a private D-Bus session beside a private PulseAudio
# that loads no configuration of the machine's. The server offers a null sink
# "speaker" (the default output) and two virtual microphones: "usb_mic" (the
# default source, 16 kHz mono, fed through the sink "mic_feed") and
# "builtin_mic" (48 kHz stereo, fed through "wide_feed"). A test plays a WAV
# file into a feed sink while the application records the microphone.
# A missing tool is a failure, never a skip. The server is ended by its PID.
set -eu
for tool in pulseaudio pactl paplay dbus-run-session; do
    if ! command -v "$tool" >/dev/null; then
        echo "with-sound-server: needs $tool" >&2
        exit 1
    fi
done
. "$(cd "$(dirname "$0")/../AppTestSupport" && pwd)/session-bus.sh"
dir=$(mktemp -d)
trap 'unmount_below "$dir"; rm -rf "$dir"' EXIT
export HOME="$dir" XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config"
export PULSE_RUNTIME_PATH="$dir/run/pulse" PULSE_STATE_PATH="$dir/state" PULSE_SERVER="unix:$dir/run/pulse/native"
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$PULSE_STATE_PATH"
chmod 700 "$XDG_RUNTIME_DIR"

# Several properties go through this file: nested quotes on a command line do not survive.
cat >"$dir/test-audio.pa" <<'PA'
load-module module-native-protocol-unix auth-anonymous=1
load-module module-null-sink sink_name=speaker
load-module module-null-sink sink_name=mic_feed rate=16000 channels=1
load-module module-remap-source source_name=usb_mic master=mic_feed.monitor source_properties="device.class=sound device.bus=usb device.form_factor=microphone device.description=USB_Microphone"
load-module module-null-sink sink_name=wide_feed rate=48000 channels=2
load-module module-remap-source source_name=builtin_mic master=wide_feed.monitor source_properties="device.class=sound device.bus=pci device.form_factor=internal device.description=Built-in_Microphone"
set-default-sink speaker
set-default-source usb_mic
PA
export SOUND_SERVER_LOG="$dir/pulse.log"

private_session_bus "$dir/bus" sh -c '
    # Without the CPU limit: on a loaded machine the daemon would otherwise end itself mid-test.
    # Without shared memory: its memfd block import can abort the daemon when a client leaves.
    pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --no-cpu-limit --disable-shm=yes -n -F "$1" \
        >"$SOUND_SERVER_LOG" 2>&1 &
    pulse=$!
    shift
    # A deadline in seconds: a loaded machine stretches it less than a count of tries.
    deadline=$(($(date +%s) + 120))
    until pactl info >/dev/null 2>&1; do
        if [ "$(date +%s)" -gt "$deadline" ] || ! kill -0 "$pulse" 2>/dev/null; then
            echo "with-sound-server: the sound server did not start" >&2
            cat "$SOUND_SERVER_LOG" >&2
            kill "$pulse" 2>/dev/null
            exit 1
        fi
        sleep 0.05
    done
    status=0
    "$@" || status=$?
    if ! kill -0 "$pulse" 2>/dev/null; then
        echo "with-sound-server: the sound server ended during the tests" >&2
        cat "$SOUND_SERVER_LOG" >&2
        status=1
    fi
    kill "$pulse" 2>/dev/null || true
    wait "$pulse" 2>/dev/null || true
    exit "$status"
' with-sound-server "$dir/test-audio.pa" "$@"
