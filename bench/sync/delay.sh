#!/usr/bin/env bash
# How long a file saved into one copy of a Syncthing-shared folder takes to be in the other copy,
# with two real instances on 127.0.0.1 (tests/e2e/sync_lib.sh). Each save is made the way the
# program makes it: a hidden temporary renamed over the note. Prints each delay and the median
# of RUNS (default 10), and checks that the hidden temporaries did not travel.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../tests/e2e/sync_lib.sh
source "$here/../../tests/e2e/sync_lib.sh"

runs=${RUNS:-10}
root=$(mktemp -d "${TMPDIR:-/tmp}/memovane-sync-bench.XXXXXX")
cleanup_root() { [[ ${KEEP:-} == 1 ]] || rm -rf "$root"; }
sync_trap_exit cleanup_root
sync_start "$root"
echo "connected and idle after $SYNC_CONNECT_MS ms; ports: listen ${SYNC_PORTS[0]} ${SYNC_PORTS[1]}, gui ${SYNC_PORTS[2]} ${SYNC_PORTS[3]}"

delays=()
for i in $(seq 1 "$runs"); do
    slot=$(((i - 1) % 20 + 1))
    name="Memovane $slot.txt"
    printf '0\r\n0\r\n0\r\n1200\r\n1200\r\nrun %d at %s' "$i" "$EPOCHREALTIME" >"$root/want"
    cp "$root/want" "$SYNC_DIR_A/.$name.saving"
    mv "$SYNC_DIR_A/.$name.saving" "$SYNC_DIR_A/$name"
    ms=$(sync_wait_file 30 "$SYNC_DIR_B/$name" "$root/want")
    echo "run $i: $name in B after $ms ms"
    delays+=("$ms")
    sleep 0.5
done
# A temporary left behind and a per-machine file: neither may reach B.
echo partial >"$SYNC_DIR_A/.Memovane 1.txt.saving"
echo local >"$SYNC_DIR_A/.memovane-local"
printf 'last' >"$root/want"
cp "$root/want" "$SYNC_DIR_A/Memovane 20.txt"
sync_wait_file 30 "$SYNC_DIR_B/Memovane 20.txt" "$root/want" >/dev/null
sleep 3
for f in ".Memovane 1.txt.saving" .memovane-local; do
    [[ ! -e $SYNC_DIR_B/$f ]] || _sync_fail "$f travelled to B despite .stignore"
done
echo "ignored files stayed in A"
sorted=$(printf '%s\n' "${delays[@]}" | sort -n)
median=$(awk '{a[NR]=$1} END {if (NR % 2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}' <<<"$sorted")
echo "delay A->B over $runs saves: min $(head -n1 <<<"$sorted") ms, median $median ms, max $(tail -n1 <<<"$sorted") ms"
