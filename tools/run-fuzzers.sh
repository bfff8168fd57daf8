#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time each.
# Usage: tools/run-fuzzers.sh BUILD_DIR SECONDS
set -euo pipefail
build=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
status=0
# Text measuring starts fontconfig, whose lifetime caches are not ours.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$root/tools/lsan.supp"
# Drawing targets need a display; without one Qt aborts and the abort looks
# like a finding.
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  seeds="$root/fuzz/corpus/$name"
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -artifact_prefix="$work/" -max_len=65536 -rss_limit_mb=2048 \
      "$work" ${seeds:+$( [ -d "$seeds" ] && echo "$seeds" )} || status=1
done
exit $status
