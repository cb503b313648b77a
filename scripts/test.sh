#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, widget and fault suites once more
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer, then everything (unit, widget,
# fault and end-to-end) with an Xvfb server, openbox and a trayer tray of its own.
# Prints nothing after the last ctest and exits with its status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
bash scripts/test-sanitize.sh
bash scripts/build.sh

jobs=$(nproc)
((jobs > 8)) && jobs=8

# No session bus: Qt would start a dbus-daemon that outlives the run.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset SESSION_MANAGER

work=$(mktemp -d "${TMPDIR:-/tmp}/memovane-test.XXXXXX")
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# Each helper runs in a process group of its own (setsid), which is killed on exit.
pgroups=()
cleanup() {
    set +e
    local pg
    [[ -n ${ctest_pid:-} ]] && kill -TERM -- "-$ctest_pid"
    for pg in "${pgroups[@]}"; do kill -TERM -- "-$pg"; done
    for pg in "${pgroups[@]}"; do
        for _ in {1..40}; do
            kill -0 -- "-$pg" || break
            sleep 0.05
        done
        kill -KILL -- "-$pg"
    done
    rm -rf "$work"
} 2>/dev/null
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_helper() { # LOG COMMAND...: pid in helper_pid
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 </dev/null &
    helper_pid=$!
    disown "$helper_pid"
    pgroups+=("$helper_pid")
}

wait_for() { # SECONDS WHAT COMMAND...
    local tries=$(($1 * 20)) what=$2
    shift 2
    until "$@" >/dev/null 2>&1; do
        if ((--tries <= 0)); then
            echo "test.sh: $what did not come up" >&2
            return 1
        fi
        sleep 0.05
    done
}

fail_start() {
    echo "test.sh: $1; its log:" >&2
    cat "$2" >&2
    exit 1
}

# The lock file holds the pid of the server that owns the display.
owns_display() { [[ $(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock") == "$2" ]]; }

display=
attempts=0
for n in $(seq 90 300); do
    [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
    ((++attempts <= 10)) || break
    start_helper "$work/xvfb.log" Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp
    # Another server may take the number first; then this one exits and the next is tried.
    for _ in {1..200}; do
        owns_display "$n" "$helper_pid" && break
        kill -0 "$helper_pid" 2>/dev/null || break
        sleep 0.05
    done
    if owns_display "$n" "$helper_pid"; then
        display=$n
        break
    fi
    kill -KILL -- "-$helper_pid" 2>/dev/null || true
done
[[ -n $display ]] || fail_start "no free display for Xvfb" "$work/xvfb.log"
export DISPLAY=:$display
wait_for 10 "Xvfb on $DISPLAY" xdpyinfo || fail_start "Xvfb on $DISPLAY does not answer" "$work/xvfb.log"

start_helper "$work/openbox.log" openbox --sm-disable
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
wait_for 10 openbox wm_running || fail_start "openbox did not start" "$work/openbox.log"

start_helper "$work/trayer.log" trayer --edge bottom --align right --widthtype pixel --width 120 \
    --height 30 --transparent false --SetDockType true
wait_for 10 trayer xdotool search --onlyvisible --class '^Trayer$' || fail_start "trayer did not start" "$work/trayer.log"

echo "test.sh: Xvfb on $DISPLAY with openbox and trayer"
# In the background and in a process group of its own, so that a signal to this
# script ends ctest and every test it started at once.
rc=0
setsid ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" &
ctest_pid=$!
wait "$ctest_pid" || rc=$?
ctest_pid=
exit "$rc"
