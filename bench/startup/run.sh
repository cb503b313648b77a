#!/usr/bin/env bash
# Start-up time and memory, side by side in one run: Memovane opening 20 saved notes, a bare Qt
# Widgets window with 20 buttons (the floor for any Qt program), and xpad with 20 notes of the
# same text; then the save latency (bench_save). Builds what it needs (Release) into
# build-bench/, installs xpad when missing, runs on an Xvfb + openbox of its own, prints the
# tables and writes them to bench/startup/results.md.
#
#   bash bench/startup/run.sh            # 15 runs of each program
#   RUNS=30 bash bench/startup/run.sh
#   MEMOVANE_BEFORE=/path/to/older/memovane bash bench/startup/run.sh   # that build too, in the same rounds
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-bench
runs=${RUNS:-15}
settle_ms=${SETTLE_MS:-2000}
((runs >= 10)) || { echo "run.sh: RUNS must be at least 10" >&2; exit 1; }

# --- Build.
bash "$here/../build.sh" memovane bench_bare_qt bench_bare_xcb bench_mapwatch bench_save
memovane=$build/memovane
bare=$build/bench/startup/bench_bare_qt
bare_xcb=$build/bench/startup/bench_bare_xcb
bench_save=$build/bench/bench_save
mapwatch=$build/bench/startup/bench_mapwatch

# --- The peer.
if ! command -v xpad >/dev/null; then
    echo "run.sh: installing xpad"
    sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends xpad >/dev/null
fi
# shellcheck source=common.sh
source "$here/common.sh"
start_bench_session bench 50 200

# --- 20 notes of the same text for both note programs: Memovane's (seed_notes), and xpad's pads of
# the same size on the same grid.
note_text=$(printf '%s\n' "${note_lines[@]}")
mseed=$work/memovane-seed
xseed=$work/xpad-seed/.config/xpad
seed_notes "$mseed"
mkdir -p "$xseed"
for i in $(seq 0 19); do
    x=$((10 + (i % 5) * 220)) y=$((10 + (i / 5) * 167))
    id=$(printf 'B%05d' "$i")
    printf '%s\n' "${note_lines[@]}" >"$xseed/content-$id"
    printf 'width 209\nheight 156\nx %d\ny %d\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden 0\n%s\ncontent content-%s\n' \
        "$x" "$y" 'back rgb(255,238,153)
text rgb(0,0,0)
fontname Sans 9' "$id" >"$xseed/info-$id"
done
# xpad's own style file as it writes it on a first start, without which it opens its help window.
cat >"$xseed/default-style" <<'EOF'
decorations 0
height 300
width 300
confirm_destroy 1
edit_lock 0
sticky_on_start 0
tray_enabled 1
tray_click_configuration 1
back rgb(255,238,153)
use_back 1
text rgb(0,0,0)
use_text 1
fontname Sans 9
toolbar 1
auto_hide_toolbar 1
scrollbar 1
buttons New, Delete, Separator, Cut, Copy, Paste, Separator, Undo, Redo, Separator, Find
autostart_wait_systray 1
autostart_delay 0
autostart_new_pad 0
autostart_display_pads 2
hide_from_taskbar 0
hide_from_task_switcher 0
line_numbering 0
EOF

