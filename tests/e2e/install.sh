#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the desktop entry, the AppStream metadata, the icons
# and the manual page are in place and valid, and the .deb holds them and passes lintian; the
# installed program keeps its files in the XDG data folder of whoever runs it and writes nothing
# into the prefix, moves the files an earlier start left beside it there once, and refuses a data
# folder it may not make; a copy in a folder it can write to keeps its files beside itself.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_setup

# The build folder of the program under test: the nearest folder above it with a CMake cache.
build=$(dirname "$MEMOVANE_BIN")
until [[ -f $build/CMakeCache.txt ]]; do
    [[ $build != / ]] || fail "no CMakeCache.txt above $MEMOVANE_BIN"
    build=$(dirname "$build")
done

prefix=$E2E_TMP/prefix
cmake --install "$build" --prefix "$prefix" >"$E2E_TMP/install.log" 2>&1 || {
    cat "$E2E_TMP/install.log" >&2
    fail "cmake --install into $prefix failed"
}

# --- What the desktop finds.
id=org.memovane.memovane
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[[ -x $prefix/bin/memovane ]] || fail "no program in $prefix/bin"
[[ -f $desktop ]] || fail "no desktop entry at $desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
# KEY (a sed pattern) in the main group, before the actions.
entry() { sed -n "/^\[Desktop Entry\]/,/^\[Desktop Action / s/^$1=//p" "$desktop"; }
assert_eq Memovane "$(entry Name)" "desktop entry Name"
# Each language's texts come from the program's translations.
ts_text() { # LANG SOURCE: its translation in the DesktopEntry context
    awk -v src="<source>$2</source>" '/<name>DesktopEntry<\/name>/ {on = 1} on && index($0, src) {found = 1}
        found && /<translation>/ {sub(/.*<translation>/, ""); sub(/<\/translation>.*/, ""); print; exit}' \
        "$(dirname "${BASH_SOURCE[0]}")/../../translations/memovane_$1.ts"
}
for lang in de fr; do
    for key in Name GenericName Comment; do
        value=$(entry "$key\\[$lang\\]")
        [[ -n $value ]] || fail "desktop entry has no $key[$lang]"
        assert_eq "$(ts_text "$lang" "$(entry "$key")")" "$value" "desktop entry $key[$lang]"
    done
done
# The actions a launcher or dock offers, and a desktop's shortcut settings bind: each runs a command
# for the running copy, and has its name in each language.
assert_eq "new-note;show-bar;toggle-notes;" "$(entry Actions)" "desktop entry Actions"
action() { # ID KEY: the key in the group [Desktop Action ID]
    awk -v group="[Desktop Action $1]" -v key="$2=" '/^\[/ {on = ($0 == group)} on && index($0, key) == 1 {print substr($0, length(key) + 1)}' "$desktop"
}
for pair in "new-note|memovane --new" "show-bar|memovane --show" "toggle-notes|memovane --toggle-notes"; do
    act=${pair%%|*}
    assert_eq "${pair#*|}" "$(action "$act" Exec)" "Exec of the action $act"
    for lang in de fr; do
        value=$(action "$act" "Name[$lang]")
        [[ -n $value && $value != "$(action "$act" Name)" ]] || fail "the action $act has no Name[$lang] of its own"
        assert_eq "$(ts_text "$lang" "$(action "$act" Name)")" "$value" "Name[$lang] of the action $act"
    done
