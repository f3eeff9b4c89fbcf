#!/usr/bin/env bash
# Runs the square-distortion demonstration. Usage: scripts/demo.sh BUILD_DIR
# With an X display it opens a window and waits for a key after each of its
# five pictures. Without one it runs on the in-memory display, where each key
# wait saves the window as a PNG file and answers itself; the pictures are
# left in out/demo (or in KALTO_SNAPSHOT_DIR if that is set).
set -u
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
pictures=${KALTO_SNAPSHOT_DIR:-$top/out/demo}
export KALTO_SNAPSHOT_DIR="$pictures"
mkdir -p "$pictures"
rm -f "$pictures"/kalto-[0-9][0-9][0-9][0-9].png

if [ -n "${DISPLAY:-}" ]; then
  echo "kalto demo: when the window opens on $DISPLAY, press a key for each of its five pictures"
fi
"$build/demo/demo"
status=$?

shopt -s nullglob
saved=("$pictures"/kalto-[0-9][0-9][0-9][0-9].png)
if [ ${#saved[@]} -gt 0 ]; then
  echo "kalto demo: no X display was reachable, so it ran on the in-memory display."
  echo "kalto demo: its ${#saved[@]} pictures are in $pictures:"
  for p in "${saved[@]}"; do echo "  $p"; done
fi
exit $status
