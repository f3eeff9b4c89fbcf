#!/usr/bin/env bash
# The layers' one-way dependencies, checked on the sources' includes: each
# folder may include its own headers and those of the folders listed for it,
# and nothing else of the library. The drawing core, the file drivers and
# the plot-file readers include nothing of shell/, platform/ or raster/; X11, libpng and FreeType
# headers are included in one place each.
#   layers_test.sh SOURCE_DIR
set -u
cd "$1" || exit 1

# The device entries the core's device table names, one header per device.
entries="drivers/plotter/plotter.h drivers/svg/svg.h drivers/postscript/postscript.h drivers/png/pngdevice.h
  drivers/window/window.h"
drawingcore="kalto.h core/ transform/ lines/ polygons/ text/"
declare -A may=(
  [core]="$drawingcore $entries"
  [transform]="$drawingcore"
  [lines]="$drawingcore"
  [polygons]="$drawingcore"
  [text]="$drawingcore"
  [hidden]="kalto.h core/ transform/ lines/ polygons/"
  [fonts]="text/fontformat.h"
  [drivers/sink]="core/"
  [drivers/colormap]=""
  [drivers/plotter]="core/ drivers/sink/"
  [drivers/vectorpage]="core/ drivers/sink/ drivers/colormap/"
  [drivers/svg]="core/ drivers/vectorpage/ drivers/sink/ drivers/colormap/"
  [drivers/postscript]="core/ drivers/vectorpage/ drivers/sink/ drivers/colormap/"
  [raster]=""
  [drivers/canvas]="core/ polygons/polygon.h drivers/colormap/ raster/"
  [drivers/png]="core/ drivers/canvas/ drivers/colormap/ drivers/sink/ raster/"
  [platform]="core/fatal.h raster/"
  [drivers/window]="core/ drivers/canvas/ drivers/colormap/ shell/ platform/ raster/"
  [shell]="kalto.h core/fatal.h drivers/window/ platform/"
  [readers]="$drawingcore"
  [tools/kaltoplot]="kalto.h"
  [examples]="kalto.h"
  [demo]="kalto.h"
)
# Headers of the system libraries the optional parts need, and where alone
# they may be included.
declare -A foreign=(
  ["X11/"]="platform/backends/x11/"
  ["png.h"]="raster/png.cpp"
  ["ft2build.h"]="raster/font.cpp"
)

fail=0
for folder in "${!may[@]}"; do
  while IFS=: read -r file _ include; do
    header=$(sed -n 's/^ *# *include *"\([^"]*\)".*/\1/p' <<<"$include")
    [ -n "$header" ] || continue
    allowed=0
    for prefix in "$folder/" ${may[$folder]}; do
      case "$header" in "$prefix"*) allowed=1 ;; esac
    done
    [ $allowed = 1 ] || { echo "FAIL: $file includes \"$header\""; fail=1; }
  done < <(grep -rn --include='*.cpp' --include='*.h' --include='*.c' '#include "' "$folder")
done
for header in "${!foreign[@]}"; do
  while IFS=: read -r file _; do
    case "$file" in "${foreign[$header]}"*) ;; *) echo "FAIL: $file includes <$header>"; fail=1 ;; esac
  done < <(grep -rln --include='*.cpp' --include='*.h' "#include <$header" \
             core transform lines polygons text hidden fonts drivers raster shell platform readers tools examples \
             demo | sed 's/$/:/')
done
[ $fail = 0 ] && echo "the layers include only what they may"
exit $fail
