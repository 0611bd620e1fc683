#!/usr/bin/env bash
# Runs one fuzz target for SECONDS on its seed corpus (kept in the repo, only read) and a working
# corpus under WORK (where new inputs go). Exit 0 when nothing was found; otherwise the input that
# broke it is in WORK/crashes/ and the fuzzer's report is printed.
# Usage: fuzz/run_target.sh BINARY NAME SECONDS SEED_ROOT WORK
set -euo pipefail
if [ $# -ne 5 ]; then
  echo "usage: $0 BINARY NAME SECONDS SEED_ROOT WORK" >&2
  exit 2
fi
bin=$1 name=$2 seconds=$3 seeds=$4/$2 work=$5
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -eq 0 ]; then
  echo "$0: SECONDS must be a whole number above 0, got '$seconds'" >&2
  exit 2
fi
[ -x "$bin" ] || { echo "$0: no fuzz target $bin (build the fuzz preset)" >&2; exit 2; }
[ -d "$seeds" ] || { echo "$0: no seed corpus $seeds" >&2; exit 2; }
mkdir -p "$work/corpus/$name" "$work/crashes"

case "$name" in
  loader) max_len=1048576 ;;            # scene and level files up to 1 MB
  font) max_len=524288 ;;
  png | wav) max_len=65536 ;;
  *) max_len=16384 ;;
esac
# The game's font is a Debian package, not a file of ours: start from the installed copy too.
if [ "$name" = font ]; then
  for f in /usr/share/fonts/truetype/comfortaa/*.ttf; do
    [ -e "$f" ] && cp -n "$f" "$work/corpus/$name/" || true
  done
fi

log="$work/$name.log"
status=0
"$bin" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/crashes/$name-" \
  "$work/corpus/$name" "$seeds" >"$log" 2>&1 || status=$?
execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
echo "fuzz_$name: ${execs:-?} executions in ${seconds}s, corpus $(ls "$work/corpus/$name" | wc -l) inputs"
if [ "$status" -ne 0 ]; then
  echo "fuzz_$name FOUND A PROBLEM (exit $status); the input is in $work/crashes/:"
  grep -E -A25 'ERROR: |runtime error|==[0-9]+== ?ERROR|deadly signal|Test unit written' "$log" | head -60
  exit 1
fi
