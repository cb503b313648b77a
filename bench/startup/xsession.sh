# shellcheck shell=bash
# Sourced by run.sh, profile.sh and memory.sh: a work folder, helpers in process groups of their own
# that end with the script, an X server with a window manager on a free display, and the notes
# every start is timed with.
#   start_x_session NAME FIRST LAST   # NAME for messages and the work folder; displays FIRST..LAST
#   seed_notes FOLDER                 # Memovane's 20 notes of note_lines into FOLDER

pgroups=()
cleanup() {
    set +e
    local pg
    for pg in "${pgroups[@]}"; do kill -TERM -- "-$pg"; done
    sleep 0.2
    for pg in "${pgroups[@]}"; do kill -KILL -- "-$pg"; done
    [[ -n ${work:-} ]] && rm -rf "$work"
} 2>/dev/null
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_helper() { # LOG COMMAND...
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 </dev/null &
    helper_pid=$!
    pgroups+=("$helper_pid")
}

start_x_session() {
    local name=$1 first=$2 last=$3 n
    command -v xwininfo Xvfb openbox >/dev/null ||
        { echo "$name: needs xwininfo, Xvfb and openbox (scripts/install-deps.sh)" >&2; exit 1; }
    work=$(mktemp -d "${TMPDIR:-/tmp}/memovane-$name.XXXXXX")
    display=
    for n in $(seq "$first" "$last"); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        start_helper "$work/xvfb.log" Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp
        for _ in {1..100}; do
            [[ $(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock") == "$helper_pid" ]] && { display=$n; break; }
            kill -0 "$helper_pid" 2>/dev/null || break
            sleep 0.05
        done
        [[ -n $display ]] && break
    done
    [[ -n $display ]] || { echo "$name: no free display for Xvfb" >&2; exit 1; }
    export DISPLAY=:$display
    until xwininfo -root >/dev/null 2>&1; do sleep 0.05; done
    start_helper "$work/openbox.log" openbox --sm-disable
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.05; done
    export DBUS_SESSION_BUS_ADDRESS=disabled: NO_AT_BRIDGE=1
    unset SESSION_MANAGER XDG_CONFIG_HOME XDG_DATA_HOME MEMOVANE_DATA_DIR QT_QPA_PLATFORM QT_SCALE_FACTOR
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# The 20 notes: in the eight colours, of yellow and red importance (so they open at start), in size
# S (209 x 156 pixels), on a grid of 5 x 4 from 10, 10 in steps of 220 and 167, each of these lines.
note_lines=("Shopping: milk, bread, eggs" "Call the plumber about the kitchen tap" "Book the dentist for Thursday")
seed_notes() {
    local folder=$1 i x y
    mkdir -p "$folder"
    for i in $(seq 0 19); do
        x=$((10 + (i % 5) * 220)) y=$((10 + (i / 5) * 167))
        { printf '%d\r\n0\r\n%d\r\n%d\r\n%d\r\n' $((i % 8)) $((1 + i % 2)) $((x * 15)) $((y * 15))
          printf '%s\r\n' "${note_lines[@]}"; } >"$folder/Memovane $((i + 1)).txt"
    done
}
