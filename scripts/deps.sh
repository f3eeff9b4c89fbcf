#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# As root it runs apt-get; otherwise it prints the one line to run.
set -eu
packages="build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev clang
  libgmp-dev libx11-dev libxext-dev libpng-dev libfreetype-dev fonts-dejavu-core hershey-fonts-data
  libpolyclipping-dev xvfb xdotool hp2xx libplot-dev librsvg2-bin ghostscript libxml2-utils
  python3 python3-dev python3-numpy python3-venv python3-setuptools"

# The fuzzers' sanitizer runtime must be the one of the clang that builds
# them: libclang-rt-N-dev for clang N, the installed clang's or, before it is
# installed, the one Debian's clang package would bring.
clangmajor() {
  if command -v clang >/dev/null 2>&1; then
    clang -dumpversion | cut -d. -f1
  else
    apt-cache depends clang 2>/dev/null | sed -n 's/^ *Depends: clang-\([0-9][0-9]*\)$/\1/p' | head -n 1
  fi
}
major=$(clangmajor)
[ -n "$major" ] && packages="$packages libclang-rt-$major-dev"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" = 0 ]; then
  echo "kalto: installing$missing"
  DEBIAN_FRONTEND=noninteractive apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
  # A clang installed just now may want another runtime than was guessed.
  runtime="libclang-rt-$(clangmajor)-dev"
  if ! dpkg-query -W -f='${Status}' "$runtime" 2>/dev/null | grep -q "install ok installed"; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$runtime" >/dev/null
  fi
else
  echo "kalto: missing Debian packages; run:"
  echo "  sudo apt-get update && sudo apt-get install -y$missing"
  exit 1
fi
