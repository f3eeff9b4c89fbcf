#!/usr/bin/env bash
# Runs the demonstration. Usage: scripts/demo.sh BUILD_DIR
# The example figure is drawn on the A4 plotter; its HPGL stream and a PNG
# rendering of it (by hp2xx) are left in out/.
set -eu
build=${1:-build}
top=$(cd "$(dirname "$0")/.." && pwd)
out="$top/out"
mkdir -p "$out"
VDEVICE=hpgla4 "$build/examples/figure" >"$out/figure.hpgl"
hp2xx -q -m png -f "$out/figure.png" "$out/figure.hpgl" >/dev/null 2>&1 || true
echo "kalto demo: HPGL stream written to $out/figure.hpgl"
[ -f "$out/figure.png" ] && echo "kalto demo: rendered by hp2xx to $out/figure.png"
exit 0
