# shellcheck shell=bash
# Sourced by scripts/test.sh and the start-up benchmarks: an X session of the script's own, on a
# free display, that ends with the script. Its helpers run in process groups of their own (setsid),
# killed on exit, last started first; the work folder goes too.
#   start_x_session NAME FIRST LAST [tray]
#       Xvfb (1280x1024) on the first free display from FIRST to LAST, openbox, and with "tray" a
#       trayer notification area. NAME names the work folder ($work) and the messages. Sets
#       DISPLAY and XDG_RUNTIME_DIR (in $work), turns the session bus off and leaves the session
#       manager out.
#   start_helper LOG COMMAND...   another process of the session; its pid in helper_pid
#   wait_for SECONDS WHAT COMMAND...   polls COMMAND until it succeeds; says WHAT did not come up

pgroups=()
cleanup() {
    set +e
    local i pg
    for ((i = ${#pgroups[@]} - 1; i >= 0; i--)); do kill -TERM -- "-${pgroups[i]}"; done
    for pg in "${pgroups[@]}"; do
        for _ in {1..40}; do
            kill -0 -- "-$pg" || break
            sleep 0.05
        done
        kill -KILL -- "-$pg"
    done
    [[ -n ${work:-} ]] && rm -rf "$work"
} 2>/dev/null
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_helper() {
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 </dev/null &
    helper_pid=$!
    disown "$helper_pid"
    pgroups+=("$helper_pid")
}

wait_for() {
    local tries=$(($1 * 20)) what=$2
    shift 2
    until "$@" >/dev/null 2>&1; do
        if ((--tries <= 0)); then
            echo "${xsession_name:-xsession}: $what did not come up" >&2
            return 1
        fi
        sleep 0.05
    done
}

_xsession_fail() { # MESSAGE LOG
    echo "$xsession_name: $1; its log:" >&2
    cat "$2" >&2
    exit 1
}

# The lock file holds the pid of the server that owns the display.
_xsession_owns_display() { [[ $(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock") == "$2" ]]; }
_xsession_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

start_x_session() {
    local first=$2 last=$3 tray=${4:-} n attempts=0 display=
    xsession_name=$1
    command -v Xvfb openbox xdpyinfo xprop >/dev/null ||
        { echo "$xsession_name: needs Xvfb, openbox, xdpyinfo and xprop (scripts/install-deps.sh)" >&2; exit 1; }
    work=$(mktemp -d "${TMPDIR:-/tmp}/memovane-$xsession_name.XXXXXX")
    # No session bus: Qt would start a dbus-daemon that outlives the session.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset SESSION_MANAGER
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    for n in $(seq "$first" "$last"); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        ((++attempts <= 10)) || break
        start_helper "$work/xvfb.log" Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp
        # Another server may take the number first; then this one exits and the next is tried.
        for _ in {1..200}; do
            _xsession_owns_display "$n" "$helper_pid" && break
            kill -0 "$helper_pid" 2>/dev/null || break
            sleep 0.05
        done
        if _xsession_owns_display "$n" "$helper_pid"; then
            display=$n
            break
        fi
        kill -KILL -- "-$helper_pid" 2>/dev/null || true
    done
    [[ -n $display ]] || _xsession_fail "no free display for Xvfb" "$work/xvfb.log"
    export DISPLAY=:$display
    wait_for 10 "Xvfb on $DISPLAY" xdpyinfo || _xsession_fail "Xvfb on $DISPLAY does not answer" "$work/xvfb.log"

    start_helper "$work/openbox.log" openbox --sm-disable
    wait_for 10 openbox _xsession_wm_running || _xsession_fail "openbox did not start" "$work/openbox.log"

    if [[ $tray == tray ]]; then
        start_helper "$work/trayer.log" trayer --edge bottom --align right --widthtype pixel --width 120 \
            --height 30 --transparent false --SetDockType true
        wait_for 10 trayer xdotool search --onlyvisible --class '^Trayer$' ||
            _xsession_fail "trayer did not start" "$work/trayer.log"
    fi
}
