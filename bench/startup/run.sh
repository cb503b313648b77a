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
#   MEMOVANE_BIN=/path/to/memovane      # time that build instead of build-bench's (a build with a regression)
#   KINDS="bare memovane"               # only these programs (names as in kinds= below)
#   BENCH_DISPLAYS=740-749              # the displays the X session may take (50-200 otherwise)
#   NO_SAVE=1                           # leave out the save latency
#   RESULTS=FILE                        # write the tables there instead of results.md
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-bench
runs=${RUNS:-15}
settle_ms=${SETTLE_MS:-2000}
((runs >= 10)) || { echo "run.sh: RUNS must be at least 10" >&2; exit 1; }

# --- Build.
bash "$here/../build.sh" memovane bench_bare_qt bench_bare_xcb bench_mapwatch bench_save
memovane=${MEMOVANE_BIN:-$build/memovane}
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

# Where the notes (and the bare note windows, placed alike) show their first lines: a start is
# timed to their text on screen as well as to their windows' map.
text_regions=$(note_text_regions)

# measure KIND [warm]: one start, timed by mapwatch from the exec; appends "kind first_ms all_ms
# peak_kb steady_kb clicked_ms text_ms exit_ms exit_peak_kb span_ms text_span_ms" to $results
# (-1 where a figure does not apply).
results=$work/results.txt
measure() {
    local kind=$1 home=$work/home log=$work/$1.log watch=()
    rm -rf "$home" "$work/data"
    mkdir -p "$home"
    unset MAPWATCH_TEXT
    case $kind in
    memovane | memovane-splash | memovane-late | before | before-late)
        # The splash hands over to the bar after 2 s or at the first click: "memovane" clicks it as
        # soon as it is mapped, "memovane-late" half a second after (its idle time spent), and
        # "memovane-splash" leaves it its 2 s.
        cp -a "$mseed" "$work/data"
        if [[ $kind != memovane-splash ]]; then export MAPWATCH_CLICK=memovane; else export MAPWATCH_MARK=memovane; fi
        [[ $kind == *-late ]] && export MAPWATCH_CLICK_AFTER_MS=500
        export MAPWATCH_TEXT=$text_regions
        local program=$memovane
        [[ $kind == before* ]] && program=$MEMOVANE_BEFORE
        watch=(memovane Memovane memovane 20 -- env QT_QPA_PLATFORM=xcb MEMOVANE_DATA_DIR="$work/data" HOME="$home" "$program") ;;
    bare)
        watch=(bench_bare_qt "Bare Qt" "Bare Qt" 1 -- env QT_QPA_PLATFORM=xcb HOME="$home" "$bare") ;;
    bare-notes)
        export MAPWATCH_TEXT=$text_regions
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
    unset MAPWATCH_CLICK MAPWATCH_MARK MAPWATCH_CLICK_AFTER_MS MAPWATCH_TEXT
    # Two more columns, the spans the hand-over target compares: for Memovane, from the click (the
    # hand-over) to the last of the bar and its notes mapped, and to the notes' text on screen;
    # for the floors, from their first window mapped to their last, and to their text on screen.
    line=$(awk '{
        if (NF < 8) $6 = $7 = $8 = -1
        s = ($5 >= 0) ? (($1 > $2) ? $1 : $2) - $5 : $2 - $1
        ts = ($6 < 0) ? -1 : ($5 >= 0) ? $6 - $5 : $6 - $1
        printf "%s %s %s %s %s %s %s %s %.1f %.1f", $1, $2, $3, $4, $5, $6, $7, $8, s, ts}' <<<"$line")
    [[ ${2:-} == warm ]] || echo "$kind $line" >>"$results"
}

kinds=(bare memovane xpad memovane-splash memovane-late bare-notes bare-xcb)
[[ -n ${MEMOVANE_BEFORE:-} ]] && kinds+=(before before-late)
[[ -n ${KINDS:-} ]] && read -r -a kinds <<<"$KINDS"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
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

has() { awk -v k="$1" '$1 == k {n++} END {exit !n}' "$results"; }
# The floor targets: the splash and the bar against the bare windows like the bar (both starts of
# Memovane map the splash); the notes' text on screen against the bare note windows', from the
# exec and from the hand-over; peak memory against those 20 bare windows.
splash_all() { awk '($1 == "memovane" || $1 == "memovane-splash") {print $6}' "$results" | sort -g | awk '
    {v[NR] = $1} END {m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR]}'; }
# row TARGET RATIO LINE: a line of the targets' table, when both sides were measured.
row() { [[ -n $2 ]] && echo "| $1 | $2 | $(verdict "$2" "$3") |"; return 0; }
bar_ratio= notes_text_ratio= handover_ratio= handover_map_ratio= handover_at_once_ratio= floor_peak_ratio= peak_ratio= splash_ratio=
if has memovane && has bare; then
    bar_ratio=$(ratio "$(median memovane 2)" "$(median bare 2)")
    read -r splash_m splash_lo splash_hi <<<"$(splash_all)"
    splash_ratio=$(ratio "$splash_m" "$(median bare 2)")
fi
if has memovane && has bare-notes; then
    notes_text_ratio=$(ratio "$(median memovane 7)" "$(median bare-notes 7)")
    handover_at_once_ratio=$(ratio "$(median memovane 11)" "$(median bare-notes 11)")
    floor_peak_ratio=$(ratio "$(median memovane 4)" "$(median bare-notes 4)")
