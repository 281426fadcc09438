#!/usr/bin/env bash
# Starts the installed program the way a desktop starts a D-Bus activatable
# entry: on a private session bus that reads the installed service files, a
# request for the name org.kestrova.Kestrova starts the installed kestrova,
# which then owns the name.
#   check-dbus-activation.sh BUILD-DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Installed under the folder itself, so that the path the service names works.
cmake --install "$build" --prefix "$work/prefix" > /dev/null
cat > "$work/session.conf" << CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <servicedir>$work/prefix/share/dbus-1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG

export work QT_QPA_PLATFORM=offscreen
# The started program's output stays out of the pipe, so that the session ends
# with the script.
dbus-run-session --config-file="$work/session.conf" -- bash -euo pipefail -c '
    bus() { dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus "$@"; }
    bus org.freedesktop.DBus.StartServiceByName string:org.kestrova.Kestrova uint32:0 > /dev/null
    pid=$(bus org.freedesktop.DBus.GetConnectionUnixProcessID string:org.kestrova.Kestrova | awk "{ print \$2 }")
    program=$(readlink "/proc/$pid/exe")
    kill "$pid"
    [ "$program" = "$work/prefix/bin/kestrova" ] || { echo "the name is owned by $program" >&2; exit 1; }
' > "$work/session.log" 2>&1 || { cat "$work/session.log"; exit 1; }
echo "the installed program starts over D-Bus"