done
[[ $(entry "GenericName\\[de\\]") != "$(entry GenericName)" ]] || fail "GenericName[de] is the English text"
[[ ";$(entry Keywords)" != *";reminder;"* ]] || fail "desktop entry Keywords still has 'reminder': $(entry Keywords)"
assert_eq memovane "$(entry Exec)" "desktop entry Exec"
[[ ";$(entry Categories)" == *";Utility;"* ]] || fail "desktop entry Categories lacks Utility: $(entry Categories)"
icon=$(entry Icon)
assert_eq memovane "$icon" "desktop entry Icon"
[[ -f $prefix/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon $icon.svg"
cmp -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" "$(dirname "${BASH_SOURCE[0]}")/../../resources/icons/memovane.svg" ||
    fail "the scalable icon is not the bar's icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$icon.png
    [[ -f $png ]] || fail "no $png"
    assert_eq "${size}x${size}" "$(identify -format '%wx%h' "$png")" "size of $png"
done
[[ -f $metainfo ]] || fail "no AppStream metadata at $metainfo"
appstreamcli validate --pedantic --no-net "$metainfo" >"$E2E_TMP/appstream.log" 2>&1 || {
    cat "$E2E_TMP/appstream.log" >&2
    fail "appstreamcli rejects $metainfo"
}
grep -qx '  <project_license>MIT</project_license>' "$metainfo" || fail "the AppStream metadata names no MIT project licence"

# --- The manual page: found by man, free of groff warnings, and of the program's own version.
page=$prefix/share/man/man1/memovane.1.gz
[[ -f $page ]] || fail "no manual page at $page"
MANWIDTH=80 man --warnings -E UTF-8 -l "$page" >"$E2E_TMP/man.txt" 2>"$E2E_TMP/man.err" ||
    fail "man -l $page failed: $(cat "$E2E_TMP/man.err")"
[[ ! -s $E2E_TMP/man.err ]] || fail "man -l $page warns: $(cat "$E2E_TMP/man.err")"
# Read as one line, so that a phrase is found wherever the page breaks its lines.
man_text=$(tr -s ' \n' '  ' <"$E2E_TMP/man.txt")
for part in "memovane - sticky notes" "--help" "--version" "MEMOVANE_DATA_DIR" "Memovane Options.txt" \
    "~/.local/share/memovane" "EXIT STATUS" "KEYBOARD" "under the MIT licence" "syncthing(1), xdg-open(1)"; do
    [[ $man_text == *"$part"* ]] || fail "the manual page lacks '$part'"
done
version=$("$prefix/bin/memovane" --version | head -n 1)
grep -qF "$version" "$E2E_TMP/man.txt" || fail "the manual page is not of $version"

# --- The Debian package holds the same files under /usr.
(cd "$E2E_TMP" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$E2E_TMP/deb" >"$E2E_TMP/cpack.log" 2>&1) || {
    cat "$E2E_TMP/cpack.log" >&2
    fail "cpack could not build the .deb"
}
deb=$(compgen -G "$E2E_TMP/deb/memovane_*.deb") || fail "no .deb in $E2E_TMP/deb"
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for f in ./usr/bin/memovane ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/icons/hicolor/scalable/apps/memovane.svg ./usr/share/icons/hicolor/48x48/apps/memovane.png \
    ./usr/share/man/man1/memovane.1.gz ./usr/share/doc/memovane/copyright ./usr/share/doc/memovane/changelog.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the .deb lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "the .deb does not depend on libqt6widgets6: $depends"
# The pictures are drawn when the program is built: nothing of Qt's SVG is needed to run it.
[[ $depends != *svg* ]] || fail "the .deb depends on an SVG library: $depends"
assert_eq "xdg-utils, qt6-translations-l10n" "$(dpkg-deb -f "$deb" Recommends)" "the .deb's Recommends"
# The copyright file is Debian's machine-readable form, under the licence of the tree's LICENSE.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/memovane/copyright >"$E2E_TMP/copyright"
head -n 1 "$E2E_TMP/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the .deb's copyright file is not in the machine-readable form"
grep -qx 'License: Expat' "$E2E_TMP/copyright" || fail "the .deb's copyright file names no Expat (MIT) licence"
grep -q '^MIT License' "$(dirname "${BASH_SOURCE[0]}")/../../LICENSE" || fail "LICENSE is not the MIT licence"

# Informational tags are shown in the log, not failed on.
lintian --pedantic --fail-on error,warning "$deb" >"$E2E_TMP/lintian.log" 2>&1 || {
    cat "$E2E_TMP/lintian.log" >&2
    fail "lintian finds errors or warnings in the .deb"
}
cat "$E2E_TMP/lintian.log" >&2

# --- The installed program keeps its files in its user's XDG data folder, whoever runs it (root
# too, who could write into the prefix), and writes nothing into the prefix.
chmod 755 "$E2E_TMP"
home=$E2E_TMP/home
runtime=$E2E_TMP/runtime
mkdir -m 755 "$home"
mkdir -m 700 "$runtime"
data=$home/.local/share/memovane
prefix_state() { (cd "$prefix" && find . -printf '%p %y %m %s\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }
installed=$(prefix_state)

# start_as USER BINARY [VAR=VALUE...]: the program with a fresh environment of that user's and no
# MEMOVANE_DATA_DIR; USER is "self" or a user root can become.
start_as() {
    local who=$1 bin=$2
    shift 2
    local as_user=()
    [[ $who == self ]] || as_user=(setpriv --reuid="$who" --regid="$(id -gn "$who")" --clear-groups)
    E2E_STARTS=$((E2E_STARTS + 1))
    local log=$E2E_TMP/memovane.$E2E_STARTS.log
    "${as_user[@]}" env -u MEMOVANE_DATA_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
        HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb "$@" "$bin" >"$log" 2>&1 &
    MEMOVANE_PID=$!
    MEMOVANE_LOG=$log
    e2e_track "$MEMOVANE_PID"
}

# Note 3 opened and typed into, then the bar closed: the note is saved as the bar ends.
start_as self "$prefix/bin/memovane"
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
[[ -d $data ]] || fail "the installed program run by $(id -un) made no $data"
assert_eq 700 "$(stat -c %a "$data")" "permissions of $data"
read -r bx by _ <<<"$(window_geometry "$bar")"
type_into_note_3 "$bx" "$by" "kept at home" >/dev/null
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status of the installed program"
assert_file_bytes "$data/Memovane 3.txt" '0\r\n0\r\n0\r\n1200\r\n1200\r\nkept at home'
[[ -f "$data/Memovane Options.txt" ]] || fail "no options file in $data: $(ls -A "$data")"
assert_eq "$installed" "$(prefix_state)" "the prefix after the installed program ran"

# Files that an earlier start kept beside the installed program move home once, and it says so.
rm -rf "$data"
printf '0\r\n0\r\n1\r\n600\r\n600\r\nfrom beside' >"$prefix/bin/Memovane 5.txt"
printf '3000\r\n9000\r\n' >"$prefix/bin/Memovane Options.txt"
: >"$prefix/bin/.memovane.lock"
start_as self "$prefix/bin/memovane"
pid=$MEMOVANE_PID
notice=$(wait_until 15 "no notice that the notes were moved" notice_of "$pid")
wait_until 3 "note 5 (yellow) did not open at 40,40 from its moved file" window_at 40 40 >/dev/null
xdotool windowactivate --sync "$notice" key Return
assert_eq "memovane" "$(ls -A "$prefix/bin")" "files beside the installed program after the move"
assert_file_bytes "$data/Memovane 5.txt" '0\r\n0\r\n1\r\n600\r\n600\r\nfrom beside'
grep -q "^memovane: moved 2 data files from $prefix/bin to $data, 0 left\$" "$MEMOVANE_LOG" ||
    fail "the move was not told on the error output: $(cat "$MEMOVANE_LOG")"
bar=$(wait_window_name Memovane 5)
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status after the move"
# Once moved, nothing is moved or told again.
start_as self "$prefix/bin/memovane"
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
sleep 0.5
! notice_of "$pid" >/dev/null || fail "the move was told a second time"
wm_close "$bar"
wait_exit "$pid" 5
assert_eq "$installed" "$(prefix_state)" "the prefix after the files moved out"

# A data folder it may not make: told in a message at start, and nothing is written anywhere.
shared=$E2E_TMP/shared
mkdir -m 1777 "$shared"
start_as self "$prefix/bin/memovane" XDG_DATA_HOME="$shared"
pid=$MEMOVANE_PID
notice=$(wait_until 15 "no message about the data folder in $shared" notice_of "$pid")
xdotool windowactivate --sync "$notice" key Return
wait_exit "$pid" 5
assert_eq 1 "$E2E_EXIT_STATUS" "exit status with a data folder it may not make"
assert_eq "" "$(ls -A "$shared")" "files in $shared"
assert_eq "$installed" "$(prefix_state)" "the prefix after the refused start"
[[ ! -s $MEMOVANE_LOG ]] || echo "refused start wrote: $(cat "$MEMOVANE_LOG")" >&2

# --- Installed system-wide: a prefix nobody can write to, run by an unprivileged user.
rm -rf "$home/.local"
chmod -R a-w "$prefix"
who=self
if ((EUID == 0)); then
    chown nobody: "$home" "$runtime"
    who=nobody
fi
start_as "$who" "$prefix/bin/memovane"
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
[[ -d $data ]] || fail "the XDG data folder $data was not created"
assert_eq 700 "$(stat -c %a "$data")" "permissions of $data"
((EUID != 0)) || assert_eq nobody "$(stat -c %U "$data")" "owner of $data"
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status of the installed program"
[[ -f "$data/Memovane Options.txt" ]] || fail "no options file in $data: $(ls -A "$data")"
assert_eq "memovane" "$(ls -A "$prefix/bin")" "files in the installed bin folder"

# --- A portable copy in a folder its user can write to keeps its files beside itself.
chmod -R u+w "$prefix"
portable=$E2E_TMP/portable
mkdir -m 755 "$portable"
cp "$prefix/bin/memovane" "$portable/"
((EUID != 0)) || chown -R nobody: "$portable"
rm -rf "$data"
start_as "$who" "$portable/memovane"
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status of the portable copy"
[[ -f "$portable/Memovane Options.txt" ]] || fail "no options file beside the portable copy: $(ls -A "$portable")"
[[ ! -e $data ]] || fail "the portable copy wrote to $data"
