#!/usr/bin/env bash
# Prints the prefix of the Qt for 64-bit Windows that the cross build uses, unpacking it first when
# needed: from ../shared/toolchains/qt6.4.2-mingw-w64-x86_64.tar.gz beside the repository when it is
# there, otherwise built from source by the recipe beside it (build-qt6-mingw.sh: about 10 minutes
# on 15 cores). The unpacked Qt lives in a cache outside the tree, keyed by the tarball's hash, so
# every later build (and every worktree) finds it at once.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

toolchains=../shared/toolchains
tarball=$toolchains/qt6.4.2-mingw-w64-x86_64.tar.gz
recipe=$toolchains/build-qt6-mingw.sh
cache=${XDG_CACHE_HOME:-$HOME/.cache}/memovane
mkdir -p "$cache"

# Two builds at once unpack it once.
exec 9>"$cache/qt6-mingw.lock"
flock 9

if [[ ! -f $tarball ]]; then
    [[ -f $recipe ]] || { echo "windows-qt: neither $tarball nor $recipe is there" >&2; exit 1; }
    # The recipe writes the tarball beside itself, and the shared folder may be read-only: run a
    # copy of it in the cache, keyed by the recipe's own hash.
    key=$(sha256sum "$recipe" | cut -c1-16)
    built=$cache/qt6-mingw-recipe-$key
    if [[ ! -f $built/qt6.4.2-mingw-w64-x86_64.tar.gz ]]; then
        echo "windows-qt: no prebuilt Qt for Windows; building it from source (about 10 minutes on 15 cores)" >&2
        mkdir -p "$built"
        cp "$recipe" "$built/build-qt6-mingw.sh"
        work=$(mktemp -d "${TMPDIR:-/tmp}/memovane-qt6-mingw.XXXXXX")
        bash "$built/build-qt6-mingw.sh" "$work" >"$built/build.log" 2>&1 ||
            { echo "windows-qt: the Qt build failed; see $built/build.log" >&2; exit 1; }
        rm -rf "$work"
    fi
    tarball=$built/qt6.4.2-mingw-w64-x86_64.tar.gz
fi

key=$(sha256sum "$tarball" | cut -c1-16)
prefix=$cache/qt6-mingw-$key/qt6-mingw
if [[ ! -f $prefix/lib/cmake/Qt6/qt.toolchain.cmake ]]; then
    rm -rf "$cache/qt6-mingw-$key" "$cache/qt6-mingw-$key.part"
    mkdir -p "$cache/qt6-mingw-$key.part"
    tar xzf "$tarball" -C "$cache/qt6-mingw-$key.part"
    mv "$cache/qt6-mingw-$key.part" "$cache/qt6-mingw-$key"
fi
echo "$prefix"
