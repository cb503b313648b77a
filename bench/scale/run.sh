#!/usr/bin/env bash
# The costs that grow with the work, this tree beside an earlier version and beside the floors,
# in one interleaved run: a note of 1 KB, 100 KB, 1 MB and 10 MB (and 1 MB on one line without a
# space), an archive of 10, 1,000, 10,000 and 100,000 records, the folder watch under a flood of
# outside changes, and the start-up with one large note beside xpad with the same pad and a bare
# text box set up as the note's (bench_bare_note). Prints the tables with MET/MISSED for the
# targets and writes them to bench/scale/results.md.
#
#   bash bench/scale/run.sh
#   BEFORE_COMMIT=b7a7b65 BEFORE_BIN=/work/wt/base/build-rel/memovane bash bench/scale/run.sh
#   RUNS=5 (start-ups per program and note), WATCH_SECONDS=10
#   REUSE_BEFORE=bench/scale/results.raw   the earlier version's in-process and watch figures of a
#                                          previous run, not measured again (its start-ups are)
#   PARTS=startup   only the start-ups; every other figure of both versions is kept from results.raw
#   BASE_BIN=/path/to/memovane   one more version in the start-ups, "base" (the tree a change began from)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
before_commit=${BEFORE_COMMIT:-b7a7b65}
runs=${RUNS:-5}
watch_seconds=${WATCH_SECONDS:-10}
jobs=$(nproc)
((jobs > 6)) && jobs=6
work=$(mktemp -d "${TMPDIR:-/tmp}/memovane-scale.XXXXXX")
# Kept beside the script as it grows, so that a run cut short leaves what it measured.
results=$here/results.raw.new
: >"$results"
reuse=${REUSE_BEFORE:-}
parts=${PARTS:-all}
base_bin=${BASE_BIN:-}
if [[ $parts == startup ]]; then
    grep -v ' start-' "$here/results.raw" >>"$results"
elif [[ -n $reuse ]]; then
    grep '^before ' "$reuse" | grep -v ' start-' >>"$results"
fi
trap 'rm -rf "$work"' EXIT

# --- Builds: this tree, and the earlier one with this benchmark's source dropped in.
after_build=$root/build-bench
before_build=$root/build-bench-before
bash "$here/../build.sh" memovane bench_scale watcher_idle bench_mapwatch bench_bare_note
before_src=$root/build-bench-before-src
if [[ ! -f $before_src/.commit || $(cat "$before_src/.commit") != "$before_commit" ]]; then
    rm -rf "$before_src" "$before_build"
    mkdir -p "$before_src"
    git -C "$root" archive "$before_commit" | tar -x -C "$before_src"
    echo "$before_commit" >"$before_src/.commit"
fi
mkdir -p "$before_src/bench/scale"
cp "$here/bench_scale.cpp" "$here/FairBox.h" "$before_src/bench/scale/"
if ! grep -q bench_scale "$before_src/bench/CMakeLists.txt"; then
    sed -n '/^# The costs that grow with the work/,$p' "$root/bench/CMakeLists.txt" >>"$before_src/bench/CMakeLists.txt"
fi
# MEMOVANE_BEFORE: a version whose slots and journal took no data folder (and whose archive walk
# was quadratic).
old_api=ON
grep -q 'NoteSlots(const DataFolder' "$before_src/src/core/notes/NoteSlots.h" && old_api=OFF
if [[ ! -f $before_build/CMakeCache.txt ]]; then
    cmake -S "$before_src" -B "$before_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMEMOVANE_BENCH=ON \
        -DBUILD_TESTING=OFF -DMEMOVANE_BEFORE=$old_api >/dev/null
fi
cmake --build "$before_build" -j "$jobs" --target memovane bench_scale watcher_idle >/dev/null
before_bin=${BEFORE_BIN:-$before_build/memovane}
declare -A bench=([after]=$after_build/bench/bench_scale [before]=$before_build/bench/bench_scale)
declare -A watcher=([after]=$after_build/bench/watcher_idle [before]=$before_build/bench/watcher_idle)
declare -A program=([after]=$after_build/memovane [before]=$before_bin [base]=$base_bin)
mapwatch=$after_build/bench/startup/bench_mapwatch
bare=$after_build/bench/bench_bare_note

# Each measurement appends "version item name value unit" lines.
record() { # version item command...
    local version=$1 item=$2
    [[ $version == before && -n $reuse ]] && return 0
    shift 2
    "$@" 2>/dev/null | awk -v v="$version" -v i="$item" 'NF == 3 { print v, i, $1, $2, $3 }' >>"$results" ||
        echo "run.sh: $version $item: $* failed (status $?)" >&2
}

