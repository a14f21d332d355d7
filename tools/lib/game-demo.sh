#!/usr/bin/env bash
# Writes the input script of the whole game's demo to OUT: content/scripts/startup_demo.txt
# from the first scene into the City, then the City's own demo (content/scripts/city_demo.txt)
# moved on by the frames it takes to get there, so it plays in the City as it does when the
# run starts there.
#
#   game-demo.sh OUT
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
out="${1:?usage: game-demo.sh OUT}"

# The City's first frame is frame city_frame + 1 of the run (the startup run test checks it).
city_frame=653
frame_time=0.05

{
  cat "$root/content/scripts/startup_demo.txt"
  echo
  echo "# The City's demo, from frame $((city_frame + 1)) on."
  # Moments move on: "frame N" by city_frame frames, "at T" by as many seconds of frame time.
  awk -v frames="$city_frame" -v seconds="$(awk -v f="$city_frame" -v t="$frame_time" 'BEGIN { printf "%.2f", f * t }')" '
    $1 == "frame" && $2 ~ /^[0-9]+$/ { $2 = $2 + frames; print; next }
    $1 == "at" && $2 ~ /^[0-9.]+$/  { $2 = sprintf("%.2f", $2 + seconds); print; next }
    { print }
  ' "$root/content/scripts/city_demo.txt"
} > "$out"
