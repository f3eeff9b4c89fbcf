#!/usr/bin/env bash
# Runs each fuzz target of a fuzzing build for the given number of seconds,
# all at once (sharing the cores), on a working copy of its seed corpus and
# regression cases inside the build folder, so the committed corpus stays as
# it is. Fails when a target finds something; the input that shows it is
# left in BUILD/fuzz-findings/TARGET/. With SEED, libFuzzer's random choices
# start from it (a run repeats its path as far as the time allows); without,
# each run starts from a new one.
#   scripts/fuzz.sh BUILD SECONDS [SEED]
set -eu
build=$1
seconds=$2
seed=${3:+-seed=$3}
cd "$(dirname "$0")/.."
targets="fontfile_fuzz api_fuzz plotfile_fuzz"
# Longest input of each target: a font file may be large; a call sequence
# hits the call limit well before this; a plot file's work grows with its
# length (a few bytes can ask for a circle of 720 chords).
declare -A maxlen=([fontfile_fuzz]=16384 [api_fuzz]=8192 [plotfile_fuzz]=4096)

pids=""
for t in $targets; do
  work="$build/fuzz-corpus/$t"
  findings="$build/fuzz-findings/$t"
  # A seeded run starts from the committed inputs alone, so what earlier runs
  # added cannot change its path.
  [ -n "$seed" ] && rm -rf "$work"
  mkdir -p "$work" "$findings"
  cp fuzz/corpus/"$t"/* "$work"/
  [ -d fuzz/regressions/"$t" ] && cp fuzz/regressions/"$t"/* "$work"/
  # -close_fd_mask=3: the library's fatal messages and plotter output would
  # drown libFuzzer's own lines; its reports still reach the log.
  "$build/fuzz/$t" $seed -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="${maxlen[$t]}" \
    -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/" "$work" >"$build/fuzz-$t.log" 2>&1 &
  pids="$pids $!"
done

status=0
set -- $pids
for t in $targets; do
  if wait "$1"; then result=ok; else result=FAILED; status=1; fi
  shift
  echo "fuzz $t: $result ($seconds s)"
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/fuzz-$t.log" || true
  grep -E "^#[0-9]+[[:space:]]+DONE" "$build/fuzz-$t.log" | tail -n 1 || true
  if [ "$result" = FAILED ]; then
    grep -A 40 -E 'ERROR|==[0-9]+==|deadly|timeout' "$build/fuzz-$t.log" | head -n 60
    ls "$build/fuzz-findings/$t"
  fi
done
exit $status
