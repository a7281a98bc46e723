#!/usr/bin/env bash
# Remakes the committed session recording that CI replays (tests/recordings/first_world.json and its end
# state first_world.end.json): a headless run that plays by pointer presses through the first
# world's opening levels (the --goto tour to its last stop) while recording its input.
# Run it after changing content or game code that changes what the tour does or what the game
# saves or sends to analytics:   tools/make_recording.sh [build folder, default build]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY "$build/trickbox" --headless --content "$here/content" \
  --seed 1 --goto back --record "$here/tests/recordings/first_world.json" --data-dir "$data/data"
"$build/trickbox" --content "$here/content" --replay "$here/tests/recordings/first_world.json" \
  --data-dir "$data/replay"
