#!/usr/bin/env bash
# Cross-builds memovane.exe for 64-bit Windows into ./build-windows (Release, Ninja) and packs the
# portable build-windows/Memovane-<version>-windows-x64.zip: the program with the Qt and MinGW
# libraries it loads, unpacked anywhere and started from there. The core's test programs are built
# beside it; scripts/test-windows.sh runs them under Wine.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev wine
qt=$(bash scripts/windows-qt.sh)

jobs=$(nproc)
((jobs > 6)) && jobs=6
out=build-windows

# The pictures are drawn at build time by a tool that must run here: build it natively first.
if [[ ! -f $out/host/build.ninja ]]; then
    cmake -S . -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$out.host-configure.log" 2>&1 ||
        { cat "$out.host-configure.log" >&2; exit 1; }
    rm -f "$out.host-configure.log"
fi
cmake --build "$out/host" -j "$jobs" --target memovane_render_pictures

if [[ ! -f $out/x64/build.ninja ]]; then
    cmake -S . -B "$out/x64" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DMEMOVANE_RENDER_PICTURES="$PWD/$out/host/resources/memovane_render_pictures"
fi
cmake --build "$out/x64" -j "$jobs"

# The portable zip: the program, the libraries it loads (found by following the imports through
# Qt's and the compiler's folders; the system's own are on every Windows), the Windows platform
# plugin, and Qt's own translations of the standard buttons (the program's are inside it).
exe=$out/x64/memovane.exe
[[ -f $exe ]] || { echo "build-windows: $exe was not built" >&2; exit 1; }
version=$(sed -n 's/^project(memovane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
runtime_dirs=("$qt/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
stage=$out/zip/Memovane
rm -rf "$out/zip"
mkdir -p "$stage/platforms" "$stage/translations"
cp "$exe" "$stage/"
cp "$qt/plugins/platforms/qwindows.dll" "$stage/platforms/"

imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p'; }
queue=("$stage/memovane.exe" "$stage/platforms/qwindows.dll")
while ((${#queue[@]})); do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    for dll in $(imports "$file"); do
        [[ -f $stage/$dll ]] && continue
        for dir in "${runtime_dirs[@]}"; do
            if [[ -f $dir/$dll ]]; then
                cp "$dir/$dll" "$stage/"
                queue+=("$stage/$dll")
                break
            fi
        done
    done
done
for language in $(grep -o 'memovane_[A-Za-z_]*\.ts' translations/CMakeLists.txt | sed 's/memovane_\(.*\)\.ts/\1/'); do
    qm=/usr/share/qt6/translations/qtbase_$language.qm
    [[ -f $qm ]] && cp "$qm" "$stage/translations/"
done
# Symbols are for debuggers; the program and the libraries as shipped run without them.
find "$stage" \( -name '*.dll' -o -name '*.exe' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
# Qt's folders are the program's own.
printf '[Paths]\nPrefix=.\nPlugins=.\nTranslations=translations\n' >"$stage/qt.conf"

zip=$out/Memovane-$version-windows-x64.zip
rm -f "$zip"
(cd "$out/zip" && cmake -E tar cf "../$(basename "$zip")" --format=zip Memovane)
echo "build-windows: $zip ($(du -k "$zip" | cut -f1) KB): $(cd "$stage" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')"
