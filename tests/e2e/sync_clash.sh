#!/usr/bin/env bash
# Two machines writing the same notes at the same moment, through two real Syncthing instances on
# 127.0.0.1, each copy of the program on a screen of its own, driven through its windows with the
# two sides' saves and deletes less than 0.3 s apart. Afterwards both machines hold every saved
# text byte for byte, in the notes or in the archive, and no conflict copy is left:
# - the same note saved on both: one text is the note, the other goes into the archive;
# - different notes deleted on both: the archive holds both deletions;
# - a note deleted on one while open on the other: the other is told, and its save brings it back;
# - a few such clashes in a row;
# - unsaved typing on one machine never reaches the other.
set -euo pipefail
# shellcheck source=sync_gui.sh
source "$(dirname "${BASH_SOURCE[0]}")/sync_gui.sh"
sync_e2e_start
echo "syncthing connected after $SYNC_CONNECT_MS ms"
sync_display_b
machine_start a
machine_start b

# --- The same note saved on both.
ms=$(clash_same_note 3 "three, saved on A" "three, saved on B")
notices=$(machines_settle 60)
echo "note 3 saved $ms ms apart: settled, $notices message(s) answered"
clash_checks 3 "three, saved on A" "three, saved on B"
((notices >= 1)) || fail "nobody was told that note 3 was saved on both machines"

# --- Different notes deleted on both.
machine_open a 6
machine_type a "six, to be deleted on A"
machine_arm_save a
machine_save a
machine_wait_closed a
machine_open b 9
machine_type b "nine, to be deleted on B"
machine_arm_save b
machine_save b
machine_wait_closed b
machines_settle 30 >/dev/null
machine_open a 6
machine_open b 9
machine_arm_delete a
machine_arm_delete b
ms=$(machines_at_once delete deletions)
machines_settle 60 >/dev/null
echo "notes 6 and 9 deleted $ms ms apart: settled"
for dir in "$SYNC_DIR_A" "$SYNC_DIR_B"; do
    [[ ! -e "$dir/Memovane 6.txt" && ! -e "$dir/Memovane 9.txt" ]] || fail "$dir: a deleted note is back"
    holds_bytes "$dir/Memovane Archive.txt" "\r\n$(note_header 6)six, to be deleted on A\r\n\001\r\n" ||
        fail "$dir: A's deletion of note 6 is not in the archive"
    holds_bytes "$dir/Memovane Archive.txt" "\r\n$(note_header 9)nine, to be deleted on B\r\n\001\r\n" ||
        fail "$dir: B's deletion of note 9 is not in the archive"
done
clash_checks 3 "three, saved on A" "three, saved on B"

# --- A note deleted on A while it is open on B: B is told, and B's save makes it a note again.
machine_open b 3
machine_open a 3
machine_arm_delete a
machine_delete a
machine_wait_closed a
box=$(on b wait_until 15 "copy B did not say that note 3 was deleted on the other machine" notice_of "$PID_B")
on b wm_close "$box"
machine_type b "three, kept on B"
machine_arm_save b
machine_save b
machine_wait_closed b
machines_settle 30 >/dev/null
for dir in "$SYNC_DIR_A" "$SYNC_DIR_B"; do
    assert_file_bytes "$dir/Memovane 3.txt" "$(note_header 3)three, kept on B"
done
echo "note 3 deleted on A while open on B: B was told, and B's save brought it back"

# --- Clashes in a row.
for k in 1 2 3; do
    clash_same_note 15 "clash $k on A" "clash $k on B" >/dev/null
    machines_settle 60 >/dev/null
    clash_checks 15 "clash $k on A" "clash $k on B"
done
echo "3 clashes of note 15 in a row: nothing lost, no conflict copy left"

# --- Unsaved typing stays on its machine.
machine_open a 12
machine_type a "typed on A, never saved"
sleep 3 # the journal is on the disk within a second; Syncthing would have sent it within two
journals=$(find "$SYNC_ROOT/state-a" -type f -name '*journal*' | wc -l)
((journals == 1)) || fail "copy A keeps $journals journals in its state folder, not 1"
for dir in "$SYNC_DIR_A" "$SYNC_DIR_B"; do
    [[ -z $(find "$dir" -name '*journal*') ]] || fail "a journal is in the shared folder $dir"
done
[[ -z $(find "$SYNC_ROOT/state-b" -type f -name '*journal*') ]] || fail "A's journal reached B's state folder"
read -r bx by <<<"$BAR_A"
note_button "$bx" "$by" 12
machine_wait_closed a
echo "unsaved typing on A stayed in A's state folder"

for side in a b; do
    on "$side" wm_close "$(on "$side" bar_of "$(_pid "$side")")"
    wait_exit "$(_pid "$side")" 5
    assert_eq 0 "$E2E_EXIT_STATUS" "copy $side's exit status"
done
