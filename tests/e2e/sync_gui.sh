# shellcheck shell=bash
# What the sync tests do in a copy's windows: the bar's LEDs read off the screen, a note's text read
# through the clipboard, a note typed into and saved as a user does. Sources lib.sh and sync_lib.sh;
# a script starts with sync_e2e_start.
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
# shellcheck source=sync_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sync_lib.sh"
# shellcheck source=../../scripts/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"

# The test's folders and both Syncthing instances, connected; everything ends when the script does.
sync_e2e_start() {
    e2e_setup
    sync_trap_exit e2e_cleanup
    sync_start "$E2E_TMP/sync"
}

# "R G B" of the LED of note NUMBER on the bar whose client area starts at BX BY.
# shellcheck disable=SC2046  # x and y as two arguments
led_of() { pixel_at $(control_point "$1" "$2" LED "$3"); }

# led_is BX BY NUMBER "R G B": true when the LED shows that colour now.
led_is() { [[ $(led_of "$1" "$2" "$3") == "$4" ]]; }

# The text of the note window whose client area starts at X Y, through the clipboard.
note_text() {
    click_control "$1" "$2" "note text" 0 100 56
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a ctrl+c
    sleep 0.2
    xclip -selection clipboard -o 2>/dev/null
}

# note_type X Y TEXT: replaces the text of the note window at X Y.
note_type() {
    click_control "$1" "$2" "note text" 0 100 56
    sleep 0.2
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$3"
}

# note_save X Y: the save button twice, which saves with the importance in the record.
note_save() {
    click_control "$1" "$2" "save button"
    sleep 0.2
    click_control "$1" "$2" "save button"
}

# note_button BX BY NUMBER: clicks the note's button on the bar.
note_button() { click_control "$1" "$2" "note button" "$3"; }

# A visible window titled Memovane other than the ones given (the other bars).
memovane_window_but() {
    local id mine
    for id in $(xdotool search --onlyvisible --name '^Memovane$' 2>/dev/null); do
        mine=1
        for other in "$@"; do [[ $id == "$other" ]] && mine=0; done
        ((mine)) && { echo "$id"; return 0; }
    done
    return 1
}

# --- Two machines, each with its own screen: copy A on the test's X server, copy B on a second
# one that sync_display_b starts (Xvfb and openbox, ended with the Syncthing instances).

# sync_display_b: sets SYNC_DISPLAY_B.
sync_display_b() {
    start_xvfb 400 600 "$SYNC_ROOT/xvfb-b.log"
    SYNC_DISPLAY_B=$xvfb_display
    DISPLAY=$SYNC_DISPLAY_B start_openbox "$SYNC_ROOT/openbox-b.log"
}

# on SIDE COMMAND...: runs COMMAND against that machine's screen (a or b).
on() {
    local side=$1
    shift
    if [[ $side == b ]]; then DISPLAY=$SYNC_DISPLAY_B "$@"; else "$@"; fi
}

# machine_start SIDE: copy SIDE on its screen, its folder and its own state folder (where this
# machine's journals live). Sets PID_<SIDE> and BAR_<SIDE> as "x y" of the bar's client area.
machine_start() {
    local side=$1 dir pid bar
    [[ $side == a ]] && dir=$SYNC_DIR_A || dir=$SYNC_DIR_B
    mkdir -p "$SYNC_ROOT/state-$side"
    XDG_STATE_HOME=$SYNC_ROOT/state-$side MEMOVANE_DATA_DIR=$dir on "$side" start_memovane
    pid=$MEMOVANE_PID
    bar=$(on "$side" wait_until 15 "copy $side's bar did not come up" bar_of "$pid")
    read -r x y _ <<<"$(on "$side" window_geometry "$bar")"
    printf -v "PID_${side^^}" '%s' "$pid"
    printf -v "BAR_${side^^}" '%s %s' "$x" "$y"
}

_pid() { local v=PID_${1^^}; echo "${!v}"; }
_bar() { local v=BAR_${1^^}; echo "${!v}"; }

