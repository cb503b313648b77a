#!/usr/bin/env bash
# Cross-builds the Windows program and its test programs (the core's and the desktop layer's Win32
# side; scripts/build-windows.sh) and runs those tests under Wine, in a Wine prefix of its own; with an X display (DISPLAY), the Windows
# end-to-end tests (tests/windows/) run after them. Ends with one line that says how it went, and
# fails when any test did.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/build-windows.sh
root=$PWD
qt=$(bash scripts/windows-qt.sh)

work=$(mktemp -d "${TMPDIR:-/tmp}/memovane-wine.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    set +e
    # Only the Wine processes of this prefix: the ones this script started.
    timeout 20 wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start=$SECONDS
# Made once for the run (about 10 s); a prefix that does not come up in time fails the run.
if ! timeout 120 wine wineboot -i >"$work/wineboot.log" 2>&1; then
    echo "test-windows: the Wine prefix could not be made; its log:" >&2
    cat "$work/wineboot.log" >&2
    exit 1
fi
timeout 60 wineserver -w || true
echo "test-windows: Wine prefix ready in $((SECONDS - start)) s"

# The test programs find Qt's and the compiler's libraries where they were built.
WINEPATH="$(winepath -w "$qt/bin");$(winepath -w /usr/lib/gcc/x86_64-w64-mingw32/12-posix);$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH

passed=0
failed=()
for exe in "$root"/build-windows/x64/tests/{unit,windows}/tst_*.exe; do
    name=$(basename "$exe" .exe)
    report=$work/$name.txt
    rc=0
    # Qt Test's report does not reach the terminal through Wine: it goes to a file.
    (cd "$work" && timeout 120 wine "$exe" -o "$report,txt" >"$work/$name.out" 2>&1) || rc=$?
    totals=$(grep -h '^Totals:' "$report" 2>/dev/null || true)
    if ((rc == 0)) && [[ -n $totals ]]; then
        echo "test-windows: PASS $name: $totals"
        passed=$((passed + 1))
    else
        echo "test-windows: FAIL $name (exit status $rc)"
        grep -hE '^(FAIL!|XPASS|   Loc:|   Actual|   Expected|QFATAL|Totals:)' "$report" 2>/dev/null || cat "$work/$name.out"
        failed+=("$name")
    fi
done
total=$((passed + ${#failed[@]}))
((total > 0)) || { echo "test-windows: no test programs were built" >&2; exit 1; }

e2e=skipped
if [[ -n ${DISPLAY:-} && -f tests/windows/e2e.sh ]]; then
    if bash tests/windows/e2e.sh "$work"; then
        e2e=passed
    else
        e2e=failed
        failed+=(e2e)
    fi
fi

if ((${#failed[@]} == 0)); then
    echo "test-windows: all $total Windows test programs passed under Wine, end-to-end $e2e ($((SECONDS - start)) s)"
else
    echo "test-windows: FAILED under Wine: ${failed[*]} ($passed of $total test programs passed, end-to-end $e2e)"
    exit 1
fi
