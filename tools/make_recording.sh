#!/usr/bin/env bash
# Remakes the committed session recording that CI replays (tests/recordings/first_world.json and its end
# state first_world.end.json): a headless run that plays the whole first world by pointer presses
# (--play-world: each level by its solution script, then the win screen's next button and the map's
# play dialog, adverts waited out) while recording its input. The seed and the recorded start time
# are fixed, so a remake differs from the committed files only where the play itself changed.
# Run it after changing content or game code that changes what the play-through does or what the
# game saves or sends to analytics:   tools/make_recording.sh [build folder, default build]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
start_ms=1798675200000  # 2026-12-31 00:00 UTC
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY "$build/trickbox" --headless --content "$here/content" \
  --seed 1 --record-start "$start_ms" --play-world \
  --record "$here/tests/recordings/first_world.json" --data-dir "$data/data"
"$build/trickbox" --content "$here/content" --replay "$here/tests/recordings/first_world.json" \
  --data-dir "$data/replay"