# The open note window of copy SIDE (one at a time): "id x y" of its client area.
_note_window() {
    local id
    id=$(wide_window_of "$(_pid "$1")" not_titled_memovane) || return 1
    read -r x y _ <<<"$(window_geometry "$id")"
    echo "$id $x $y"
}

# machine_open SIDE NUMBER: opens the note from the bar; sets NOTE_<SIDE> to "id x y".
machine_open() {
    local side=$1 bx by note
    read -r bx by <<<"$(_bar "$side")"
    on "$side" note_button "$bx" "$by" "$2"
    note=$(on "$side" wait_until 5 "note $2 of copy $side did not open" _note_window "$side")
    printf -v "NOTE_${side^^}" '%s' "$note"
}

_note_xy() { local v=NOTE_${1^^}; cut -d' ' -f2,3 <<<"${!v}"; }

# machine_type SIDE TEXT: replaces the open note's text.
machine_type() {
    local x y
    read -r x y <<<"$(_note_xy "$1")"
    on "$1" note_type "$x" "$y" "$2"
}

# _note_control SIDE CONTROL: one click on a control of the side's open note.
_note_control() {
    local x y
    read -r x y <<<"$(_note_xy "$1")"
    on "$1" click_control "$x" "$y" "$2"
}

# The save button once (the importance column opens), and the second click that saves.
machine_arm_save() { _note_control "$1" "save button"; }
machine_save() { machine_arm_save "$@"; }

# The delete button (its confirmation shows), and the click on "Delete?" that deletes.
machine_arm_delete() { _note_control "$1" "delete button"; }
machine_delete() { _note_control "$1" "Delete?"; }

# machine_wait_closed SIDE: the open note has gone (saved or deleted, and any message answered).
machine_wait_closed() {
    local v=NOTE_${1^^} id
    id=$(cut -d' ' -f1 <<<"${!v}")
    on "$1" wait_until 10 "the note of copy $1 did not close" bash -c "! xwininfo -id $id 2>/dev/null | grep -q IsViewable"
}

# Answers every message box that either copy shows now; prints how many.
close_notices() {
    local side id count=0
    for side in a b; do
        while id=$(on "$side" notice_of "$(_pid "$side")"); do
            on "$side" wm_close "$id"
            count=$((count + 1))
            sleep 0.1
        done
    done
    echo "$count"
}

# The notes, the archive and the options as the folder holds them, and the conflict copies a sync
# tool left. (Syncthing keeps the temporary of a download that failed, as when a conflict copy is
# gone before it arrived, for a day, to start from it next time; it is not synced, nor a note.)
visible_state() { (cd "$1" && find . -maxdepth 1 -type f -name 'Memovane *' -print0 | sort -z | xargs -0 -r md5sum); }
conflict_copies() { find "$1" -maxdepth 1 -name 'Memovane *' \( -name '*sync-conflict*' -o -name '*conflicted copy*' \) -printf '%f\n'; }

# True when both machines hold the same notes and archive and no conflict copy is left, with both
# instances idle.
machines_agree() {
    [[ -z $(conflict_copies "$SYNC_DIR_A")$(conflict_copies "$SYNC_DIR_B") ]] &&
        [[ $(visible_state "$SYNC_DIR_A") == "$(visible_state "$SYNC_DIR_B")" ]] &&
        _sync_idle 0 && _sync_idle 1
}

# machines_settle TIMEOUT_S: answers the messages as they come until both machines agree, and
# still do a moment later. Prints how many messages were answered.
machines_settle() {
    local deadline=$(($(_sync_now_ms) + $1 * 1000)) notices=0 n
    while :; do
        n=$(close_notices)
        notices=$((notices + n))
        if machines_agree; then
            sleep 1.5
            n=$(close_notices)
            notices=$((notices + n))
            ((n == 0)) && machines_agree && break
        fi
        (($(_sync_now_ms) < deadline)) || fail "the machines did not agree within $1 s:
A: $(visible_state "$SYNC_DIR_A") $(conflict_copies "$SYNC_DIR_A")
B: $(visible_state "$SYNC_DIR_B") $(conflict_copies "$SYNC_DIR_B")"
        sleep 0.2
    done
    echo "$notices"
}

