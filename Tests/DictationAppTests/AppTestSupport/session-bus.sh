# Sourced by the test wrappers that open a D-Bus session of their own.
#
# private_session_bus DIR COMMAND…
#   Runs COMMAND inside a new session bus whose configuration lives in DIR.
#   The machine's session bus configuration lets the bus start any service
#   installed on the machine when a message names it: on a desktop with the
#   portals, a test asking for the portal would get the real
#   xdg-desktop-portal (and its document store, mounted under the runtime
#   folder), and one asking for the Secret Service a real keyring. This bus
#   starts only the accessibility bus, which every desktop test brings up,
#   and the settings store that the accessibility bus writes its switch to
#   (dconf, kept in the wrapper's own configuration folder); whatever else a
#   test needs it starts itself.
#
# unmount_below DIR
#   Unmounts whatever was mounted below DIR (deepest first), so that the
#   folder can be removed: a FUSE file system such as the document portal's
#   keeps its mount point busy after the bus that started it has gone.
private_session_bus() {
    bus_dir=$1
    shift
    mkdir -p "$bus_dir/services"
    for service in org.a11y.Bus ca.desrt.dconf; do
        for data_dir in $(printf %s "${XDG_DATA_DIRS:-/usr/local/share:/usr/share}" | tr : ' ') /usr/share; do
            if [ -f "$data_dir/dbus-1/services/$service.service" ]; then
                cp "$data_dir/dbus-1/services/$service.service" "$bus_dir/services/"
                break
            fi
        done
    done
    if [ ! -f "$bus_dir/services/org.a11y.Bus.service" ]; then
        echo "private-session-bus: the accessibility bus is not installed (at-spi2-core)" >&2
        return 1
    fi
    cat >"$bus_dir/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=$bus_dir</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$bus_dir/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="service_start_timeout">120000</limit>
  <limit name="auth_timeout">240000</limit>
  <limit name="max_incoming_bytes">1000000000</limit>
  <limit name="max_outgoing_bytes">1000000000</limit>
  <limit name="max_message_size">1000000000</limit>
</busconfig>
CONF
    dbus-run-session --config-file="$bus_dir/session.conf" -- "$@"
}

# A wrapper's own folder (runtime, configuration, home), in $work: readable by
# others, since a compositor may run as another user, and unmounted and removed
# when the wrapper ends.
private_work_folder() {
    work=$(mktemp -d)
    trap 'unmount_below "$work"; rm -rf "$work"' EXIT
    chmod 755 "$work"
}

unmount_below() {
    [ -d "$1" ] || return 0
    root=$(cd "$1" && pwd -P)
    # /proc/self/mounts writes a space in a path as \040; these folders have none.
    awk -v root="$root/" 'index($2, root) == 1 { print $2 }' /proc/self/mounts | sort -r | while read -r point; do
        fusermount3 -u -z "$point" 2>/dev/null || fusermount -u -z "$point" 2>/dev/null \
            || umount -l "$point" 2>/dev/null \
            || echo "unmount_below: could not unmount $point" >&2
    done
}
