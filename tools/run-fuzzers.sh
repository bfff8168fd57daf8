#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each; any
# sanitizer report, undefined behaviour included, fails the run, and the
# input that caused it stays in the target's folder under BUILD_DIR.
# Usage: tools/run-fuzzers.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
build=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
# Text measuring starts fontconfig, whose lifetime caches are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/tools/lsan.supp"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}halt_on_error=1:print_stacktrace=1"
# Drawing targets need a display; without one Qt aborts and the abort looks
# like a finding.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ $# -gt 0 ]; then
  targets=()
  for name in "$@"; do targets+=("$build/fuzz/${name}_fuzz"); done
else
  targets=("$build"/fuzz/*_fuzz)
fi
failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target" _fuzz)
  seeds="$root/fuzz/corpus/$name"
  extra="$build/fuzz-corpus/$name"
  work="$build/fuzz-work/$name"
  mkdir -p "$work"
  dirs=("$work")
  [ -d "$seeds" ] && dirs+=("$seeds")
  [ -d "$extra" ] && dirs+=("$extra")
  # A route must end at once: an input slower than this is a finding.
  limits=()
  [ "$name" = route ] && limits+=(-timeout=10)
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -artifact_prefix="$work/" -max_len=65536 -rss_limit_mb=2048 \
      "${limits[@]}" "${dirs[@]}" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz findings in: ${failed[*]} (inputs under $build/fuzz-work/)" >&2
  exit 1
fi
