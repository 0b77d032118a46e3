#!/usr/bin/env bash
# The difficulty curve as a person meets it: the "human" bot plays every stage over N seeds
# (headless, each run in its own data folder, JOBS at a time: the machine's cores by default) and the
# table shows per stage the win rate, the mean time of a win, how often the bot reached for the
# vent, the lights and the map, and how many trips it made through the floor vents. Not a test:
# the figures are for reading (tools/stages/curve_check.py points at the steps against the curve).
#
#   bench/difficulty_curve.sh [LURK] [SEEDS] [STAGES...]
#   bench/difficulty_curve.sh build/release/lurk 20            # every stage, 20 seeds each
#   bench/difficulty_curve.sh build/dev/lurk 10 Stage_1 Stage_2
#   JOBS=4 bench/difficulty_curve.sh build/dev/lurk 10          # on a shared machine
#
# The item buttons need the network path (a rewarded video answers at once): the runs are --online.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
lurk=${1:-$here/build/release/lurk}
seeds=${2:-20}
shift $(($# < 2 ? $# : 2))
[ -x "$lurk" ] || { echo "no lurk binary at $lurk (make release, or pass its path)" >&2; exit 2; }
stages=("$@")
if [ ${#stages[@]} -eq 0 ]; then
  for f in "$here"/assets/stages/Stage_*.json; do stages+=("$(basename "$f" .json)"); done
  mapfile -t stages < <(printf '%s\n' "${stages[@]}" | sort -t_ -k2 -n)
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
export LURK_ASSETS_DIR=${LURK_ASSETS_DIR:-$here/assets}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

run() {
  local dir="$scratch/$1-$2"
  mkdir -p "$dir"
  "$lurk" --headless --data-dir "$dir" --stage "$1" --autoplay human --online --seed "$2" --log-level debug \
    >"$dir/out" 2>/dev/null
  grep -m1 '^result:' "$dir/out" >"$dir/result"
  grep -c '\[Analytics\] use_item_teleport' "$dir/out" >"$dir/vent"
  grep -c '\[Analytics\] use_item_light_off' "$dir/out" >"$dir/light"
  grep -c '\[Analytics\] use_item_map' "$dir/out" >"$dir/map"
  grep -c '\[Vent\] ' "$dir/out" >"$dir/floor"
  rm -f "$dir/out" "$dir/lurk.log"
}

max_jobs=${JOBS:-$(nproc)}
jobs=0
for s in "${stages[@]}"; do
  for seed in $(seq 1 "$seeds"); do
    run "$s" "$seed" &
    jobs=$((jobs + 1))
    if [ "$jobs" -ge "$max_jobs" ]; then
      wait -n
      jobs=$((jobs - 1))
    fi
  done
done
wait

printf '%-10s %5s %8s %10s %6s %6s %6s %6s %s\n' stage seeds win% "mean win s" vent light map floor \
  "losses (21 seen / 22 tasks / other)"
for s in "${stages[@]}"; do
  cat "$scratch/$s"-*/result | awk -v stage="$s" -v seeds="$seeds" \
    -v vent="$(cat "$scratch/$s"-*/vent | awk '{ t += $1 } END { print t + 0 }')" \
    -v light="$(cat "$scratch/$s"-*/light | awk '{ t += $1 } END { print t + 0 }')" \
    -v map="$(cat "$scratch/$s"-*/map | awk '{ t += $1 } END { print t + 0 }')" \
    -v floor="$(cat "$scratch/$s"-*/floor | awk '{ t += $1 } END { print t + 0 }')" '
    {
      for (i = 1; i <= NF; i++) { split($i, kv, "="); f[kv[1]] = kv[2] }
      if (f["outcome"] == "complete") { won++; wintime += f["time"] }
      else if (f["cause"] == "21") seen++
      else if (f["cause"] == "22") tasks++
      else other++
    }
    END {
      printf "%-10s %5d %7.0f%% %10s %6d %6d %6d %6d %d / %d / %d\n", stage, seeds, 100 * won / seeds,
        won ? sprintf("%.1f", wintime / won) : "-", vent, light, map, floor, seen, tasks, seeds - won - seen - tasks
    }'
done
