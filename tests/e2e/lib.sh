# shellcheck shell=bash
# Helpers for end-to-end tests that drive the real program on an X server.
# A test runs `set -euo pipefail`, sources this file and calls e2e_setup first.
# Window ids are printed in decimal, as xdotool prints them; every function that
# takes one also accepts 0x hex.

E2E_POLL=0.05
E2E_MAIN_PID=$BASHPID
E2E_PIDS=()
declare -gA E2E_ENDED=()
declare -gA E2E_START_TIMES=() # pid -> when it started (/proc/PID/stat), to tell it from a later process of that number
E2E_STARTS=0

# Ends the test. Called inside $(...) it also stops the test itself, so a failed
# wait is never mistaken for an empty result.
fail() {
    echo "FAIL: $*" >&2
    if [[ $BASHPID != "$E2E_MAIN_PID" ]]; then
        kill -USR1 "$E2E_MAIN_PID" 2>/dev/null || true
    fi
    exit 1
}

e2e_setup() {
    [[ -n ${DISPLAY:-} ]] || fail "DISPLAY is not set: end-to-end tests need the X server that scripts/test.sh starts"
    [[ -n ${MEMOVANE_BIN:-} && -x $MEMOVANE_BIN ]] || fail "MEMOVANE_BIN is not an executable: '${MEMOVANE_BIN:-}'"
    xdpyinfo >/dev/null 2>&1 || fail "no X server answers on DISPLAY=$DISPLAY"
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/memovane-e2e.XXXXXX")
    export MEMOVANE_DATA_DIR=$E2E_TMP/data
    mkdir "$MEMOVANE_DATA_DIR"
    # Where the copies keep what belongs to this machine alone (the journals).
    export XDG_STATE_HOME=$E2E_TMP/state
    trap 'exit 1' USR1
    trap e2e_cleanup EXIT
}

# The exit trap of a test that starts an X server, panel or compositor of its own through
# scripts/xsession.sh: the program goes first, then those helpers, and the test's status stays.
e2e_session_cleanup() {
    local status=$?
    set +e
    (exit "$status")
    e2e_cleanup
    stop_helpers
    exit "$status"
}

e2e_cleanup() {
    local status=$? pid
    _e2e_reap
    for pid in "${E2E_PIDS[@]}"; do
        ! _e2e_alive "$pid" || kill -TERM "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        for _ in {1..40}; do
            _e2e_alive "$pid" || break
            sleep "$E2E_POLL"
        done
        ! _e2e_alive "$pid" || kill -KILL "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    if ((status != 0)); then
        local log
        for pid in "${!E2E_ENDED[@]}"; do
            echo "memovane $pid had ended with status ${E2E_ENDED[$pid]}" >&2
        done
        for log in "$E2E_TMP"/memovane.*.log; do
            [[ -s $log ]] || continue
            echo "--- $log (last lines)" >&2
            tail -n 20 "$log" >&2
        done
        echo "kept for inspection: $E2E_TMP" >&2
    else
        rm -rf "$E2E_TMP"
    fi
}

# True while the process runs (a zombie of ours counts as ended). The shell collects a copy that
# ended at once, and its number may go to another process: that one does not count.
_e2e_alive() {
    local stat fields
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ -n $stat && ${stat:0:1} != Z && ${stat:0:1} != X ]] || return 1
    [[ -n ${E2E_START_TIMES[$1]:-} ]] || return 0
    read -r -a fields <<<"$stat"
    [[ ${fields[19]} == "${E2E_START_TIMES[$1]}" ]]
}

# Collects the status of every started copy that has ended (kept in E2E_ENDED)
# and leaves the running ones in E2E_PIDS.
_e2e_reap() {
    local pid status running=()
    for pid in "${E2E_PIDS[@]}"; do
        if _e2e_alive "$pid"; then
            running+=("$pid")
        else
            status=0
            wait "$pid" 2>/dev/null || status=$?
            E2E_ENDED[$pid]=$status
        fi
    done
    E2E_PIDS=("${running[@]}")
}

# Starts the program in the background; its pid is left in MEMOVANE_PID.
start_memovane() {
    E2E_STARTS=$((E2E_STARTS + 1))
    local log=$E2E_TMP/memovane.$E2E_STARTS.log
    QT_QPA_PLATFORM=xcb "$MEMOVANE_BIN" "$@" >"$log" 2>&1 &
    MEMOVANE_PID=$!
    e2e_track "$MEMOVANE_PID"
}

