#!/usr/bin/env bash
# Runs a program on Wayland: under weston's headless compositor, on a socket
# and runtime folder of its own, which go when it ends.
#   under-weston.sh WESTON PROGRAM [ARGUMENT...]
set -euo pipefail
weston=$1
shift
runtime=$(mktemp -d)
chmod 700 "$runtime"
socket=kestrova-test
XDG_RUNTIME_DIR=$runtime "$weston" --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --width=1366 --height=768 --no-config > "$runtime/weston.log" 2>&1 &
compositor=$!
trap 'kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null; rm -rf "$runtime"' EXIT

# The socket appears once the compositor listens; it gets ten seconds.
for _ in $(seq 100); do
    [ -S "$runtime/$socket" ] && break
    kill -0 "$compositor" 2>/dev/null || { cat "$runtime/weston.log" >&2; exit 1; }
    sleep 0.1
done
[ -S "$runtime/$socket" ] || { echo "weston did not start" >&2; cat "$runtime/weston.log" >&2; exit 1; }

XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
