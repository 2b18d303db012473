#!/bin/sh
# Whole levels played by the route bot through the headless runner, timed by the runner itself:
# update and physics milliseconds per played frame (median, 99th percentile), the worst played
# frame (update and physics together) and the frame it came at, the physics per step of the frames
# that stepped (median, 99th percentile), chunk rebuilds per second of play,
# the level build in milliseconds (LoadLevel to the next frame) and the share of physics steps
# that swept fast bodies against the shapes they touch. Wall-clock figures: run it on
# a quiet machine (see `uptime`), and more than once.
#   bench/level_play.sh [BUILD_DIR] [LEVEL ...]      default: build, levels 0 8 12 23 33 45
set -eu
build=${1:-build}
[ $# -gt 0 ] && shift
levels=${*:-0 8 12 23 33 45}
runner="$build/bin/burrow"
[ -x "$runner" ] || { echo "level_play: no runner at $runner; build first (./test)" >&2; exit 2; }
printf '%-6s %-5s %-10s %-10s %-11s %-11s %-9s %-8s %-8s %-8s %-10s %-9s %-6s %s\n' level seed update_med update_p99 physics_med physics_p99 worst_ms worst_at step_med step_p99 rebuilds/s build_ms swept result
for level in $levels; do
  for seed in 1 2 3; do
    out=$("$runner" --headless --autoplay --timings --level "$level" --seed "$seed" --levels 1 --frames 7200 --trace - 2>/dev/null)
    result=$(printf '%s\n' "$out" | grep -o '"event": "\(win\|game_over\)"' | head -n 1 | sed 's/.*"\([a-z_]*\)"$/\1/')
    line=$(printf '%s\n' "$out" | grep '"event": "timings"')
    field() { printf '%s\n' "$line" | sed -n "s/.*\"$1\": \[*\([0-9.]*\).*/\1/p"; }
    printf '%-6s %-5s %-10s %-10s %-11s %-11s %-9s %-8s %-8s %-8s %-10s %-9s %-6s %s\n' "$level" "$seed" "$(field update_ms_median)" "$(field update_ms_p99)" \
      "$(field physics_ms_median)" "$(field physics_ms_p99)" "$(field frame_ms_max)" "$(field frame_max_at)" \
      "$(field step_ms_median)" "$(field step_ms_p99)" "$(field rebuilds_per_s)" "$(field build_ms)" "$(field swept_share)" "${result:-stuck}"
  done
done
