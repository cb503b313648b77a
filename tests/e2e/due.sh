#!/usr/bin/env bash
# A due time brings its note forward: note 3, closed and green (a green note stays closed at the
# start), opens by itself at its time, above everything, without taking the keyboard from the
# bar, and within a second of it; no file of the data folder changes for it. A time that came
# while the program was not running comes at the next start, once; the one that already came does
# not come again.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

dir=$MEMOVANE_DATA_DIR
printf '0\r\n0\r\n0\r\n2000\r\n3000\r\nthree' >"$dir/Memovane 3.txt"
printf '0\r\n0\r\n0\r\n4000\r\n3000\r\nfive' >"$dir/Memovane 5.txt"
utc() { date -u -d "@$1" +%Y-%m-%dT%H:%M:%SZ; }
set_at=$(date -u -d '-1 hour' +%Y-%m-%dT%H:%M:%S.000Z)
note_of() { wide_window_of "$1" not_titled_memovane; }
ms_now() { date +%s%3N; }
# The left edges of PID's open notes, in pixels, in order.
note_places() {
    local id x w
    for id in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
        not_titled_memovane "$id" || continue
        read -r x _ w _ <<<"$(window_geometry "$id")"
        ((w < 100)) || echo "$x"
    done | sort -n | tr '\n' ' '
}

# --- Running: note 3's time, a few seconds after the start.
start_memovane
pid=$MEMOVANE_PID
bar=$(wait_until 15 "no bar" bar_of "$pid")
due=$(($(date +%s) + 4))
printf '3 %s %s e2e0\r\n' "$(utc "$due")" "$set_at" >"$dir/Memovane Due.txt.new"
mv "$dir/Memovane Due.txt.new" "$dir/Memovane Due.txt" # as a sync tool puts it
xdotool windowactivate --sync "$bar"
focused=$(active_window)
before=$(data_state "$dir")
[[ -z $(note_of "$pid") ]] || fail "a note is open before its time"
note=$(wait_until 8 "note 3 did not come at its time" note_of "$pid")
came=$(ms_now)
late=$((came - due * 1000))
((late >= -50)) || fail "note 3 came ${late} ms before its time"
((late <= 1000)) || fail "note 3 came ${late} ms after its time"
net_wm_state "$note" | grep -q _NET_WM_STATE_ABOVE || fail "note 3 is not above the others"
assert_eq "$focused" "$(active_window)" "the window with the keyboard"
sleep 0.5
screenshot "$E2E_TMP/due-came.png"
keep_screenshot "$E2E_TMP/due-came.png"
assert_eq "$before" "$(data_state "$dir")" "the data folder after the time came"
ls "$XDG_STATE_HOME"/memovane/*/"Memovane Due fired.txt" >/dev/null || fail "that it came is not kept in the state folder"
wm_close "$bar"
wait_exit "$pid" 5

# --- Not running: note 5's time passes meanwhile; note 3's came already.
printf '3 %s %s e2e0\r\n5 %s %s e2e0\r\n' "$(utc "$due")" "$set_at" "$(utc $(($(date +%s) - 60)))" "$set_at" \
    >"$dir/Memovane Due.txt"
for run in 1 2; do
    start_memovane
    pid=$MEMOVANE_PID
    bar=$(wait_until 15 "no bar" bar_of "$pid")
    sleep 1.5
    opened=$(note_places "$pid")
    if ((run == 1)); then
        # Note 5 stands at 4000 twips, note 3 would at 2000: only the one at 4000 is open.
        [[ $opened == "266 " || $opened == "267 " ]] || fail "at the start after the time: open notes at x '$opened', not note 5's alone"
    else
        [[ -z $opened ]] || fail "note 5 came a second time, at the next start (open at x '$opened')"
    fi
    wm_close "$bar"
    wait_exit "$pid" 5
done
grep -q '^5 ' "$dir/Memovane Due.txt" || fail "the time of note 5 went without the user clearing it"
echo "due: note 3 came ${late} ms after its time while running; note 5 came once after a start"
