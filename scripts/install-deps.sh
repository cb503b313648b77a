#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and any named as arguments; does
# nothing (in well under a second) when all of them are there already.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins libxcb1-dev libgl-dev libsm-dev
    xvfb openbox trayer xdotool x11-utils x11-xserver-utils imagemagick xclip wmctrl
    xdg-utils dbus desktop-file-utils appstream python3 fonts-dejavu-core fonts-liberation2
    at-spi2-core python3-pyatspi
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n man-db lintian
    libbenchmark-dev libgtest-dev syncthing
    "$@"
)

declare -A installed=()
while read -r name status; do
    [[ $status == installed ]] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)

missing=()
for p in "${packages[@]}"; do
    [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0

echo "install-deps: installing ${missing[*]}"
if ((EUID == 0)); then
    sudo=()
elif command -v sudo >/dev/null; then
    sudo=(sudo)
else
    echo "install-deps: missing packages and neither root nor sudo: ${missing[*]}" >&2
    exit 1
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
