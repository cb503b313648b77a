#!/usr/bin/env bash
# A command to the running copy against a plain later start, in one interleaved run: from the exec
# of `memovane --open N` to note N viewable, and from the exec of `memovane` (a second start, its
# splash clicked the moment it is mapped, as the start-up table's fastest start) to the running
# copy's minimised bar viewable again. Builds what it needs (Release) into build-bench/, runs on an
# Xvfb + openbox of its own, prints the table and writes it to bench/startup/results-commands.md.
#
#   bash bench/startup/commands.sh          # 15 rounds (at most 20: one closed note per round)
#   RUNS=20 bash bench/startup/commands.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-bench
runs=${RUNS:-15}
((runs >= 10 && runs <= 20)) || { echo "commands.sh: RUNS must be from 10 to 20" >&2; exit 1; }

bash "$here/../build.sh" memovane bench_commandwatch
memovane=$build/memovane
watch=$build/bench/startup/bench_commandwatch
# shellcheck source=common.sh
source "$here/common.sh"
start_bench_session commands "${BENCH_FIRST:-50}" "${BENCH_LAST:-200}"

# 20 saved green notes, which stay closed at the start, each opened by one round.
data=$work/data
mkdir -p "$data" "$work/home"
for i in $(seq 0 19); do
    x=$((10 + (i % 5) * 220)) y=$((10 + (i / 5) * 167))
    { printf '%d\r\n0\r\n0\r\n%d\r\n%d\r\n' $((i % 8)) $((x * 15)) $((y * 15))
      printf '%s\r\n' "${note_lines[@]}"; } >"$data/Memovane $((i + 1)).txt"
done
run_env=(env QT_QPA_PLATFORM=xcb MEMOVANE_DATA_DIR="$data" HOME="$work/home")
"${run_env[@]}" "$memovane" >"$work/running.log" 2>&1 &
running=$!
own_group "$running"
bar=
for _ in $(seq 1 200); do
    bar=$(xdotool search --onlyvisible --name '^Memovane$' 2>/dev/null | head -n 1) && [[ -n $bar ]] && break
    sleep 0.05
done
[[ -n $bar ]] || { echo "commands.sh: the running copy's bar did not come" >&2; exit 1; }

results=$work/results.txt
# The bar minimised, then a plain later start restores it.
restore_round() {
    xdotool windowminimize --sync "$bar"
    sleep 0.2
    echo "restore $("$watch" restore "$bar" -- "${run_env[@]}" "$memovane" 2>>"$work/watch.log")" >>"$results"
}
open_round() {
    echo "open $("$watch" new -- "${run_env[@]}" "$memovane" --open "$1" 2>>"$work/watch.log")" >>"$results"
}
echo "commands.sh: Xvfb on $DISPLAY with openbox; $runs rounds, interleaved"
for i in $(seq 1 "$runs"); do
    if ((i % 2)); then restore_round; open_round "$i"; else open_round "$i"; restore_round; fi
    sleep 0.3
    printf '.'
done
echo
stats() { # KIND COLUMN -> "median min max"
    awk -v k="$1" -v c="$2" '$1 == k {print $c}' "$results" | sort -g | awk '
        {v[NR] = $1}
        END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR]}'
}
cell() { local m lo hi; read -r m lo hi <<<"$(stats "$1" "$2")"; printf '%.1f (%.1f–%.1f)' "$m" "$lo" "$hi"; }
ratio=$(awk -v a="$(stats open 2 | cut -d' ' -f1)" -v b="$(stats restore 2 | cut -d' ' -f1)" 'BEGIN {printf "%.3f", a / b}')
verdict=$(awk -v r="$ratio" 'BEGIN {print (r <= 1.5) ? "met" : "MISSED"}')
out=$here/results-commands.md
{
    echo "A command to the running copy against a plain later start, $runs rounds each, interleaved, $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo
    echo "| later start | until (ms, from the exec) | the later start ended (ms) |"
    echo "|---|---|---|"
    echo "| \`memovane --open N\` | note N viewable: $(cell open 2) | $(cell open 3) |"
    echo "| \`memovane\`, its splash clicked at once | the minimised bar viewable again: $(cell restore 2) | $(cell restore 3) |"
    echo
    echo "| target | ratio of medians | |"
    echo "|---|---|---|"
    echo "| \`--open N\` to the note viewable ≤ 1.5 × a second start to the bar brought forward | $ratio | $verdict |"
    echo
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; $(uname -sr); Xvfb 1280x1024x24 with openbox."
} >"$out"
kill "$running" 2>/dev/null || true
cat "$out"
echo
echo "commands.sh: written to $out"