if [[ $parts != startup ]]; then
# --- In process (offscreen): the note sizes, then the archive sizes, each version in turn.
sizes=(1024 102400 1048576 10485760)
for size in "${sizes[@]}"; do
    for version in before after; do
        record "$version" "$size" "${bench[$version]}" keystroke "$size"
        record "$version" "$size" "${bench[$version]}" open "$size"
        record "$version" "$size" "${bench[$version]}" save "$size"
        [[ $size == 10485760 ]] && awk -v v="$version" '$1 == v && $2 == 10485760 && $3 == "save_click" { c = $4 } $1 == v && $2 == 10485760 && $3 == "save_floor" { f = $4 } END { if (f > 0) printf "%s 10485760 save_run_ratio %.3f x\n", v, c / f }' "$results" >>"$results"
    done
done
# The save click at 10 MB four more times (five in all), each run's median against its own floor;
# and the long note's fill, from the window's show to the whole text in.
for _ in 1 2 3 4; do
    for version in before after; do
        "${bench[$version]}" save 10485760 2>/dev/null | awk -v v="$version" '{ r[$1] = $2 } END { if (r["save_floor"] > 0) printf "%s 10485760 save_run_ratio %.3f x\n", v, r["save_click"] / r["save_floor"] }' >>"$results"
    done
done
for version in before after; do
    for _ in 1 2 3; do
        record "$version" 10485760 "${bench[$version]}" fill 10485760
        record "$version" 1048576 "${bench[$version]}" fill 1048576
    done
done
for version in before after; do
    # The earlier version lays a line without a space out for minutes: it is opened once, and its
    # keystrokes are not timed.
    reps=5
    [[ $version == before ]] && reps=1
    [[ $version == after ]] && record "$version" 1048576-nospace timeout 300 "${bench[$version]}" keystroke 1048576 nospace
    record "$version" 1048576-nospace timeout 400 "${bench[$version]}" open 1048576 nospace "$reps"
    record "$version" 1048576-line timeout 300 "${bench[$version]}" open 1048576 line
    record "$version" 10485760 "${bench[$version]}" journal 10485760 5
    record "$version" 10485760 "${bench[$version]}" journal 10485760 5 with-fill
done
for records in 10 1000 10000 100000; do
    for version in before after; do
        limit=100000000
        # The earlier version's walk is quadratic: its step at the oldest is timed alone.
        [[ $version == before && $old_api == ON ]] && ((records > 10000)) && limit=10
        record "$version" "$records" "${bench[$version]}" archive "$records" "$limit"
    done
done

