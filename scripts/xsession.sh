# shellcheck shell=bash
# Sourced by scripts/test.sh, the start-up benchmarks and the end-to-end tests that need a screen of
# their own: an X session of the script's own, on a free display, that ends with the script. Its
# helpers run in process groups of their own (setsid), killed on exit, last started first; the work
# folder goes too.
#   start_x_session NAME FIRST LAST [tray]
#       Xvfb (1280x1024) on the first free display from FIRST to LAST, openbox, and with "tray" a
#       trayer notification area. NAME names the work folder ($work) and the messages. Sets
#       DISPLAY and XDG_RUNTIME_DIR (in $work), turns the session bus off, leaves the session
#       manager out, and ends it all when the script exits.
#   start_xvfb FIRST LAST LOG      the server alone; its display (":N") in xvfb_display
#   start_openbox LOG              openbox on DISPLAY, once it runs
#   start_helper LOG COMMAND...   another process of the session; its pid in helper_pid
#   own_group PID                 a process group the script started itself, ended with the helpers
#   stop_helpers                  ends them now (a script with an exit trap of its own calls it)
#   wait_for SECONDS WHAT COMMAND...   polls COMMAND until it succeeds; says WHAT did not come up

pgroups=()
pgroup_starts=()

# When the process started, in clock ticks since boot: with the pid it names one process, as the
# pid alone does not once the number has been given out again.
_xsession_start_time() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
    stat=${stat##*) }
    read -r -a stat <<<"$stat"
    echo "${stat[19]}"
}

# True while group PG may still be the one this script started: its leader is the process that was
# started then, or the leader has gone and nothing else has the number (a group keeps its number
# while any member lives, so it is not given to another process meanwhile).
_xsession_ours() {
    local now
    [[ -e /proc/$1 ]] || return 0
    now=$(_xsession_start_time "$1")
    [[ -n $2 && $now == "$2" ]]
}

own_group() {
    pgroups+=("$1")
    pgroup_starts+=("$(_xsession_start_time "$1")")
}

stop_helpers() {
    local i n
    for ((i = ${#pgroups[@]} - 1; i >= 0; i--)); do
        _xsession_ours "${pgroups[i]}" "${pgroup_starts[i]}" && kill -TERM -- "-${pgroups[i]}"
    done
    for ((i = 0; i < ${#pgroups[@]}; i++)); do
        for ((n = 0; n < 40; n++)); do
            _xsession_ours "${pgroups[i]}" "${pgroup_starts[i]}" && kill -0 -- "-${pgroups[i]}" || break
            sleep 0.05
        done
        _xsession_ours "${pgroups[i]}" "${pgroup_starts[i]}" && kill -KILL -- "-${pgroups[i]}"
    done
    pgroups=()
    pgroup_starts=()
    return 0
} 2>/dev/null

_xsession_cleanup() {
    set +e
    stop_helpers
    [[ -n ${work:-} ]] && rm -rf "$work"
}

start_helper() {
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 </dev/null &
    helper_pid=$!
    disown "$helper_pid"
    own_group "$helper_pid"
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
    echo "${xsession_name:-xsession}: $1; its log:" >&2
    cat "$2" >&2
    exit 1
}

# The lock file holds the pid of the server that owns the display.
_xsession_owns_display() { [[ $(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock") == "$2" ]]; }
_xsession_wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# start_xvfb FIRST LAST LOG
start_xvfb() {
    local first=$1 last=$2 log=$3 n attempts=0
    xvfb_display=
    for n in $(seq "$first" "$last"); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        ((++attempts <= 10)) || break
        start_helper "$log" Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp
        # Another server may take the number first; then this one exits and the next is tried.
        for _ in {1..200}; do
            _xsession_owns_display "$n" "$helper_pid" && break
            kill -0 "$helper_pid" 2>/dev/null || break
            sleep 0.05
        done
        if _xsession_owns_display "$n" "$helper_pid"; then
            xvfb_display=:$n
            break
        fi
        kill -KILL -- "-$helper_pid" 2>/dev/null || true
    done
    [[ -n $xvfb_display ]] || _xsession_fail "no free display for Xvfb" "$log"
    DISPLAY=$xvfb_display wait_for 10 "Xvfb on $xvfb_display" xdpyinfo ||
        _xsession_fail "Xvfb on $xvfb_display does not answer" "$log"
}

start_openbox() {
    local attempt
    # Under load openbox has now and then been refused the display that xdpyinfo had just reached;
    # while the server still answers, it is started again, and what happened is kept in its log.
    for attempt in 1 2 3; do
        start_helper "$1.$attempt" openbox --sm-disable
        wait_for 10 openbox _xsession_wm_running && { cat "$1.$attempt" >>"$1"; return 0; }
        cat "$1.$attempt" >>"$1"
        kill -0 "$helper_pid" 2>/dev/null && break
        xdpyinfo >/dev/null 2>&1 || _xsession_fail "the X server on $DISPLAY no longer answers; openbox" "$1"
        echo "${xsession_name:-xsession}: openbox could not open $DISPLAY (attempt $attempt), starting it again" >&2
    done
    _xsession_fail "openbox did not start" "$1"
}

start_x_session() {
    local tray=${4:-}
    xsession_name=$1
    command -v Xvfb openbox xdpyinfo xprop >/dev/null ||
        { echo "$xsession_name: needs Xvfb, openbox, xdpyinfo and xprop (scripts/install-deps.sh)" >&2; exit 1; }
    trap _xsession_cleanup EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    work=$(mktemp -d "${TMPDIR:-/tmp}/memovane-$xsession_name.XXXXXX")
    # No session bus: Qt would start a dbus-daemon that outlives the session.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    unset SESSION_MANAGER
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    start_xvfb "$2" "$3" "$work/xvfb.log"
    export DISPLAY=$xvfb_display
    start_openbox "$work/openbox.log"

    if [[ $tray == tray ]]; then
        start_helper "$work/trayer.log" trayer --edge bottom --align right --widthtype pixel --width 120 \
            --height 30 --transparent false --SetDockType true
        wait_for 10 trayer xdotool search --onlyvisible --class '^Trayer$' ||
            _xsession_fail "trayer did not start" "$work/trayer.log"
    fi
}
