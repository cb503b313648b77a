#!/usr/bin/env bash
# Clashes in a row between two machines: the same note saved in two copies of the program less
# than 0.3 s apart, the data folder shared through two real Syncthing instances on 127.0.0.1, each
# copy on a screen of its own (as tests/e2e/sync_clash.sh runs them). After each clash it waits
# until both machines hold the same notes and archive with no conflict copy left, checks that both
# texts are there byte for byte, and takes the time from the later save to that moment. Prints
# each time and the median of RUNS (default 20). Needs an X server with a window manager (DISPLAY).
# Usage: MEMOVANE_BIN=path/to/memovane bench/sync/clashes.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
: "${MEMOVANE_BIN:?set MEMOVANE_BIN to the built program}"
# shellcheck source=../../tests/e2e/sync_gui.sh
source "$here/../../tests/e2e/sync_gui.sh"
runs=${RUNS:-20}
sync_e2e_start
sync_display_b
machine_start a
machine_start b

times=()
for k in $(seq 1 "$runs"); do
    apart=$(clash_same_note 4 "clash $k, saved on A" "clash $k, saved on B")
    start=$(_sync_now_ms)
    # machines_settle waits 1.5 s more to see that nothing follows; that wait is not the clash's.
    notices=$(machines_settle 90)
    ms=$(($(_sync_now_ms) - start - 1500))
    clash_checks 4 "clash $k, saved on A" "clash $k, saved on B"
    echo "clash $k: saves $apart ms apart; both machines equal, no conflict copy, after $ms ms ($notices message(s))"
    times+=("$ms")
done
# Each clash left one text in the archive; the other was the note until the next clash's saves
# replaced it, as any save replaces the note's own text. The last one is the note now.
texts=0
for k in $(seq 1 "$runs"); do
    found=0
    for side in A B; do
        holds_bytes "$SYNC_DIR_A/Memovane Archive.txt" "clash $k, saved on $side\r\n\001\r\n" && found=$((found + 1))
    done
    ((found == 1)) || fail "clash $k: $found of its two texts are in the archive, not one"
    texts=$((texts + 1))
done
holds_bytes "$SYNC_DIR_A/Memovane 4.txt" "clash $runs, saved on" || fail "the last clash's other text is not note 4"
texts=$((texts + 1))
cmp -s "$SYNC_DIR_A/Memovane Archive.txt" "$SYNC_DIR_B/Memovane Archive.txt" || fail "the archives differ"
echo "$texts saved texts that no later save replaced are on both machines; conflict copies left: $(conflict_copies "$SYNC_DIR_A" | wc -l) in A, $(conflict_copies "$SYNC_DIR_B" | wc -l) in B"
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}' <<<"$sorted")
echo "clash to both machines equal over $runs clashes: min $(head -n1 <<<"$sorted") ms, median $median ms, max $(tail -n1 <<<"$sorted") ms"
for side in a b; do
    on "$side" wm_close "$(on "$side" bar_of "$(_pid "$side")")"
done