fi
# The hand-over is taken from the click half a second after the splash is mapped: the bar and its
# notes are built in the splash's idle time, which a click the moment it maps leaves none of.
if has memovane-late && has bare-notes; then
    handover_ratio=$(ratio "$(median memovane-late 11)" "$(median bare-notes 11)")
    handover_map_ratio=$(ratio "$(median memovane-late 10)" "$(median bare-notes 10)")
fi
has memovane && has xpad && peak_ratio=$(ratio "$(median memovane 4)" "$(median xpad 4)")

out=${RESULTS:-$here/results.md}
# line KIND LABEL: the row of the programs' table, when KIND was measured.
line() {
    has "$1" || return 0
    local text=—
    [[ $(median "$1" 7) != -1 ]] && text=$(cell_ms "$1" 7)
    echo "| $2 | $(cell_ms "$1" 2) | $(cell_ms "$1" 3) | $text | $(cell_mb "$1" 4) | $(cell_mb "$1" 5) |"
}
{
    echo "Start-up and memory, $runs runs each, interleaved, $(date -u '+%Y-%m-%d %H:%M UTC'); load average before the run: $load_before"
    [[ -n ${MEMOVANE_BIN:-} ]] && echo "Memovane: $MEMOVANE_BIN"
    echo
    echo "| program | first window mapped (ms) | all windows mapped (ms) | text on screen in all notes (ms) | peak RSS (MB) | steady RSS (MB) |"
    echo "|---|---|---|---|---|---|"
    line memovane "Memovane, bar + 20 notes, splash clicked at once"
    line memovane-splash "Memovane, the splash left its 2 s"
    line memovane-late "Memovane, the splash clicked after 0.5 s"
    line bare "floor: bare Qt window like the bar (its flags, size, font, 21 buttons)"
    line xpad "xpad $(dpkg-query -W -f='${Version}' xpad 2>/dev/null), 20 pads"
    line bare-notes "floor: 20 bare Qt windows like the notes (flags, text box, font)"
    line bare-xcb "floor: 20 plain X windows (xcb)"
    line before "before: ${MEMOVANE_BEFORE:-}, splash clicked at once"
    line before-late "before, the splash clicked after 0.5 s"
    echo
    echo "Medians with min–max, from the exec. First window: Memovane's bar, xpad's first pad, a floor's first window."
    echo "Text on screen: the first line of every note (or bare note window) drawn, read from the screen every 2 ms once all are mapped."
    has memovane && echo "The splash, Memovane's first window, was mapped at $(cell_ms memovane 6) ms when clicked at once."
    if has memovane-late && has bare-notes; then
        echo "From the hand-over (a click 0.5 s after the splash was mapped): bar and 20 notes mapped $(cell_ms memovane-late 10) ms, their text on screen $(cell_ms memovane-late 11) ms;"
        echo "the 20 bare note windows from their first map: all mapped $(cell_ms bare-notes 10) ms, their text on screen $(cell_ms bare-notes 11) ms."
    fi
    has memovane && has bare-notes &&
        echo "With the click the moment the splash was mapped (no idle time to build in), hand-over to text on screen $(cell_ms memovane 11) ms ($handover_at_once_ratio ×)."
    echo
    echo "| target | ratio of medians | |"
    echo "|---|---|---|"
    row "splash mapped ≤ 1.15 × bare Qt window like the bar" "$splash_ratio" 1.15
    row "bar mapped ≤ 1.4 × bare Qt window like the bar" "$bar_ratio" 1.4
    row "20 notes' text on screen ≤ 1.25 × 20 bare Qt note windows'" "$notes_text_ratio" 1.25
    row "hand-over (click after 0.5 s) to 20 notes' text on screen ≤ 1.1 × 20 bare note windows' first map to text" "$handover_ratio" 1.1
    row "hand-over (click after 0.5 s) to bar + 20 notes mapped ≤ 1.1 × 20 bare note windows' first-to-last map" "$handover_map_ratio" 1.1
    row "peak RSS ≤ 1.05 × 20 bare Qt note windows'" "$floor_peak_ratio" 1.05
    row "peak RSS ≤ 0.8 × xpad's 20 pads" "$peak_ratio" 0.8
    echo
    if has before && has bare && has bare-notes; then
        echo "Before, in the same rounds: splash mapped at $(cell_ms before 6) ms ($(ratio "$(median before 6)" "$(median bare 2)") ×),"
        echo "bar mapped $(cell_ms before 2) ms ($(ratio "$(median before 2)" "$(median bare 2)") ×), 20 notes' text on screen $(cell_ms before 7) ms ($(ratio "$(median before 7)" "$(median bare-notes 7)") ×),"
        has before-late && echo "hand-over (click after 0.5 s) to text on screen $(cell_ms before-late 11) ms ($(ratio "$(median before-late 11)" "$(median bare-notes 11)") ×), to the last map $(cell_ms before-late 10) ms ($(ratio "$(median before-late 10)" "$(median bare-notes 10)") ×),"
        echo "peak RSS $(cell_mb before 4) MB ($(ratio "$(median before 4)" "$(median bare-notes 4)") × the 20 bare note windows')."
        echo
    fi
    echo "Machine: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores; $(uname -sr); Qt $(dpkg-query -W -f='${Version}' libqt6core6 2>/dev/null); Xvfb 1280x1024x24 with openbox; load average after the run: $(cut -d' ' -f1-3 /proc/loadavg)."
} >"$out"

# --- Save latency, in process.
[[ -z ${NO_SAVE:-} ]] && {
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
