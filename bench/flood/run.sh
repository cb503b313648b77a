#!/usr/bin/env bash
# A flood of bring-forward requests: another program asks the running copy to show its bar as fast
# as it is answered, for SECONDS (default 10). Prints the CPU that Memovane and the window manager
# (openbox) used meanwhile, as a share of one core, how many requests were answered, and how long
# a click on a note's number then takes to open that note (until its window is mapped; CLICKS
# clicks, opening and closing note 1, the first right after the flood).
#
#   bash bench/flood/run.sh                  # builds Release into build-bench/
#   SECONDS_OF_FLOOD=10 CLICKS=5 bash bench/flood/run.sh
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build-bench
flood_s=${SECONDS_OF_FLOOD:-10}
clicks=${CLICKS:-5}

bash "$here/../build.sh" memovane bench_clickwatch
memovane=${MEMOVANE_BIN:-$build/memovane}
clickwatch=$build/bench/bench_clickwatch

# shellcheck source=../startup/common.sh
source "$here/../startup/common.sh"
start_bench_session flood 400 499

data=$work/data
mkdir -p "$data"
printf '0\r\n0\r\n0\r\n3000\r\n3000\r\nthe note that is clicked' >"$data/Memovane 1.txt"
MEMOVANE_DATA_DIR=$data QT_QPA_PLATFORM=xcb setsid "$memovane" >"$work/memovane.log" 2>&1 </dev/null &
pid=$!
own_group "$pid"

bar=
for _ in {1..200}; do
    bar=$(xwininfo -root -tree 2>/dev/null | awk '/"Memovane": \("/ {print $1}' | head -1) || true
    [[ -n $bar ]] && xwininfo -id "$bar" | grep -c IsViewable >/dev/null && break
    bar=
    sleep 0.05
done
[[ -n $bar ]] || { echo "flood: the bar did not appear" >&2; cat "$work/memovane.log" >&2; xwininfo -root -tree | grep -i memovane >&2; exit 1; }
socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'memovane-*' | head -1)
[[ -S $socket ]] || { echo "flood: no socket in $XDG_RUNTIME_DIR" >&2; exit 1; }
openbox_pid=${pgroups[1]}
sleep 1

ticks() { awk '{sub(/.*\) /, ""); print $12 + $13}' "/proc/$1/stat"; }
hz=$(getconf CLK_TCK)

# The button of note 1: the bar's client area, its border and the first button's middle.
read -r bx by < <(xwininfo -id "$bar" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
note_x=$((bx + 8 + 12)) note_y=$((by + 16 + 12))

m0=$(ticks "$pid") o0=$(ticks "$openbox_pid")
answered=$(python3 - "$socket" "$flood_s" <<'PY'
import socket, sys, time
path, seconds = sys.argv[1], float(sys.argv[2])
end = time.monotonic() + seconds
answered = 0
while time.monotonic() < end:
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.settimeout(1)
        s.connect(path)
        s.sendall(b"show\n")
        if s.recv(16):
            answered += 1
    except OSError:
        pass
    finally:
        s.close()
print(answered)
PY
)
m1=$(ticks "$pid") o1=$(ticks "$openbox_pid")

latencies=()
for i in $(seq 1 "$clicks"); do
    latencies+=("$("$clickwatch" "$note_x" "$note_y" 5000)")
    sleep 0.5
    xdotool mousemove "$note_x" "$note_y" click 1 # closes the note again
    sleep 0.5
done

awk -v m=$((m1 - m0)) -v o=$((o1 - o0)) -v hz="$hz" -v s="$flood_s" -v n="$answered" 'BEGIN {
    printf "flood of %d s: %d requests answered (%.0f a second)\n", s, n, n / s
    printf "memovane: %.2f s CPU = %.1f %% of one core\n", m / hz, 100 * m / hz / s
    printf "openbox:  %.2f s CPU = %.1f %% of one core\n", o / hz, 100 * o / hz / s }'
echo "note click to its window mapped, ms (first right after the flood): ${latencies[*]}"