# e2e_track PID: a process the test started, ended with it.
e2e_track() {
    local stat fields
    E2E_PIDS+=("$1")
    if stat=$(cat "/proc/$1/stat" 2>/dev/null); then
        read -r -a fields <<<"${stat##*) }"
        E2E_START_TIMES[$1]=${fields[19]}
    fi
}

# wait_until TIMEOUT_S MESSAGE COMMAND...: polls COMMAND every 50 ms until it
# succeeds; fails the test with MESSAGE when TIMEOUT_S (decimals allowed) runs out.
wait_until() {
    local timeout=$1 message=$2
    shift 2
    local deadline=$(($(_e2e_now_ms) + $(_e2e_ms "$timeout")))
    until "$@"; do
        (($(_e2e_now_ms) < deadline)) || fail "$message (waited $timeout s)"
        sleep "$E2E_POLL"
    done
}

_e2e_now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
}

_e2e_ms() {
    local int=${1%%.*} frac=
    [[ $1 == *.* ]] && frac=${1#*.}
    frac=${frac}000
    echo $((10#${int:-0} * 1000 + 10#${frac:0:3}))
}

_e2e_find_visible_name() {
    local pattern=$1 id
    for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
        echo "$id"
        return 0
    done
    _e2e_reap
    ((${#E2E_PIDS[@]} > 0 || ${#E2E_ENDED[@]} == 0)) || fail "no copy of memovane runs any more (see its log below)"
    return 1
}

# Prints the id of the first visible window titled exactly NAME.
wait_window_name() {
    local name=$1 timeout=${2:-10} pattern
    pattern="^$(printf '%s' "$name" | sed 's/[][\\.^$*+?(){}|]/\\&/g')\$"
    wait_until "$timeout" "no visible window titled '$name'" _e2e_find_visible_name "$pattern"
}

# Absolute x y w h of a window's client area.
window_geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ {x = $NF}
        /Absolute upper-left Y:/ {y = $NF}
        /^ *Width:/ {w = $NF}
        /^ *Height:/ {h = $NF}
        END {if (w == "") exit 1; print x, y, w, h}' || fail "window $1 does not exist"
}

# Absolute x y w h of the window manager's frame around a client: its ancestor
# just below the root window (the client itself when it is not reparented).
frame_geometry() {
    local id=$1 info root parent
    for _ in {1..10}; do
        info=$(xwininfo -tree -id "$id" 2>/dev/null) || fail "window $id does not exist"
        root=$(awk '/Root window id:/ {print $4; exit}' <<<"$info")
        parent=$(awk '/Parent window id:/ {print $4; exit}' <<<"$info")
        [[ $parent == "$root" || $parent == 0x0 ]] && break
        id=$parent
    done
    window_geometry "$id"
}

# Asks the window to close, as the window manager's close button does.
wm_close() {
    wmctrl -i -c "$1" || fail "wmctrl could not ask window $1 to close"
}

# Waits until PID ends; its exit status is left in E2E_EXIT_STATUS.
wait_exit() {
    local pid=$1 timeout=${2:-5}
    wait_until "$timeout" "process $pid still runs" _e2e_ended "$pid"
    _e2e_reap
    # shellcheck disable=SC2034  # read by the tests
    E2E_EXIT_STATUS=${E2E_ENDED[$pid]:-0}
}

_e2e_ended() { ! _e2e_alive "$1"; }

screenshot() {
    import -window root "$1" || fail "screenshot to $1 failed"
}

# Copies a screenshot to the build's e2e-shots folder (E2E_SHOTS_DIR), where it
# stays after the test for a person to look at.
keep_screenshot() {
    local file=$1 name=${2:-$(basename "$1")}
    [[ -n ${E2E_SHOTS_DIR:-} ]] || return 0
    mkdir -p "$E2E_SHOTS_DIR" && cp "$file" "$E2E_SHOTS_DIR/$name" || fail "cannot keep $file in $E2E_SHOTS_DIR"
}

# "R G B" (0-255) of the screen pixel at X Y, or of that pixel in an image FILE.
pixel_at() {
    local x=$1 y=$2 file=${3:-} out
    if [[ -n $file ]]; then
        out=$(convert "$file" -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null)
    else
        out=$(import -window root -crop "1x1+$x+$y" -depth 8 txt:- 2>/dev/null)
    fi
    [[ $out =~ \#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2}) ]] || fail "cannot read pixel $x,$y${file:+ of $file}"
    echo "$((16#${BASH_REMATCH[1]})) $((16#${BASH_REMATCH[2]})) $((16#${BASH_REMATCH[3]}))"
}

# The window's _NET_WM_STATE atoms, separated by blanks (empty when none).
net_wm_state() {
    local out
    out=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null) || fail "window $1 does not exist"
    [[ $out == *=* ]] || return 0
    out=${out#*= }
    echo "${out//,/}"
}

# Decimal id of the window the window manager reports as active (0 for none).
active_window() {
    local out
    out=$(xprop -root _NET_ACTIVE_WINDOW 2>/dev/null) || fail "cannot read _NET_ACTIVE_WINDOW"
    [[ $out =~ (0x[0-9a-fA-F]+) ]] || { echo 0; return 0; }
    printf '%d\n' "${BASH_REMATCH[1]}"
}

# wait_eq TIMEOUT_S EXPECTED WHAT COMMAND...: polls until COMMAND prints EXPECTED,
# for values that settle shortly after a window appears or moves.
wait_eq() {
    local timeout=$1 expected=$2 what=$3
    shift 3
    local deadline=$(($(_e2e_now_ms) + $(_e2e_ms "$timeout"))) actual
    while :; do
        actual=$("$@")
        [[ $actual == "$expected" ]] && return 0
        (($(_e2e_now_ms) < deadline)) || fail "$what: expected '$expected', got '$actual' (waited $timeout s)"
        sleep "$E2E_POLL"
    done
}

# assert_eq EXPECTED ACTUAL [WHAT]
assert_eq() {
    [[ $1 == "$2" ]] || fail "${3:-value}: expected '$1', got '$2'"
}

# Compares FILE byte for byte with the bytes that printf makes of EXPECTED.
assert_file_bytes() {
    local file=$1 expected=$2
    [[ -f $file ]] || fail "file missing: $file"
    local want=$E2E_TMP/expected.bytes
    # shellcheck disable=SC2059  # the format string is the point
    printf "$expected" >"$want"
    if ! cmp -s "$want" "$file"; then
        diff -u --label expected --label "$file" <(od -A d -t x1z -v "$want") <(od -A d -t x1z -v "$file") >&2 || true
        fail "$file does not hold the expected bytes"
    fi
}

click_at() { xdotool mousemove "$1" "$2" click 1; }

# Where the program's controls stand as designed, named as the user sees them: x y width height in
# pixels from the top-left corner of their window's client area (a note's includes the 3-pixel
# frame it draws itself). The bar's note buttons and LEDs stand in a row, each one width to the
# right of the one before; the elements of a column each one height below the one before.
declare -gA E2E_PLACES=(
    # The bar
    ["note button"]="8 16 25 25"
    ["LED"]="8 8 25 8"
    ["archive button"]="512 8 33 33"
    # A note
    ["colour button"]="3 3 41 25"
    ["size button"]="43 3 41 25"
    ["number"]="83 3 33 25"
    ["delete button"]="115 3 45 25"
    ["save button"]="159 3 45 25"
    ["note text"]="3 27 201 145"
    ["colour choice"]="3 27 41 15"
    ["size choice"]="43 27 41 17"
    ["importance choice"]="159 27 45 17"
    ["Delete?"]="115 27 44 17"
    ["e-mail button"]="159 95 45 17"
    # "Notes from the Past"
    ["newer button"]="56 8 57 25"
    ["recover button"]="120 8 57 25"
    ["slot choice"]="120 32 57 17"
)

# control_point WX WY NAME [ELEMENT [DX DY]]: the screen point of a control in the window whose
# client area is at WX WY: its middle, or DX DY from its top-left corner. ELEMENT counts a column's
# elements from 0, and the bar's note buttons and LEDs by the note number they stand for.
control_point() {
    local wx=$1 wy=$2 name=$3 element=${4:-0} x y w h
    [[ -n ${E2E_PLACES[$name]:-} ]] || fail "lib.sh knows no control named '$name'"
    read -r x y w h <<<"${E2E_PLACES[$name]}"
    case $name in
        "note button" | LED) x=$((x + (element - 1) * w)) ;;
        *) y=$((y + element * h)) ;;
    esac
    if (($# >= 6)); then
        echo $((wx + x + $5)) $((wy + y + $6))
    else
        echo $((wx + x + w / 2)) $((wy + y + h / 2))
    fi
}

# click_control WX WY NAME [ELEMENT [DX DY]]: a click there.
click_control() {
    local point
    point=$(control_point "$@")
    # shellcheck disable=SC2086  # x and y as two arguments
    click_at $point
}

# Frame x y of a window.
frame_pos() { frame_geometry "$1" | cut -d' ' -f1,2; }

# Client x y of a window; nothing when it has gone meanwhile (the splash closes as the bar comes).
place_of() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/ {x = $NF} /Absolute upper-left Y:/ {y = $NF}
        END {if (x != "") print x, y}'
}

# The visible window of the program whose client area starts at X Y (note windows carry no title).
window_at() {
    local id
    for id in $(xdotool search --onlyvisible --class memovane 2>/dev/null); do
        [[ $(place_of "$id") == "$1 $2" ]] && { echo "$id"; return 0; }
    done
    return 1
}
no_window_at() { ! window_at "$@" >/dev/null; }

# start_and_open_note N X Y [ARGS...]: Memovane started with ARGS (its pid in $pid), its bar found
# ($bar, its client area at $bx $by), and note N opened from the bar at X Y, where the note's
# record places it ($note).
start_and_open_note() {
    local n=$1 x=$2 y=$3
    shift 3
    start_memovane "$@"
    pid=$MEMOVANE_PID
    bar=$(wait_window_name Memovane 15)
    read -r bx by _ <<<"$(window_geometry "$bar")"
    click_control "$bx" "$by" "note button" "$n"
    note=$(wait_until 5 "note $n did not open at $x,$y" window_at "$x" "$y")
}

# assert_first_archived ARCHIVE BYTES: the archive's first record, after its deletion line, is
# BYTES (with printf's escapes).
assert_first_archived() {
    tail -c +"$(($(head -n1 "$1" | wc -c) + 1))" "$1" >"$E2E_TMP/record"
    assert_file_bytes "$E2E_TMP/record" "$2"
}

# recover_into AX AY K: the archive window, its client area at AX AY, recovers the note it shows
# through slot choice K (0 for the first free slot), and closes.
recover_into() {
    click_control "$1" "$2" "recover button"
    sleep 0.2
    click_control "$1" "$2" "slot choice" "$3"
    wait_until 5 "the archive window did not close after recovering" \
        bash -c "! xdotool search --onlyvisible --name '^Notes from the Past\$' >/dev/null"
}

# The owner PID of a window, and whether it is a message box.
pid_of() { xprop -id "$1" _NET_WM_PID 2>/dev/null | awk '{print $NF}'; }
is_dialog() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG; }

# The message box "Memovane" of process PID.
notice_of() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Memovane$' 2>/dev/null); do
        is_dialog "$id" && [[ $(pid_of "$id") == "$1" ]] && { echo "$id"; return 0; }
    done
    return 1
}

# Visible bars (windows titled Memovane that are not message boxes), one "id pid" a line.
bars() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Memovane$' 2>/dev/null); do
        is_dialog "$id" || echo "$id $(pid_of "$id")"
    done
}
bar_count() { bars | wc -l; }

# The bar of PID: titled Memovane, and no message box.
bar_of() {
    local id
    for id in $(xdotool search --onlyvisible --name '^Memovane$' 2>/dev/null); do
        ! is_dialog "$id" && [[ $(pid_of "$id") == "$1" ]] && { echo "$id"; return 0; }
    done
    return 1
}

# A window of the program that is not titled Memovane (neither the bar nor a message box).
not_titled_memovane() { [[ $(xdotool getwindowname "$1" 2>/dev/null) != Memovane ]]; }

# The program's icon window, docked inside trayer.
tray_icon() {
    local t id
    for t in $(xdotool search --class '^[Tt]rayer$' 2>/dev/null); do
        id=$(xwininfo -tree -id "$t" 2>/dev/null | awk '/"memovane": \("memovane" "memovane"\)/ {print $1; exit}')
        [[ -n $id ]] && { printf '%d\n' "$id"; return 0; }
    done
    return 1
}
tray_docked() { tray_icon >/dev/null; }

# type_into_note_3 BX BY TEXT: note 3 opened from the bar whose client area starts at BX BY, at
# its first place, clicked into, and TEXT typed once it has the keyboard. Prints its window id.
type_into_note_3() {
    local note
    click_control "$1" "$2" "note button" 3
    note=$(wait_until 5 "note 3 did not open at 80,80" window_at 80 80)
    click_control 80 80 "note text"
    wait_eq 3 "$note" "active window after clicking into note 3" active_window
    xdotool type --delay 20 "$3"
    echo "$note"
}

# Everything in folder DIR, names and bytes.
data_state() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }

# wide_window_of PID [TEST...]: the first visible window of PID as wide as a note (the tray icon
# is far narrower) for which TEST, given the window id last, holds.
wide_window_of() {
    local pid=$1 id w
    shift
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
        (($# == 0)) || "$@" "$id" || continue
        read -r _ _ w _ <<<"$(window_geometry "$id")"
        ((w >= 100)) || continue
        echo "$id"
        return 0
    done
    return 1
}
