#!/usr/bin/env bash
# Runs a command in a desktop session of its own: a new Xvfb display with openbox as window
# manager, a private D-Bus session bus, and an empty home and XDG configuration, data, cache and
# runtime folders, so that tests never meet the user's desktop, settings or running application.
#   run-in-session.sh COMMAND [ARGUMENT...]
set -euo pipefail

for tool in Xvfb openbox dbus-run-session xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "run-in-session.sh: $tool is missing (scripts/install-deps.sh test installs it)" >&2
        exit 1
    fi
done

session=$(mktemp -d "${TMPDIR:-/tmp}/amber-session.XXXXXX")
xvfb_pid="" openbox_pid=""
cleanup() {
    [[ -n "$openbox_pid" ]] && kill "$openbox_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$session"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the given descriptor.
exec {display_fd}>"$session/display"
Xvfb -displayfd "$display_fd" -screen 0 1440x900x24 -nolisten tcp -noreset >"$session/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do
    [[ -s "$session/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$session/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(head -n1 "$session/display")"

mkdir -p "$session"/{config,data,cache,runtime,home}
chmod 700 "$session/runtime"
export HOME="$session/home"
export XDG_CONFIG_HOME="$session/config" XDG_DATA_HOME="$session/data" XDG_CACHE_HOME="$session/cache"
export XDG_RUNTIME_DIR="$session/runtime" AMBER_SESSION_DIR="$session"
unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
# No accessibility bus: it is not what these tests look at, and it slows every start.
export NO_AT_BRIDGE=1 GTK_A11Y=none

openbox --sm-disable >"$session/openbox.log" 2>&1 &
openbox_pid=$!
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done

status=0
dbus-run-session -- "$@" || status=$?
exit "$status"
