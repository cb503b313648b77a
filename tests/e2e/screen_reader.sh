#!/usr/bin/env bash
# The program as a screen reader reads it: over a session bus and an accessibility bus of this test's
# own, the real program's tree read with pyatspi (screen_reader.py): what each slot holds, a save
# announced, the archive's date and choices.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

python=/usr/bin/python3 # Debian's pyatspi is for the system's interpreter
"$python" -c 'import pyatspi' 2>/dev/null || fail "pyatspi is missing: scripts/install-deps.sh installs python3-pyatspi"
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher ]] || fail "$launcher is missing: scripts/install-deps.sh installs at-spi2-core"

# shellcheck source=../../scripts/xsession.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xsession.sh"
stop_buses() {
    set +e
    # The launcher puts the accessibility bus's address on the root window; later programs on this
    # display must not find a bus that is gone.
    xprop -root -remove AT_SPI_BUS 2>/dev/null
    stop_helpers
}
# The buses go after the program (e2e_cleanup), so that it never loses them while it runs.
trap 'e2e_cleanup; stop_buses' EXIT

# A session bus of our own; the launcher starts the accessibility bus (and its registry) beside it.
# Both in process groups of their own, not waited for with the program.
start_helper "$E2E_TMP/dbus.log" dbus-daemon --session --nofork --print-address=1
dbus_log=$E2E_TMP/dbus.log
wait_until 5 "dbus-daemon did not start" grep -q '^unix:' "$dbus_log"
DBUS_SESSION_BUS_ADDRESS=$(grep -m1 '^unix:' "$dbus_log")
export DBUS_SESSION_BUS_ADDRESS
start_helper "$E2E_TMP/at-spi.log" "$launcher" --launch-immediately
a11y_bus_up() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress 2>/dev/null | grep -q unix
}
wait_until 10 "the accessibility bus did not come up (see $E2E_TMP/at-spi.log)" a11y_bus_up

deleted_on="1/2/26 at 10:00:00"
note() { # NUMBER IMPORTANCE TEXT: a note file at its default place, colour 0, size S
    printf '0\r\n0\r\n%s\r\n%s\r\n%s\r\n%s' "$2" $(($1 * 400)) $(((($1 - 1) % 10 + 1) * 400)) "$3" \
        >"$MEMOVANE_DATA_DIR/Memovane $1.txt"
}
note 2 2 "red and open"
note 4 3 "blue and closed"
printf '%s\r\n0\r\n0\r\n0\r\n400\r\n400\r\nold text\r\n\001\r\n' "$deleted_on" >"$MEMOVANE_DATA_DIR/Memovane Archive.txt"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_memovane
wait_window_name Memovane 15 >/dev/null
DELETED_ON=$deleted_on timeout 90 "$python" "$(dirname "${BASH_SOURCE[0]}")/screen_reader.py" ||
    fail "the screen reader's view is not as it should be (above)"
grep -q 'Read out loud' "$MEMOVANE_DATA_DIR/Memovane 5.txt" || fail "note 5 was not saved through its window"
assert_eq 3 "$(sed -n 3p "$MEMOVANE_DATA_DIR/Memovane 5.txt" | tr -d '\r')" "note 5's importance"
