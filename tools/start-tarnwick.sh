#!/bin/sh
# Starts the editor on the X display that DISPLAY names, on Qt's xcb
# platform. Without a display it says how to get one and fails, before Qt
# would abort. Usage: tools/start-tarnwick.sh [program] [arguments...]
# (the program defaults to the build's; the X tests name their own).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
program="$here/build/app/tarnwick"
if [ $# -gt 0 ] && [ -x "$1" ] && [ "${1#/}" != "$1" ]; then
  program=$1
  shift
fi

if [ -z "${DISPLAY:-}" ]; then
  echo "tarnwick: no X display (DISPLAY is not set)." >&2
  echo "Start it from a desktop session, or on a virtual display:  xvfb-run -a make run" >&2
  exit 2
fi
if [ -x /usr/bin/xdpyinfo ] && ! /usr/bin/xdpyinfo >/dev/null 2>&1; then
  echo "tarnwick: the X display $DISPLAY cannot be opened." >&2
  echo "Check DISPLAY and its access, or use a virtual display:  xvfb-run -a make run" >&2
  exit 2
fi
if [ ! -x "$program" ]; then
  echo "tarnwick: $program is not built; run make build first." >&2
  exit 2
fi
QT_QPA_PLATFORM=xcb
export QT_QPA_PLATFORM
exec "$program" "$@"