# measure KIND [warm]: one start, timed by mapwatch from the exec; appends
# "kind first_ms all_ms peak_kb steady_kb clicked_ms" to $results.
results=$work/results.txt
measure() {
    local kind=$1 home=$work/home log=$work/$1.log watch=()
    rm -rf "$home" "$work/data"
    mkdir -p "$home"
    case $kind in
    memovane | memovane-splash | memovane-late | before | before-late)
        # The splash hands over to the bar after 2 s or at the first click: "memovane" clicks it as
        # soon as it is mapped, "memovane-late" half a second after (its idle time spent), and
        # "memovane-splash" leaves it its 2 s.
        cp -a "$mseed" "$work/data"
        if [[ $kind != memovane-splash ]]; then export MAPWATCH_CLICK=memovane; else export MAPWATCH_MARK=memovane; fi
        [[ $kind == *-late ]] && export MAPWATCH_CLICK_AFTER_MS=500
        local program=$memovane
        [[ $kind == before* ]] && program=$MEMOVANE_BEFORE
        watch=(memovane Memovane memovane 20 -- env QT_QPA_PLATFORM=xcb MEMOVANE_DATA_DIR="$work/data" HOME="$home" "$program") ;;
    bare)
        watch=(bench_bare_qt "Bare Qt" "Bare Qt" 1 -- env QT_QPA_PLATFORM=xcb HOME="$home" "$bare") ;;
    bare-notes)
        watch=(bench_bare_qt "Bare Qt note" "Bare Qt note" 20 -- env QT_QPA_PLATFORM=xcb HOME="$home" "$bare" notes "$note_text") ;;
    bare-xcb)
        watch=(bench_bare_xcb "bare xcb" "bare xcb" 20 -- "$bare_xcb") ;;
    xpad)
        cp -a "$work/xpad-seed/." "$home/"
        watch=(xpad '*' '*' 20 -- env HOME="$home" xpad) ;;
    esac
    local line
    line=$("$mapwatch" "${watch[0]}" "${watch[1]}" "${watch[2]}" "${watch[3]}" "$settle_ms" "${watch[@]:4}" 2>"$log") || {
        echo "run.sh: $kind failed; its log:" >&2
        cat "$log" >&2
        exit 1
    }
    unset MAPWATCH_CLICK MAPWATCH_MARK MAPWATCH_CLICK_AFTER_MS
    # A seventh column, the span the hand-over target compares: for Memovane clicked at once, from
    # the click (the hand-over) to the last of the bar and its notes; for the floors, from their
    # first window to their last.
    line=$(awk '{s = ($5 >= 0) ? (($1 > $2) ? $1 : $2) - $5 : $2 - $1; printf "%s %.1f", $0, s}' <<<"$line")
    [[ ${2:-} == warm ]] || echo "$kind $line" >>"$results"
}

kinds=(bare memovane xpad memovane-splash memovane-late bare-notes bare-xcb)
[[ -n ${MEMOVANE_BEFORE:-} ]] && kinds+=(before before-late)
echo "run.sh: Xvfb on $DISPLAY with openbox; $runs runs of each of ${#kinds[@]} programs, interleaved, after one warm-up each"
for kind in "${kinds[@]}"; do measure "$kind" warm; done
for _ in $(seq 1 "$runs"); do
    for kind in "${kinds[@]}"; do measure "$kind" timed; done
    printf '.'
done
echo

