#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the desktop entry, the AppStream metadata and the
# icons are in place and valid, and the .deb holds them; the installed program, in a prefix it
# cannot write to, keeps its files in the XDG data folder of its user; a copy in a folder it can
# write to keeps them beside itself.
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
entry() { sed -n "s/^$1=//p" "$desktop"; }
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

# --- Installed system-wide: a prefix nobody can write to, run by an unprivileged user.
# Root may write anywhere, so as root the program runs as the user nobody.
chmod 755 "$E2E_TMP"
chmod -R a-w "$prefix"
home=$E2E_TMP/home
runtime=$E2E_TMP/runtime
mkdir -m 755 "$home"
mkdir -m 700 "$runtime"
as_user=()
if ((EUID == 0)); then
    chown nobody: "$home" "$runtime"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi

# start_as DATA_HOME BINARY: the program with a fresh user environment and no MEMOVANE_DATA_DIR.
start_as() {
    local bin=$1
    E2E_STARTS=$((E2E_STARTS + 1))
    local log=$E2E_TMP/memovane.$E2E_STARTS.log
    "${as_user[@]}" env -u MEMOVANE_DATA_DIR -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
        HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=xcb "$bin" >"$log" 2>&1 &
    MEMOVANE_PID=$!
    E2E_PIDS+=("$MEMOVANE_PID")
}

data=$home/.local/share/memovane
start_as "$prefix/bin/memovane"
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
start_as "$portable/memovane"
pid=$MEMOVANE_PID
bar=$(wait_window_name Memovane 15)
wm_close "$bar"
wait_exit "$pid" 5
assert_eq 0 "$E2E_EXIT_STATUS" "exit status of the portable copy"
[[ -f "$portable/Memovane Options.txt" ]] || fail "no options file beside the portable copy: $(ls -A "$portable")"
[[ ! -e $data ]] || fail "the portable copy wrote to $data"
