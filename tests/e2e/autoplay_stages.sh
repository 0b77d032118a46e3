#!/usr/bin/env bash
# Every shipped stage played headlessly by the bot, start to end: "win" clears it, "idle" loses it
# when the crew finish their tasks (cause 22), "careless" loses it when a body is seen (cause 21).
# A --stage run also writes the stage controller's lines into its log.
set -u
lurk="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run STAGE MODE: one headless run in its own data folder; the output goes to a file.
run() {
  local dir="$scratch/$1-$2"
  mkdir -p "$dir"
  local debug=()
  [ "$2" = win ] && debug=(--log-level debug)  # the win runs log their vent trips
  "$lurk" --headless --data-dir "$dir" --stage "$1" --autoplay "$2" "${debug[@]}" >"$dir/out" 2>"$dir/err"
  echo $? >"$dir/rc"
}

# Every stage of the catalogue.
assets="${LURK_ASSETS_DIR:-$(dirname "$0")/../../assets}"
mapfile -t stages < <(grep -o '"id": "Stage_[0-9]*"' "$assets/data/Stages.json" | cut -d'"' -f4)
[ "${#stages[@]}" -ge 30 ] || fail "the catalogue lists ${#stages[@]} stages"
# As many runs at a time as the machine has cores.
jobs=0
# The longest runs first (the crew finishing every task, then the bot clearing a stage), so the
# last ones to finish are short.
for m in idle win careless; do
  for s in "${stages[@]}"; do
    run "$s" "$m" &
    jobs=$((jobs + 1))
    if [ "$jobs" -ge "$(nproc)" ]; then
      wait -n
      jobs=$((jobs - 1))
    fi
  done
done
wait

line='^result: stage=Stage_[0-9]+ outcome=(complete|gameover) cause=(none|21|22) time=[0-9]+\.[0-9]{2} kills=[0-9]+/[0-9]+ tasks=[0-9]+/[0-9]+ stars=[0-3] coins=[0-9]+$'
for s in "${stages[@]}"; do
  for m in win idle careless; do
    dir="$scratch/$s-$m"
    rc=$(cat "$dir/rc")
    out=$(grep '^result:' "$dir/out")
    case "$m" in
      win) want="outcome=complete cause=none" ;;
      idle) want="outcome=gameover cause=22" ;;
      careless) want="outcome=gameover cause=21" ;;
    esac
    if [ "$rc" -ne 0 ]; then
      fail "$s $m exited $rc: $out $(tail -3 "$dir/err")"
    elif ! [[ "$out" =~ $line ]]; then
      fail "$s $m printed no result line: $out"
    elif [[ "$out" != *"stage=$s $want "* ]]; then
      fail "$s $m: expected '$want', got: $out"
    else
      echo "ok: $out"
    fi
  done
done

# Every vent trip of the win runs goes to the next vent of the vent's own network (the stage file
# says which), and the bot does take vents.
trips=$(python3 - "$assets/stages" "$scratch" "${stages[@]}" <<'PY'
import json, re, sys
folder, scratch, stages = sys.argv[1], sys.argv[2], sys.argv[3:]
trips = multi = 0
for s in stages:
    vents = json.load(open("%s/%s.json" % (folder, s))).get("portals", [])
    nets = [v.get("network", 0) for v in vents]
    for line in open("%s/%s-win/out" % (scratch, s)):
        m = re.search(r"\[Vent\] (\d+) -> (\d+) \(network (\d+)\)", line)
        if not m:
            continue
        a, b, n = map(int, m.groups())
        ring = [i for i in range(len(nets)) if nets[i] == nets[a]]
        if n != nets[a] or b != ring[(ring.index(a) + 1) % len(ring)]:
            print("FAIL: %s: vent %d led to %d (network %d); its network is %d, chain %s" % (s, a, b, n, nets[a], ring))
        trips += 1
        multi += len(set(nets)) > 1
print("trips %d %d" % (trips, multi))
PY
)
echo "$trips" | grep '^FAIL' && failures=$((failures + 1))
read -r _ all multi <<<"$(echo "$trips" | grep '^trips')"
[ "${all:-0}" -gt 0 ] || fail "the win bot took no vent trip ($multi on stages of two networks)"

# The stage controller's log lines of one run, in order.
log="$scratch/Stage_1-win/lurk.log"
prev=0
for l in "Game Core goto IdleGame" "Game Core goto InitGame" "Game Core goto ReadyGame" "Game Core goto PlayGame" \
  "Game Core goto CompleteGame"; do
  n=$(grep -n -m1 -F "$l" "$log" | cut -d: -f1)
  if [ -z "$n" ] || [ "$n" -le "$prev" ]; then
    fail "'$l' missing or out of order in $log"
  else
    prev=$n
  fi
done

# An unknown stage is refused; a frame budget too small for the stage ends with exit 4.
"$lurk" --headless --data-dir "$scratch/none" --stage Stage_99 >/dev/null 2>&1
code=$?
[ "$code" -eq 2 ] || fail "an unknown stage exited $code, expected 2"
"$lurk" --headless --data-dir "$scratch/short" --stage Stage_1 --autoplay idle --frames 300 >"$scratch/short.out" 2>&1
code=$?
[ "$code" -eq 4 ] || fail "a stage cut short exited $code, expected 4"
grep -q '^result:' "$scratch/short.out" && fail "a stage cut short printed a result line"

# The person-like bot ends a stage and reaches the map, the vent and the lights through their
# buttons, each answered by a video (the success path: --online).
"$lurk" --headless --data-dir "$scratch/human" --stage Stage_8 --autoplay human --online --seed 1 --log-level debug \
  >"$scratch/human.out" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the human bot exited $code: $(tail -3 "$scratch/human.out")"
grep -q '^result: stage=Stage_8 outcome=' "$scratch/human.out" || fail "the human bot printed no result line"
for item in use_item_map use_item_teleport use_item_light_off; do
  grep -q "\[Analytics\] $item" "$scratch/human.out" || fail "the human bot never used $item"
done

[ "$failures" -eq 0 ] && echo "autoplay: all checks passed"
exit "$failures"
