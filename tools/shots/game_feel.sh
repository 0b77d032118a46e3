#!/usr/bin/env bash
# Pictures of the stage as a player sees it, for a person to look at: the bot at work with the
# crew's sight calm, a strike in play, a discovery (the witness's sight turns red), lights off, a
# vent trip, and the follow camera at each wall of a stage; then all of them on one sheet.
# Moments that depend on the bots (a kill, a discovery, a vent, the lights) end the run a set time
# after the game reports them (--end-after), so the pictures do not hang on frame counts.
# Usage: tools/shots/game_feel.sh [LURK] [FOLDER] [WxH]  (defaults: build/dev/lurk, build/screens,
# 540x960). At another size every picture's name ends in _WxH (sheet_play_1080x2340.png).
set -u
LURK="${1:-build/dev/lurk}"
OUT="${2:-build/screens}"
SIZE="${3:-540x960}"
W="${SIZE%x*}"
H="${SIZE#*x}"
TAG=""
[ "$SIZE" = 540x960 ] || TAG="_$SIZE"
HERE="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
failed=0
shot() {  # name, frame limit, then the run's own flags
  local name="$1" frames="$2"
  shift 2
  rm -rf "$WORK/data"
  "$LURK" --headless --window-size "$SIZE" --frames "$frames" --data-dir "$WORK/data" \
    --screenshot "$OUT/$name$TAG.png" "$@" >"$WORK/$name.log" 2>&1
  local code=$?
  # 4: the stage was left before its result, which a picture of the middle of play always does.
  if [ $code -eq 0 ] || [ $code -eq 4 ]; then
    echo "$OUT/$name$TAG.png"
  else
    echo "$OUT/$name$TAG.png: the run failed (exit $code):" >&2
    tail -3 "$WORK/$name.log" >&2
    failed=1
  fi
}
# The bot at work: crew sight on the floor, quiet work points, the KILL button beside a member.
shot sight-calm 420 --stage Stage_3 --autoplay
# A strike in play, a moment after the blow: the body falling, its mark spreading.
shot kill 20000 --stage Stage_3 --autoplay --end-after kill:0.25
# A strike in plain view: the witness's sight turns red and the camera glides to it.
shot discovery 20000 --stage Stage_3 --autoplay careless --end-after discovery:0.2
shot discovery-late 20000 --stage Stage_3 --autoplay careless --end-after discovery:0.8
# A finger taps LIGHTS OFF, or VENT, where it shows two seconds into play (the item's video answers:
# --online); the same moment at every screen size, which the bots' own choices are not.
printf 'wait-state Play\nwait 2\ntap-ui Canvas/InGameScreen/LightButton\nframes 100000\n' >"$WORK/lights.txt"
printf 'wait-state Play\nwait 2\ntap-ui Canvas/InGameScreen/VentButton\nframes 100000\n' >"$WORK/vent.txt"
shot lights-off 20000 --stage Stage_8 --online --script "$WORK/lights.txt" --end-after lights:1.5
shot vent 20000 --stage Stage_8 --online --script "$WORK/vent.txt" --end-after vent:0.3
shot vent-out 20000 --stage Stage_8 --online --script "$WORK/vent.txt" --end-after vent:1.4
# The follow camera with the impostor pressed against each wall of a stage: a finger held on the
# joystick from before play starts, pushing one way (screen pixels, y up, laid out on a 540 x 960
# screen and scaled to the picture's size).
px() { echo $(($1 * W / 540)) $(($2 * H / 960)); }
for wall in north:270:380 south:270:220 east:350:300 west:190:300; do
  IFS=: read -r name x y <<<"$wall"
  printf 'frames 300\ntouch %s\nframes 2\nmove %s\nframes 100000\n' "$(px 270 300)" "$(px "$x" "$y")" \
    >"$WORK/$name.txt"
  shot "camera-$name" 900 --stage Stage_1 --script "$WORK/$name.txt"
done
python3 "$HERE/sheet.py" "$OUT/sheet_play$TAG.png" 4 \
  "$OUT"/{sight-calm,kill,discovery,discovery-late,lights-off,vent,vent-out}"$TAG".png \
  "$OUT"/camera-{north,south,east,west}"$TAG".png
exit $failed
