# shellcheck shell=bash
# Two real Syncthing instances on 127.0.0.1 sharing one folder, as two machines would.
# Source it, call sync_start ROOT, and end them with sync_stop (sync_trap_exit sets that up).
# Nothing listens or connects anywhere but on loopback: discovery, relays, NAT, STUN, usage
# reports, crash reports and upgrades are all off, and each instance knows its peer's address.
#   SYNC_DIR_A, SYNC_DIR_B   the two copies of the shared folder
#   SYNC_PORTS               the four ports in use (listen A, listen B, gui A, gui B)

SYNC_FOLDER_ID=memovane
SYNC_CONNECT_TIMEOUT=${SYNC_CONNECT_TIMEOUT:-60}
SYNC_PIDS=()
SYNC_PORTS=()

_sync_fail() {
    if declare -F fail >/dev/null; then
        fail "$@"
    fi
    echo "FAIL: $*" >&2
    exit 1
}

_sync_now_ms() {
    local t=${EPOCHREALTIME/[.,]/}
    echo $((t / 1000))
}

# A TCP port that nothing listens on and that this run has not taken yet. Another program may
# still take it before Syncthing binds it; then the connection wait fails and says so.
_sync_free_port() {
    local port taken
    for _ in {1..200}; do
        port=$((20000 + RANDOM % 40000))
        [[ " ${SYNC_PORTS[*]} " == *" $port "* ]] && continue
        taken=$(ss -Hltn "sport = :$port" 2>/dev/null) || _sync_fail "ss cannot list the listening sockets"
        [[ -z $taken ]] && { echo "$port"; return 0; }
    done
    _sync_fail "no free TCP port found"
}

# The instance's own device ID, from the config that `syncthing generate` wrote.
_sync_device_id() {
    python3 - "$1/config.xml" <<'EOF'
import sys, xml.etree.ElementTree as ET
print(ET.parse(sys.argv[1]).getroot().find('device').get('id'))
EOF
}

# _sync_configure HOME LISTEN_PORT GUI_PORT APIKEY FOLDER PEER_ID PEER_PORT
_sync_configure() {
    python3 - "$@" <<'EOF'
import copy, sys, xml.etree.ElementTree as ET
home, listen, gui_port, apikey, folder_path, peer_id, peer_port = sys.argv[1:]
path = home + '/config.xml'
tree = ET.parse(path)
root = tree.getroot()
own_id = root.find('device').get('id')

def put(parent, tag, text):
    el = parent.find(tag)
    if el is None:
        el = ET.SubElement(parent, tag)
    el.text = text

opts = root.find('options')
for tag in ('listenAddress', 'globalAnnounceServer', 'stunServer'):
    for el in opts.findall(tag):
        opts.remove(el)
ET.SubElement(opts, 'listenAddress').text = 'tcp://127.0.0.1:' + listen
for tag in ('globalAnnounceEnabled', 'localAnnounceEnabled', 'relaysEnabled', 'natEnabled',
            'crashReportingEnabled', 'startBrowser', 'announceLANAddresses', 'restartOnWakeup'):
    put(opts, tag, 'false')
put(opts, 'urAccepted', '-1')
put(opts, 'autoUpgradeIntervalH', '0')
put(opts, 'reconnectionIntervalS', '1')

gui = root.find('gui')
gui.set('tls', 'false')
put(gui, 'address', '127.0.0.1:' + gui_port)
put(gui, 'apikey', apikey)

defaults = root.find('defaults')
peer = copy.deepcopy(defaults.find('device'))
peer.set('id', peer_id)
peer.set('name', 'peer')
for el in peer.findall('address'):
    peer.remove(el)
addr = ET.Element('address')
addr.text = 'tcp://127.0.0.1:' + peer_port
peer.insert(0, addr)
root.insert(1, peer)

folder = copy.deepcopy(defaults.find('folder'))
folder.set('id', 'memovane')
folder.set('label', 'Memovane')
folder.set('path', folder_path)
folder.set('fsWatcherEnabled', 'true')
folder.set('fsWatcherDelayS', '1')
for el in folder.findall('device'):
    folder.remove(el)
for i, dev in enumerate((own_id, peer_id)):
    d = ET.Element('device', {'id': dev, 'introducedBy': ''})
    ET.SubElement(d, 'encryptionPassword')
    folder.insert(1 + i, d)
root.insert(0, folder)
tree.write(path)
EOF
}

# _sync_rest INDEX PATH: GET from instance INDEX (0 = A, 1 = B) on loopback; prints the JSON.
_sync_rest() {
    python3 - "${SYNC_PORTS[$((2 + $1))]}" "${SYNC_APIKEYS[$1]}" "$2" <<'EOF'
import sys, urllib.request
port, key, path = sys.argv[1:]
req = urllib.request.Request('http://127.0.0.1:%s%s' % (port, path), headers={'X-API-Key': key})
with urllib.request.urlopen(req, timeout=2) as r:
    sys.stdout.write(r.read().decode())
EOF
}

# True when instance INDEX has a live connection to its peer.
_sync_connected() {
    local peer=${SYNC_IDS[$((1 - $1))]}
    _sync_rest "$1" /rest/system/connections 2>/dev/null | python3 -c '
import json, sys
c = json.load(sys.stdin)["connections"].get(sys.argv[1], {})
sys.exit(0 if c.get("connected") else 1)' "$peer" 2>/dev/null
}

