#!/usr/bin/env bash
# Installs the build into a temporary prefix and builds an outside program
# against it with pkg-config only, then checks what that program writes. A
# build without the optional parts (PARTS "none") must also ask for nothing
# of X11, FreeType or libpng, and its left-out devices must say so.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR [PARTS]
set -u
build=$1
src=$2
parts=${3:-all}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # name expected-file actual-file
  if ! cmp -s "$2" "$3"; then
    echo "FAIL: $1"; echo " expected:"; od -c "$2" | head -20; echo " got:"; od -c "$3" | head -20
    fail=1
  fi
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null || { echo "FAIL: install"; exit 1; }
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig:$work/prefix/lib64/pkgconfig:$work/prefix/share/pkgconfig"
flags=$(pkg-config --cflags --libs kalto) || { echo "FAIL: pkg-config"; exit 1; }
cc -o "$work/outside" "$src/tests/install/outside.c" $flags || { echo "FAIL: build against pkg-config"; exit 1; }
run() { "$work/outside" "$@" >"$work/out" 2>"$work/err"; echo $? >"$work/status"; }

# The start sequence of every device name, with the start-up font.
# What the start-up font writes on each family: nothing, as it is the Hershey
# font futura.l (found in the build tree, which the installed library also
# knows), not a hardware font with a size command.
: >"$work/font.hpgl"
: >"$work/font.dxy"
hpgl() { printf '\033.(;\033.I81;;17;\033.N;19:IN;IP 0,0,%s,%s;SC 0,%s,0,%s;' "$1" "$1" "$2" "$2"; cat "$work/font.hpgl"; }
for row in "hpgla1 21000 21360" "hpgla3 10000 10560" "hpgla4 7721 7320" "hpgla2 13000 13440" \
           "hpgl 13000 13440" "hpglxyz 13000 13440" "hpgla4-landscape 7721 7320"; do
  set -- $row
  { hpgl "$2" "$3"; printf 'SP 0;\r\n\033.)'; } >"$work/expected"
  run start "$1"
  check "start $1" "$work/expected" "$work/out"
done
{ cat "$work/font.dxy"; printf 'J 0\r\n\033.)'; } >"$work/expected"
run start dxy
check "start dxy" "$work/expected" "$work/out"

# The line part of both worked streams.
{ hpgl 7721 7320; printf 'SP 1;\r\nPU 0 0;\r\nPD 7320 0;\r\nPD 7320 7320;\r\nSP 0;\r\n\033.)'; } >"$work/expected"
run worked hpgla4
check "worked hpgla4" "$work/expected" "$work/out"
{ cat "$work/font.dxy"; printf 'J 1\r\nM 0,0\r\nD 1920,0\r\nD 1920,1920\r\nJ 0\r\n\033.)'; } >"$work/expected"
run worked dxy
check "worked dxy" "$work/expected" "$work/out"

# A connected polyline inside the view: one pen-up move, then draws only.
run polyline hpgla4
# The first command follows the start sequence on its line.
moves=$(grep -o 'PU -*[0-9]' "$work/out" | wc -l); draws=$(grep -o 'PD -*[0-9]' "$work/out" | wc -l)
if [ "$moves" != 1 ] || [ "$draws" != 100 ]; then echo "FAIL: polyline: $moves moves, $draws draws"; fail=1; fi

# Fatal texts on standard error with status 1.
run fatal hpgla4
printf 'popmatrix: matrix stack empty\n' >"$work/expected"
check "fatal message" "$work/expected" "$work/err"
[ "$(cat "$work/status")" = 1 ] || { echo "FAIL: fatal status $(cat "$work/status")"; fail=1; }
run nosuchdevice
printf 'kalto: nosuchdevice is an invalid device type\n' >"$work/expected"
check "device message" "$work/expected" "$work/err"
[ "$(cat "$work/status")" = 1 ] || { echo "FAIL: device status"; fail=1; }

# Without the optional parts: no symbol of X11 (X...), libpng (png_...) or
# FreeType (FT_...) is left for the linker to find, and neither kalto.pc nor
# the CMake package names the libraries; starting a left-out device ends the
# program with status 1 and says so.
if [ "$parts" = none ]; then
  lib=$(ls "$work"/prefix/lib*/libkalto.a)
  foreign=$(nm -u "$lib" | awk '{print $2}' | grep -E '^(X[A-Z]|png_|FT_)' | sort -u)
  [ -z "$foreign" ] || { echo "FAIL: undefined symbols of the optional parts:"; echo "$foreign"; fail=1; }
  for f in "$work"/prefix/lib*/pkgconfig/kalto.pc "$work"/prefix/lib*/cmake/kalto/*.cmake; do
    if grep -qiE 'x11|png|freetype' "$f"; then echo "FAIL: $f names an optional part's library"; fail=1; fi
  done
  [ -z "$(ls "$work"/prefix/lib*/libkaltomain.a 2>/dev/null)" ] || { echo "FAIL: kaltomain installed"; fail=1; }
  for row in "mswin window" "png png"; do
    set -- $row
    run start "$1"
    printf 'kalto: the %s device is not part of this build\n' "$2" >"$work/expected"
    check "start $1" "$work/expected" "$work/err"
    [ "$(cat "$work/status")" = 1 ] || { echo "FAIL: start $1 status $(cat "$work/status")"; fail=1; }
  done
fi

# The CMake package finds the same library.
mkdir -p "$work/pkg"
cat >"$work/pkg/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(outside C CXX)
find_package(kalto REQUIRED)
add_executable(outside $src/tests/install/outside.c)
target_link_libraries(outside PRIVATE kalto::kalto)
set_target_properties(outside PROPERTIES LINKER_LANGUAGE CXX)
CMAKE
if cmake -S "$work/pkg" -B "$work/pkg/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null &&
   cmake --build "$work/pkg/build" >/dev/null; then
  "$work/pkg/build/outside" worked dxy >"$work/out2"
  { cat "$work/font.dxy"; printf 'J 1\r\nM 0,0\r\nD 1920,0\r\nD 1920,1920\r\nJ 0\r\n\033.)'; } >"$work/expected"
  check "find_package build" "$work/expected" "$work/out2"
else
  echo "FAIL: find_package(kalto)"; fail=1
fi

[ $fail = 0 ] && echo "install test passed"
exit $fail
