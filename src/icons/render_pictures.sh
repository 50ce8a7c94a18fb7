#!/bin/sh
# Renders the program's pictures from their hand-drawn SVG sources:
#   src/icons/render_pictures.sh <build dir>
# Needs the build's zt_render_pictures (built on demand) and ImageMagick for the .ico.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: render_pictures.sh <build dir>}
cmake --build "$build" --target zt_render_pictures
QT_QPA_PLATFORM=offscreen "$build/bin/zt_render_pictures" "$root" "${2:-}"
# The page icon carries the usual sizes of a Windows icon, all from the same drawing.
convert -background none "$root/src/icons/favicon.png" \
    -define icon:auto-resize=256,128,64,48,32,16 "$root/assets/favicon.ico"
echo "$root/assets/favicon.ico"
