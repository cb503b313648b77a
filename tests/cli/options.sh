#!/usr/bin/env bash
# The real program answers --help and --version on its standard output and ends with status 0,
# with no display and before it looks for another copy or a data folder; any other argument
# still starts the program (which, with no display, cannot get far).
set -euo pipefail
bin=${MEMOVANE_BIN:?MEMOVANE_BIN is not set}
fail() { echo "FAIL: $*" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/memovane-cli.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# A copy in a writable folder would keep its files beside itself: any file there is a fault.
cp "$bin" "$tmp/memovane"
mkdir -m 700 "$tmp/home" "$tmp/runtime"

run() { # ARGS...: status in $status, output in $tmp/out and $tmp/err
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u MEMOVANE_DATA_DIR -u XDG_DATA_HOME \
        HOME="$tmp/home" XDG_RUNTIME_DIR="$tmp/runtime" DBUS_SESSION_BUS_ADDRESS=disabled: \
        timeout 20 "$tmp/memovane" "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
}
nothing_written() {
    local left
    left=$(cd "$tmp" && find . -mindepth 1 -not -path ./memovane -not -path ./out -not -path ./err \
        -not -path ./home -not -path ./runtime)
    [[ -z $left ]] || fail "$1 left files behind: $left"
}

run --version
((status == 0)) || fail "--version ended with status $status: $(cat "$tmp/err")"
[[ $(cat "$tmp/out") == "memovane 1.0.6" ]] || fail "--version printed '$(cat "$tmp/out")'"
[[ $(wc -l <"$tmp/out") == 1 ]] || fail "--version printed more than one line"
[[ ! -s $tmp/err ]] || fail "--version wrote errors: $(cat "$tmp/err")"
nothing_written --version

run --help
((status == 0)) || fail "--help ended with status $status: $(cat "$tmp/err")"
[[ ! -s $tmp/err ]] || fail "--help wrote errors: $(cat "$tmp/err")"
for part in "Usage: memovane" "auto-hide" "1 to 20" "MEMOVANE_DATA_DIR" '$XDG_DATA_HOME/memovane' "--version"; do
    grep -qF -- "$part" "$tmp/out" || fail "--help does not mention '$part': $(cat "$tmp/out")"
done
nothing_written --help

run 5 --help
((status == 0)) || fail "'5 --help' ended with status $status"
grep -q "^Usage: memovane" "$tmp/out" || fail "'5 --help' printed no usage"

# An autostart entry's argument starts the program as before: here it reaches for a display.
run 5
((status != 0)) || fail "'memovane 5' with no display ended with status 0"
! grep -q "Usage" "$tmp/out" || fail "'memovane 5' printed the usage"
grep -qi "display" "$tmp/err" || fail "'memovane 5' did not try to open a display: $(cat "$tmp/err")"
echo "cli options: ok"
