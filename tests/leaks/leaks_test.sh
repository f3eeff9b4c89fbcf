#!/usr/bin/env bash
# The demo (on the in-memory display) and each example on an HPGL plotter,
# the DXY plotter, the window device (in-memory display) and the svg,
# postscript and png picture devices, run to their end
# with LeakSanitizer switched on whatever the environment says. Any leak
# report, or a status other than 0, fails the test.
#   leaks_test.sh DEMO EXAMPLES_DIR
set -u
demo=$1
examples=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export KALTO_BACKEND=memory KALTO_SNAPSHOT_DIR="$tmp/snapshots"
export ASAN_OPTIONS=detect_leaks=1:exitcode=23

failed=0
runs=0
check() {
  local name=$1
  shift
  "$@" >"$tmp/out" 2>"$tmp/err"
  local status=$?
  runs=$((runs + 1))
  if [ "$status" -ne 0 ] || grep -q 'LeakSanitizer' "$tmp/err"; then
    echo "FAIL $name: status $status"
    grep -v '^kalto: snapshot' "$tmp/err" | head -n 60
    failed=1
  else
    echo "ok   $name"
  fi
}

check demo "$demo"
for example in figure cube surface shapes specimen hidden; do
  for device in hpgla4 dxy mswin svg postscript png; do
    check "$example on $device" env VDEVICE="$device" "$examples/$example"
  done
done
[ "$runs" -eq 37 ] || { echo "ran $runs programs, expected 37"; exit 1; }
exit $failed
