#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, only those missing.
# Usage: tools/install-deps.sh [group...]   groups: build (default), fuzz
set -euo pipefail

build_pkgs=(g++ cmake ninja-build make libgtest-dev libgmock-dev libbenchmark-dev
            qt6-base-dev fonts-liberation2 fonts-dejavu-core
            python3 python3-ezdxf python3-fonttools
            locales        # a decimal-comma locale for the DXF number tests
            locales-all    # de_DE.UTF-8 without generating locales
            xdg-utils      # xdg-open: embedded objects open in the desktop's program
            librecad-data  # DXF files written by other programs, each imported by the tests
            python3-shapely    # checks the router's written routes
            python3-networkx   # reference routes of the routing bench
            xvfb xdotool x11-utils imagemagick   # the tests on a real X display
            desktop-file-utils
            libglib2.0-bin shared-mime-info)   # gio and update-mime-database: the MIME types we register
fuzz_pkgs=(clang libclang-rt-14-dev
           librecad-data)  # the same files as fuzz seeds

want=()
for group in "${@:-build}"; do
  case "$group" in
    build) want+=("${build_pkgs[@]}") ;;
    fuzz)  want+=("${fuzz_pkgs[@]}") ;;
    *) echo "unknown package group: $group" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