# --- The table: medians with min-max.
stats() { # KIND COLUMN -> "median min max"
    awk -v k="$1" -v c="$2" '$1 == k {print $c}' "$results" | sort -g | awk '
        {v[NR] = $1}
        END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR]}'
}
median() { stats "$1" "$2" | cut -d' ' -f1; }
cell_ms() { local m lo hi; read -r m lo hi <<<"$(stats "$1" "$2")"; printf '%.1f (%.1f–%.1f)' "$m" "$lo" "$hi"; }
cell_mb() { local m lo hi; read -r m lo hi <<<"$(stats "$1" "$2")"; awk -v m="$m" -v lo="$lo" -v hi="$hi" 'BEGIN {printf "%.1f (%.1f–%.1f)", m / 1024, lo / 1024, hi / 1024}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; } # three places, so a verdict is never rounded into a target
verdict() { awk -v r="$1" -v t="$2" 'BEGIN {print (r <= t) ? "met" : "MISSED"}'; }

bar_ratio=$(ratio "$(median memovane 2)" "$(median bare 2)")
notes_ratio=$(ratio "$(median memovane 3)" "$(median xpad 3)")
peak_ratio=$(ratio "$(median memovane 4)" "$(median xpad 4)")
# The floor targets: the splash against the bare window (both starts of Memovane map it), the
# hand-over to the last note against the bare note windows' first-to-last, peak memory against them.
splash_all() { awk '($1 == "memovane" || $1 == "memovane-splash") {print $6}' "$results" | sort -g | awk '
    {v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR]}'; }
read -r splash_m splash_lo splash_hi <<<"$(splash_all)"
splash_ratio=$(ratio "$splash_m" "$(median bare 2)")
# The hand-over is taken from the click half a second after the splash is mapped: the bar and its
# notes are built in the splash's idle time, which a click the moment it maps leaves none of.
handover_ratio=$(ratio "$(median memovane-late 7)" "$(median bare-notes 7)")
handover_at_once_ratio=$(ratio "$(median memovane 7)" "$(median bare-notes 7)")
floor_peak_ratio=$(ratio "$(median memovane 4)" "$(median bare-notes 4)")

out=$here/results.md
{
    echo "Start-up and memory, $runs runs each, interleaved, $(date -u '+%Y-%m-%d %H:%M UTC')"
    echo
    echo "| program | first window mapped (ms) | all windows mapped (ms) | peak RSS (MB) | steady RSS (MB) |"
    echo "|---|---|---|---|---|"
    echo "| Memovane, bar + 20 notes, splash clicked at once | $(cell_ms memovane 2) | $(cell_ms memovane 3) | $(cell_mb memovane 4) | $(cell_mb memovane 5) |"
    echo "| Memovane, the splash left its 2 s | $(cell_ms memovane-splash 2) | $(cell_ms memovane-splash 3) | $(cell_mb memovane-splash 4) | $(cell_mb memovane-splash 5) |"
    echo "| Memovane, the splash clicked after 0.5 s | $(cell_ms memovane-late 2) | $(cell_ms memovane-late 3) | $(cell_mb memovane-late 4) | $(cell_mb memovane-late 5) |"
    echo "| bare Qt window, 20 buttons | $(cell_ms bare 2) | $(cell_ms bare 3) | $(cell_mb bare 4) | $(cell_mb bare 5) |"
    echo "| xpad $(dpkg-query -W -f='${Version}' xpad 2>/dev/null), 20 pads | $(cell_ms xpad 2) | $(cell_ms xpad 3) | $(cell_mb xpad 4) | $(cell_mb xpad 5) |"
    echo "| floor: 20 bare Qt note windows | $(cell_ms bare-notes 2) | $(cell_ms bare-notes 3) | $(cell_mb bare-notes 4) | $(cell_mb bare-notes 5) |"
    echo "| floor: 20 plain X windows (xcb) | $(cell_ms bare-xcb 2) | $(cell_ms bare-xcb 3) | $(cell_mb bare-xcb 4) | $(cell_mb bare-xcb 5) |"
    [[ -n ${MEMOVANE_BEFORE:-} ]] &&
        echo "| before: $MEMOVANE_BEFORE, splash clicked at once | $(cell_ms before 2) | $(cell_ms before 3) | $(cell_mb before 4) | $(cell_mb before 5) |"
    echo
    echo "Medians with min–max, from the exec. First window: Memovane's bar, xpad's first pad, a floor's first window."
    echo "The targets are taken against Memovane with its splash clicked away as soon as it shows;"
    echo "the splash, Memovane's first window, was mapped at $(cell_ms memovane 6) ms."
    echo
    echo "| target | ratio of medians | |"
    echo "|---|---|---|"
    echo "| bar mapped ≤ 1.5 × bare Qt window | $bar_ratio | $(verdict "$bar_ratio" 1.5) |"
    echo "| 20 notes mapped ≤ 0.4 × xpad's 20 pads | $notes_ratio | $(verdict "$notes_ratio" 0.4) |"
    echo "| peak RSS ≤ 0.8 × xpad's | $peak_ratio | $(verdict "$peak_ratio" 0.8) |"
    echo
    echo "Against the Qt floor: the splash (the starts of Memovane clicked at once and left their 2 s) was mapped at $(printf '%.1f (%.1f–%.1f)' "$splash_m" "$splash_lo" "$splash_hi") ms;"
    echo "from the hand-over (a click 0.5 s after the splash was mapped) to the bar and 20 notes all mapped took $(cell_ms memovane-late 7) ms,"
    echo "the 20 bare Qt note windows $(cell_ms bare-notes 7) ms from their first map to their last;"
    echo "with the click the moment the splash was mapped (no idle time to build in) $(cell_ms memovane 7) ms ($handover_at_once_ratio ×)."
    echo
    echo "| target | ratio of medians | |"
    echo "|---|---|---|"
    echo "| splash mapped ≤ 1.3 × bare Qt window | $splash_ratio | $(verdict "$splash_ratio" 1.3) |"
    echo "| hand-over (click after 0.5 s) to bar + 20 notes mapped ≤ 1.1 × 20 bare Qt note windows' first-to-last | $handover_ratio | $(verdict "$handover_ratio" 1.1) |"
    echo "| peak RSS ≤ 1.05 × 20 bare Qt note windows' | $floor_peak_ratio | $(verdict "$floor_peak_ratio" 1.05) |"
    echo
    if [[ -n ${MEMOVANE_BEFORE:-} ]]; then
        echo "Before, in the same rounds: splash mapped at $(cell_ms before 6) ms ($(ratio "$(median before 6)" "$(median bare 2)") × the bare window),"
        echo "hand-over (click after 0.5 s) to the last note $(cell_ms before-late 7) ms ($(ratio "$(median before-late 7)" "$(median bare-notes 7)") ×),"
        echo "with the click at once $(cell_ms before 7) ms ($(ratio "$(median before 7)" "$(median bare-notes 7)") ×), bar mapped at $(cell_ms before 2) ms,"
        echo "peak RSS $(ratio "$(median before 4)" "$(median bare-notes 4)") × the 20 bare note windows'."
        echo
    fi
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; $(uname -sr); Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null); Xvfb 1280x1024x24 with openbox."
} >"$out"

