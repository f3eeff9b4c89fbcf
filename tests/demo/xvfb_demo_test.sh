#!/usr/bin/env bash
# The demo in a real window: an Xvfb of our own on a free display number,
# the window appears, five keys typed with xdotool take it to its end, and
# it exits with status 0 without falling back to the memory display.
# Usage: xvfb_demo_test.sh DEMO. Exit 77 when Xvfb or xdotool is missing.
set -u
demo=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "Xvfb or xdotool missing"; exit 77; }
work=$(mktemp -d)
xvfb=""
demopid=""
cleanup() {
  [ -n "$demopid" ] && kill "$demopid" 2>/dev/null
  # Waiting for the server to go frees its display number for the next run.
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP PIPE
fail() { echo "FAIL: $*"; [ -s "$work/err" ] && sed 's/^/  demo: /' "$work/err"; exit 1; }

# Waits at most $1 tenths of a second for the command that follows.
within() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Xvfb takes a display number nobody holds (stale locks of dead servers
# included) and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
within 100 test -s "$work/display" || fail "no Xvfb could be started"
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
xdotool getmouselocation >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"

# The real window or nothing: no quiet fall back to the memory display.
export KALTO_BACKEND=x11
export KALTO_SNAPSHOT_DIR="$work/snapshots"
"$demo" >"$work/out" 2>"$work/err" &
demopid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Kalto Application$' | head -1)
[ -n "$window" ] || fail "the demo window did not appear"
timeout 10 xdotool windowfocus --sync "$window" || fail "the demo window cannot take the keyboard"

# One key per picture; each is typed once the demo waits for it.
for key in 1 2 3 4 5; do
  kill -0 "$demopid" 2>/dev/null || fail "the demo ended after $((key - 1)) keys"
  sleep 0.3
  xdotool key --window "$window" --clearmodifiers space 2>/dev/null || xdotool key space
done

for _ in $(seq 200); do
  kill -0 "$demopid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$demopid" 2>/dev/null && fail "the demo did not end after five keys"
wait "$demopid"
status=$?
demopid=""
[ "$status" = 0 ] || fail "the demo ended with status $status"
[ -e "$KALTO_SNAPSHOT_DIR" ] && fail "the demo ran on the memory display, not in the window"
echo "demo under Xvfb: window shown, five keys, status 0"
exit 0
