#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, widget and fault suites once more
# in a build with AddressSanitizer and UndefinedBehaviorSanitizer, then everything (unit, widget,
# fault and end-to-end) with an Xvfb server, openbox and a trayer tray of its own.
# Prints nothing after the last ctest and exits with its status.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
bash scripts/test-sanitize.sh
bash scripts/build.sh

jobs=$(nproc)
((jobs > 8)) && jobs=8

# shellcheck source=xsession.sh
source scripts/xsession.sh
start_x_session test 90 300 tray
echo "test.sh: Xvfb on $DISPLAY with openbox and trayer"

# In a process group of its own, so that a signal to this script ends ctest and every test it
# started at once.
rc=0
setsid ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs" &
ctest_pid=$!
pgroups+=("$ctest_pid")
wait "$ctest_pid" || rc=$?
exit "$rc"