# True when instance INDEX has scanned the folder and waits for changes.
_sync_idle() {
    _sync_rest "$1" "/rest/db/status?folder=$SYNC_FOLDER_ID" 2>/dev/null | python3 -c '
import json, sys
sys.exit(0 if json.load(sys.stdin).get("state") == "idle" else 1)' 2>/dev/null
}

_sync_alive() {
    local stat
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ -n $stat && ${stat:0:1} != Z && ${stat:0:1} != X ]]
}

# _sync_wait TIMEOUT_S MESSAGE COMMAND...: polls every 0.2 s; fails when an instance ended.
_sync_wait() {
    local timeout=$1 message=$2 pid
    shift 2
    local deadline=$(($(_sync_now_ms) + timeout * 1000))
    until "$@"; do
        for pid in "${SYNC_PIDS[@]}"; do
            _sync_alive "$pid" || _sync_fail "syncthing $pid ended; its log: $SYNC_ROOT/st-*.log
$(tail -n 20 "$SYNC_ROOT"/st-*.log 2>/dev/null)"
        done
        (($(_sync_now_ms) < deadline)) || _sync_fail "$message (waited $timeout s); logs in $SYNC_ROOT/st-*.log"
        sleep 0.2
    done
}

# What must not travel: the program's temporaries (".Memovane N.txt.saving") and any hidden
# per-machine file it keeps beside the notes.
_sync_write_stignore() {
    printf '%s\n' '// Kept on this machine only' '(?i).memovane*' >"$1/.stignore"
}

# sync_start ROOT: two homes and two folders under ROOT, both instances started and connected,
# the folder scanned on both sides.
sync_start() {
    SYNC_ROOT=$1
    command -v syncthing >/dev/null || _sync_fail "syncthing is not installed (scripts/install-deps.sh installs it)"
    # shellcheck disable=SC2034  # read by the scripts that source this file
    SYNC_DIR_A=$SYNC_ROOT/a
    # shellcheck disable=SC2034
    SYNC_DIR_B=$SYNC_ROOT/b
    SYNC_IDS=()
    SYNC_APIKEYS=()
    local i side home
    for side in a b; do
        home=$SYNC_ROOT/st-$side
        mkdir -p "$SYNC_ROOT/$side/.stfolder"
        _sync_write_stignore "$SYNC_ROOT/$side"
        syncthing generate --home="$home" --no-default-folder --skip-port-probing >"$SYNC_ROOT/st-$side.generate.log" 2>&1 ||
            _sync_fail "syncthing generate failed: $(cat "$SYNC_ROOT/st-$side.generate.log")"
        SYNC_IDS+=("$(_sync_device_id "$home")")
        SYNC_APIKEYS+=("$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')")
    done
    for _ in 1 2 3 4; do SYNC_PORTS+=("$(_sync_free_port)"); done
    for i in 0 1; do
        side=$([[ $i == 0 ]] && echo a || echo b)
        _sync_configure "$SYNC_ROOT/st-$side" "${SYNC_PORTS[$i]}" "${SYNC_PORTS[$((2 + i))]}" "${SYNC_APIKEYS[$i]}" \
            "$SYNC_ROOT/$side" "${SYNC_IDS[$((1 - i))]}" "${SYNC_PORTS[$((1 - i))]}"
    done
    for side in a b; do
        STNOUPGRADE=1 STNORESTART=1 syncthing serve --home="$SYNC_ROOT/st-$side" --no-browser --no-restart --no-upgrade \
            >"$SYNC_ROOT/st-$side.log" 2>&1 </dev/null &
        SYNC_PIDS+=($!)
    done
    local start
    start=$(_sync_now_ms)
    _sync_wait "$SYNC_CONNECT_TIMEOUT" "the two syncthing instances did not connect" \
        eval '_sync_connected 0 && _sync_connected 1'
    _sync_wait 30 "the shared folder did not become idle" eval '_sync_idle 0 && _sync_idle 1'
    # shellcheck disable=SC2034
    SYNC_CONNECT_MS=$(($(_sync_now_ms) - start))
}

# Ends the instances this file started, TERM, then KILL after 5 s; then the helpers of
# scripts/xsession.sh beside them (a second X server).
sync_stop() {
    local pid
    for pid in "${SYNC_PIDS[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "${SYNC_PIDS[@]}"; do
        for _ in {1..50}; do
            _sync_alive "$pid" || break
            sleep 0.1
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    SYNC_PIDS=()
    if declare -F stop_helpers >/dev/null; then stop_helpers; fi
}

# sync_trap_exit [COMMAND]: on exit, stops the instances, then runs COMMAND with the exit status
# the script had (lib.sh's e2e_cleanup reads it).
sync_trap_exit() {
    # shellcheck disable=SC2064  # the command is fixed now
    trap "_sync_on_exit ${1:-}" EXIT
}

_sync_on_exit() {
    local status=$?
    set +e
    sync_stop
    if (($# > 0)); then
        (exit "$status")
        "$@"
    fi
    exit "$status"
}

# sync_wait_file TIMEOUT_S FILE [BYTES_FILE]: waits until FILE exists (and holds the bytes of
# BYTES_FILE when given); prints the milliseconds it took.
sync_wait_file() {
    local timeout=$1 file=$2 want=${3:-} start
    start=$(_sync_now_ms)
    local deadline=$((start + timeout * 1000))
    until [[ -f $file ]] && { [[ -z $want ]] || cmp -s "$want" "$file"; }; do
        (($(_sync_now_ms) < deadline)) || _sync_fail "$file did not arrive (waited $timeout s)"
        sleep 0.02
    done
    echo $(($(_sync_now_ms) - start))
}
