#!/usr/bin/env bash
# Two machines set different due times on one note at nearly the same moment, each in its own
# window through the note's Ctrl+T dialog, through two real Syncthing instances on 127.0.0.1. Both
# end with the same "Memovane Due.txt", holding the time set later, and no conflict copy is left.
set -euo pipefail
# shellcheck source=sync_gui.sh
source "$(dirname "${BASH_SOURCE[0]}")/sync_gui.sh"
sync_e2e_start
echo "syncthing connected after $SYNC_CONNECT_MS ms"
sync_display_b
machine_start a
machine_start b

due_dialog_active() { [[ $(xdotool getwindowname "$(active_window)" 2>/dev/null) == "Due time of note 3" ]]; }

# The due dialog of copy SIDE, opened from its note with the keyboard in the note's text; UPS
# presses of Up on the field's first part make the two times differ.
dialog_ready() {
    local side=$1 ups=$2 x y i
    read -r x y <<<"$(_note_xy "$side")"
    on "$side" click_control "$x" "$y" "note text" 0 100 56
    sleep 0.2
    on "$side" xdotool key --clearmodifiers ctrl+t
    on "$side" wait_until 5 "copy $side's due dialog did not take the keyboard" due_dialog_active
    for ((i = 0; i < ups; i++)); do on "$side" xdotool key Up; done
}

machine_open a 3
machine_open b 3
dialog_ready a 1
dialog_ready b 2
on a xdotool key Return
on b xdotool key Return
set_a=$(wait_until 3 "copy A wrote no due time" head -n1 "$SYNC_DIR_A/Memovane Due.txt" | tr -d "\r")
set_b=$(wait_until 3 "copy B wrote no due time" head -n1 "$SYNC_DIR_B/Memovane Due.txt" | tr -d "\r")
[[ ${set_a#3 } != "$set_a" && ${set_b#3 } != "$set_b" ]] || fail "not note 3's lines: '$set_a' '$set_b'"
[[ $(cut -d' ' -f2 <<<"$set_a") != $(cut -d' ' -f2 <<<"$set_b") ]] || fail "both machines set the same time: $set_a"
seen_copy=no
deadline=$(($(_sync_now_ms) + 60000))
until machines_agree; do
    [[ -z $(conflict_copies "$SYNC_DIR_A")$(conflict_copies "$SYNC_DIR_B") ]] || seen_copy=yes
    (($(_sync_now_ms) < deadline)) || fail "the machines did not agree within 60 s:
A: $(cat "$SYNC_DIR_A/Memovane Due.txt") $(conflict_copies "$SYNC_DIR_A")
B: $(cat "$SYNC_DIR_B/Memovane Due.txt") $(conflict_copies "$SYNC_DIR_B")"
    sleep 0.2
done
sleep 1.5
machines_agree || fail "the machines agreed for a moment only"
# The later setting wins: the one of B, whose set time is the later.
[[ $(cut -d' ' -f3 <<<"$set_b") > $(cut -d' ' -f3 <<<"$set_a") ]] || fail "B's time was not set after A's: $set_a / $set_b"
for dir in "$SYNC_DIR_A" "$SYNC_DIR_B"; do
    assert_eq "$set_b" "$(tr -d '\r' <"$dir/Memovane Due.txt" | head -n1)" "the due time in $dir"
done
screenshot "$E2E_TMP/sync-due.png"
keep_screenshot "$E2E_TMP/sync-due.png"
echo "sync_due: both machines hold B's time, set $(( $(date -d "$(cut -d' ' -f3 <<<"$set_b")" +%s%3N) - $(date -d "$(cut -d' ' -f3 <<<"$set_a")" +%s%3N) )) ms after A's (a conflict copy on the way: $seen_copy)"
