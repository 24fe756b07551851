#!/usr/bin/env bash
# Installs the Debian packages a task needs, when they are missing.
#   scripts/install-deps.sh build   compiler, libraries and fonts for the application
#   scripts/install-deps.sh test    build + what every test suite needs (Xvfb, openbox, Chromium, node)
#   scripts/install-deps.sh bench   test + measuring tools
set -euo pipefail

build=(cmake make g++ pkg-config nlohmann-json3-dev libgtest-dev libgmock-dev
       libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev fonts-wqy-microhei fonts-noto-color-emoji)
test=(xvfb xauth xdotool x11-utils openbox xcompmgr dbus dbus-x11 xdg-utils chromium nodejs npm imagemagick
      clang libclang-rt-14-dev)
bench=(libbenchmark-dev valgrind procps)

case "${1:-test}" in
    build) wanted=("${build[@]}") ;;
    test) wanted=("${build[@]}" "${test[@]}") ;;
    bench) wanted=("${build[@]}" "${test[@]}" "${bench[@]}") ;;
    *) echo "usage: $0 build|test|bench" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
# node may come from outside Debian's packages; then its npm comes along and neither is needed.
if command -v node >/dev/null && command -v npm >/dev/null; then
    keep=()
    for package in "${missing[@]}"; do [[ "$package" == nodejs || "$package" == npm ]] || keep+=("$package"); done
    missing=("${keep[@]}")
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then sudo=()
elif command -v sudo >/dev/null; then sudo=(sudo)
else
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root: apt-get install ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