# holds_bytes FILE FORMAT: FILE holds somewhere the bytes that printf makes of FORMAT.
holds_bytes() {
    local want=$SYNC_ROOT/want.bytes
    # shellcheck disable=SC2059  # the format string is the point
    printf "$2" >"$want"
    python3 -c 'import sys; sys.exit(0 if open(sys.argv[2], "rb").read() in open(sys.argv[1], "rb").read() else 1)' \
        "$1" "$want" 2>/dev/null
}

# holds_copy_record FILE FORMAT: FILE holds the archive record of a conflict copy whose five record
# lines and text printf makes of FORMAT: a deletion line of the fixed form, those bytes, the end line.
holds_copy_record() {
    local want=$SYNC_ROOT/want.bytes
    # shellcheck disable=SC2059
    printf "$2" >"$want"
    python3 -c '
import re, sys
body = open(sys.argv[2], "rb").read()
pattern = rb"(?:^|\x01\r\n)\d{4}-\d\d-\d\d at \d\d:\d\d:\d\d\r\n" + re.escape(body) + rb"\r\n\x01\r\n"
sys.exit(0 if re.search(pattern, open(sys.argv[1], "rb").read()) else 1)' "$1" "$want" 2>/dev/null
}

# The five record lines of note NUMBER at its first place, colour, size and importance 0, as a
# printf format.
note_header() {
    local n=$1
    printf '0\\r\\n0\\r\\n0\\r\\n%d\\r\\n%d\\r\\n' $((n * 400)) $((((n - 1) % 10 + 1) * 400))
}

# clash_same_note NUMBER TEXT_A TEXT_B: both machines open the note, type, and save it less than
# 0.3 s apart. Prints the milliseconds between the two saves.
clash_same_note() {
    local n=$1
    machine_open a "$n"
    machine_open b "$n"
    machine_type a "$2"
    machine_type b "$3"
    machine_arm_save a
    machine_arm_save b
    machines_at_once save "saves of note $n"
}

# machines_at_once save|delete WHAT: with both notes armed, the click that saves or deletes on
# both machines less than 0.3 s apart; waits until both notes have closed. Prints the milliseconds
# between the two clicks.
machines_at_once() {
    local t0 t1
    sleep 0.2
    t0=$(_sync_now_ms)
    "machine_$1" a
    "machine_$1" b
    t1=$(_sync_now_ms)
    ((t1 - t0 < 300)) || fail "the two $2 were $((t1 - t0)) ms apart"
    machine_wait_closed a
    machine_wait_closed b
    echo $((t1 - t0))
}

# clash_checks NUMBER TEXT_A TEXT_B: once the machines agree, one text is the note on both and
# the other in both archives, each byte for byte.
clash_checks() {
    local n=$1 hdr file archive
    hdr=$(note_header "$n")
    for dir in "$SYNC_DIR_A" "$SYNC_DIR_B"; do
        file="$dir/Memovane $n.txt"
        archive="$dir/Memovane Archive.txt"
        if holds_bytes "$file" "$hdr$2" && cmp -s "$file" "$SYNC_ROOT/want.bytes"; then
            holds_copy_record "$archive" "$hdr$3" || fail "$dir: B's text of note $n is neither the note nor in the archive"
        elif holds_bytes "$file" "$hdr$3" && cmp -s "$file" "$SYNC_ROOT/want.bytes"; then
            holds_copy_record "$archive" "$hdr$2" || fail "$dir: A's text of note $n is neither the note nor in the archive"
        else
            fail "$dir: note $n holds neither saved text: $(od -c "$file" 2>&1 | head -5)"
        fi
    done
}