# --- Save latency, in process.
{
    echo
    echo "Save latency of a 1 KB note (bench_save, 10 repetitions; median, min–max of the repetitions' means)"
    echo
    echo "| benchmark | median (µs) | min–max (µs) |"
    echo "|---|---|---|"
    (cd "$work" && TMPDIR=$work "$bench_save" --benchmark_repetitions=10 --benchmark_format=csv 2>/dev/null) |
        awk -F, '$1 ~ /^"BM_[A-Za-z]+"$/ {gsub(/"/, "", $1); t[$1] = t[$1] " " $3}
                 END {for (k in t) print k t[k]}' | sort |
        while read -r name values; do
            read -r m lo hi <<<"$(tr ' ' '\n' <<<"$values" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[1], v[NR]}')"
            printf '| %s | %.0f | %.0f–%.0f |\n' "$name" "$m" "$lo" "$hi"
        done | tee "$work/save.md"
    click_ms=$(awk -F'|' '$2 ~ /BM_ClickYellow/ {printf "%.3f", $3 / 1000}' "$work/save.md")
    echo
    echo "| target | median (ms) | |"
    echo "|---|---|---|"
    echo "| BM_ClickYellow ≤ 1.0 ms, the flush included | $click_ms | $(verdict "${click_ms:-99}" 1.0) |"
    echo
    echo "Data folder: $(df -T "$work" | awk 'NR == 2 {print $2}') on $(df "$work" | awk 'NR == 2 {print $1}')."
} >>"$out"

cat "$out"
echo
echo "run.sh: written to $out"
