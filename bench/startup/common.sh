# shellcheck shell=bash
# Sourced by run.sh, profile.sh and memory.sh: the X session of scripts/xsession.sh, cleared of
# what the caller's desktop would lend a timed start, and the notes every start is timed with.
#   start_bench_session NAME FIRST LAST   # NAME for messages and the work folder; displays FIRST..LAST
#                                         # (BENCH_DISPLAYS=FIRST-LAST instead, when set)
#   seed_notes FOLDER                     # Memovane's 20 notes of note_lines into FOLDER

# shellcheck source=../../scripts/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"

start_bench_session() {
    command -v xwininfo >/dev/null || { echo "$1: needs xwininfo (scripts/install-deps.sh)" >&2; exit 1; }
    # BENCH_DISPLAYS=FIRST-LAST keeps the session within displays of the caller's own.
    if [[ -n ${BENCH_DISPLAYS:-} ]]; then
        set -- "$1" "${BENCH_DISPLAYS%-*}" "${BENCH_DISPLAYS#*-}" "${@:4}"
    fi
    start_x_session "$@"
    export NO_AT_BRIDGE=1
    unset XDG_CONFIG_HOME XDG_DATA_HOME MEMOVANE_DATA_DIR QT_QPA_PLATFORM QT_SCALE_FACTOR
}

# The 20 notes: in the eight colours, of yellow and red importance (so they open at start), in size
# S (209 x 156 pixels), on a grid of 5 x 4 from 10, 10 in steps of 220 and 167, each of these lines.
note_lines=("Shopping: milk, bread, eggs" "Call the plumber about the kitchen tap" "Book the dentist for Thursday")
seed_notes() {
    local folder=$1 i x y
    mkdir -p "$folder"
    for i in $(seq 0 19); do
        x=$((10 + (i % 5) * 220)) y=$((10 + (i / 5) * 167))
        { printf '%d\r\n0\r\n%d\r\n%d\r\n%d\r\n' $((i % 8)) $((1 + i % 2)) $((x * 15)) $((y * 15))
          printf '%s\r\n' "${note_lines[@]}"; } >"$folder/Memovane $((i + 1)).txt"
    done
}

# The part of the screen where each of the 20 notes (and the 20 bare note windows, placed alike)
# shows its first line of text, for mapwatch's MAPWATCH_TEXT: the text box stands at 3, 27 in the
# window; 202 x 18 pixels hold its first line.
note_text_regions() {
    local i regions=()
    for i in $(seq 0 19); do
        regions+=("$((10 + (i % 5) * 220 + 3)),$((10 + (i / 5) * 167 + 27)),202,18")
    done
    local IFS=';'
    echo "${regions[*]}"
}