# --- The folder watch: 1000 outside changes to the 20 notes over WATCH_SECONDS, the watcher's CPU.
watch_flood() { # version note_bytes
    local version=$1 bytes=$2 dir=$work/watch pid hz before after
    [[ $version == before && -n $reuse ]] && return 0
    rm -rf "$dir"
    mkdir -p "$dir/data"
    local body
    body=$(head -c "$bytes" /dev/zero | tr '\0' 'w')
    for n in $(seq 1 20); do printf '0\r\n0\r\n0\r\n1200\r\n1200\r\n%s' "$body" >"$dir/data/Memovane $n.txt"; done
    QT_QPA_PLATFORM=offscreen "${watcher[$version]}" "$dir/data" >"$dir/out" 2>&1 &
    pid=$!
    for _ in {1..100}; do grep -q watching "$dir/out" && break; sleep 0.05; done
    hz=$(getconf CLK_TCK)
    before=$(awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$pid/stat")
    python3 - "$dir/data" "$watch_seconds" "$bytes" <<'PY'
import os, sys, time
folder, seconds, size = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
start = time.monotonic()
for i in range(1000):
    n = i % 20 + 1
    body = (b'%06d' % i) + b'v' * max(size - 6, 0)
    tmp = os.path.join(folder, '.syncthing.Memovane %d.txt.tmp' % n)
    with open(tmp, 'wb') as f:
        f.write(b'0\r\n0\r\n0\r\n1200\r\n1200\r\n' + body)
    os.rename(tmp, os.path.join(folder, 'Memovane %d.txt' % n))
    delay = start + seconds * (i + 1) / 1000 - time.monotonic()
    if delay > 0:
        time.sleep(delay)
PY
    sleep 2
    after=$(awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$pid/stat")
    kill -TERM "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v v="$version" -v b="$bytes" -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%s watch-%d watch_cpu %.3f s\n", v, b, t / hz }' >>"$results"
}
for bytes in 100 524288; do
    for version in before after; do watch_flood "$version" "$bytes"; done
done
fi

# --- Start-up on Xvfb: one note that opens by itself, of 1 KB, 10 MB, 1 MB with and without
# spaces; xpad with the same 10 MB pad, and a bare QPlainTextEdit given the same text (the floor
# for any program whose text box is Qt's). The splash is clicked the moment it is mapped.
# shellcheck source=../startup/common.sh
source "$root/bench/startup/common.sh"
# BENCH_DISPLAYS=FIRST-LAST keeps it within the caller's own displays.
start_bench_session scale 60 200
seed_big() ( # folder bytes [line|nospace]
    set +o pipefail # the generators end on a broken pipe when head has its bytes
    mkdir -p "$1"
    { printf '0\r\n0\r\n1\r\n150\r\n150\r\n'
      if [[ ${3:-} == nospace ]]; then head -c "$2" /dev/zero | tr '\0' 'x'
      elif [[ ${3:-} == line ]]; then yes 'wwwwww' | tr '\n' ' ' | head -c "$2"
      else yes 'aaaaaa bbbbbb cccccc dddddd eeeeee ffffff gggggg hhhhhh iiiiii' | head -c "$2" | sed 's/$/\r/'; fi
    } >"$1/Memovane 1.txt"
)
declare -A seed
notes=(1024 10485760 1048576 1048576-line 1048576-nospace)
for note in "${notes[@]}"; do
    seed[$note]=$work/seed-$note
    seed_big "${seed[$note]}" "${note%-*}" "$([[ $note == *-* ]] && echo "${note#*-}")"
done
xseed=$work/xpad-seed/.config/xpad
mkdir -p "$xseed"
tail -n +6 "${seed[10485760]}/Memovane 1.txt" | tr -d '\r' >"$xseed/content-B00000"
printf 'width 209\nheight 156\nx 10\ny 10\nfollow_font 1\nfollow_color 1\nsticky 0\nhidden 0\ncontent content-B00000\n' >"$xseed/info-B00000"
printf 'decorations 0\ntoolbar 1\nautostart_wait_systray 0\nautostart_delay 0\n' >"$xseed/default-style"
# Where each program shows the first lines of its text: inside the note's (or pad's) text box, at
# 10, 10 on the screen.
export MAPWATCH_TEXT=16,40,170,100
file_state() { stat -c '%i %s' "$1" 2>/dev/null && cksum <"$1"; }
start_once() { # version note
    local version=$1 note=$2 home=$work/home line before_file=
    rm -rf "$home" "$work/data"
    mkdir -p "$home"
    if [[ $version == xpad ]]; then
        cp -a "$work/xpad-seed/." "$home/"
        line=$("$mapwatch" xpad '*' '*' 1 1500 -- env HOME="$home" xpad 2>/dev/null) || return 0
    elif [[ $version == bare ]]; then
        line=$("$mapwatch" bench_bare_note '*' '*' 1 1500 -- env QT_QPA_PLATFORM=xcb HOME="$home" "$bare" \
            "$xseed/content-B00000" 2>/dev/null) || return 0
    else
        cp -a "${seed[$note]}" "$work/data"
        before_file=$(file_state "$work/data/Memovane 1.txt")
        line=$(MAPWATCH_CLICK=memovane timeout 300 "$mapwatch" memovane Memovane memovane 1 1500 -- env QT_QPA_PLATFORM=xcb \
            MEMOVANE_DATA_DIR="$work/data" HOME="$home" "${program[$version]}" 2>/dev/null) || return 0
    fi
    awk -v v="$version" -v n="$note" '{ printf "%s start-%s bar %s ms\n%s start-%s all %s ms\n%s start-%s peak %.1f MB\n", v, n, $1, v, n, ($2 > $1 ? $2 : $1), v, n, $3 / 1024
        if ($6 >= 0) printf "%s start-%s onscreen %s ms\n", v, n, $6
        if ($7 >= 0) printf "%s start-%s exit %s ms\n%s start-%s exit_peak %.1f MB\n", v, n, $7, v, n, $8 / 1024 }' <<<"$line" >>"$results"
    # The open note was left as it is: its file keeps its inode and bytes through the exit.
    if [[ -n $before_file ]]; then
        local same=0
        [[ $(file_state "$work/data/Memovane 1.txt") == "$before_file" ]] && same=1
        echo "$version start-$note file_kept $same x" >>"$results"
    fi
}
versions=(before after)
[[ -n $base_bin ]] && versions=(before base after)
for _ in $(seq 1 "$runs"); do
    for note in "${notes[@]}"; do
        for version in "${versions[@]}"; do
            # The earlier version needs minutes for a long line without a space: one start of it.
            [[ $version == before && $note == *-nospace && -n ${before_nospace_done:-} ]] && continue
            start_once "$version" "$note"
            [[ $version == before && $note == *-nospace ]] && before_nospace_done=1
        done
    done
    command -v xpad >/dev/null && start_once xpad 10485760
    start_once bare 10485760
done

# --- Tables.
mv "$results" "$here/results.raw"
python3 "$here/report.py" "$here/results.raw" | tee "$here/results.md"
