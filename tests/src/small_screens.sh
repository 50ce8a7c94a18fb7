#!/usr/bin/env bash
# Runs the small-screen test of the window (test_small_screens) under Xvfb on two screens: a
# 1366 x 768 laptop, and 1920 x 1080 at 150 % (1280 x 720 logical pixels). Exits with 77
# (skipped) where Xvfb is not installed.
#   small_screens.sh TEST [SCREENSHOT_FOLDER]
# With a folder, the test also shoots the screen there at each step (import -window root).
set -euo pipefail
test=$1
shots=${2:-}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  shots=$(cd "$shots" && pwd)
fi

work=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# run SIZE SCALE NAME: one screen, one run of the test.
run() {
  local size=$1 scale=$2 name=$3 display
  mkfifo "$work/display"
  # Xvfb writes its display number into the pipe once it takes connections.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  read -r display <"$work/display" || { cat "$work/xvfb.log"; return 1; }
  rm "$work/display"
  echo "screen $size at scale $scale on :$display"
  env -u WAYLAND_DISPLAY DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale" \
    ZT_SCREENSHOTS="$shots" ZT_SCREEN_NAME="$name" "$test"
  kill "$xvfb"
  wait "$xvfb" 2>/dev/null || true
  xvfb=
}

run 1366x768 1 1366x768
run 1920x1080 1.5 1920x1080_150
