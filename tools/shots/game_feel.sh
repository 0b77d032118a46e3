#!/usr/bin/env bash
# Pictures of the stage as a player sees it, for a person to look at: the crew's sight (calm, and
# red at a discovery), lights off, a vent trip, and the follow camera at each wall of a stage.
# Usage: tools/shots/game_feel.sh [LURK] [FOLDER]  (defaults: build/dev/lurk, build/screens)
set -u
LURK="${1:-build/dev/lurk}"
OUT="${2:-build/screens}"
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
shot() {  # name, frames, then the run's own flags
  local name="$1" frames="$2"
  shift 2
  rm -rf "$WORK/data"
  "$LURK" --headless --frames "$frames" --data-dir "$WORK/data" --screenshot "$OUT/$name.png" "$@" >/dev/null 2>&1
  echo "$OUT/$name.png"
}
# The bot at work: crew sight on the floor, quiet work points, the KILL button beside a member.
shot sight-calm 560 --stage Stage_3 --autoplay
# A strike in plain view: the witness's sight turns red and the camera glides to it.
shot discovery 505 --stage Stage_3 --autoplay careless
shot discovery-late 560 --stage Stage_3 --autoplay careless
# The person-like bot switches the lights off, then takes a vent.
shot lights-off 470 --stage Stage_6 --autoplay human
shot vent 800 --stage Stage_6 --autoplay human
shot vent-out 850 --stage Stage_6 --autoplay human
# The follow camera with the impostor pressed against each wall of a stage: a finger held on the
# joystick from before play starts, pushing one way.
for wall in north:270:380 south:270:220 east:350:300 west:190:300; do
  IFS=: read -r name x y <<<"$wall"
  printf 'frames 300\ntouch 270 300\nframes 2\nmove %s %s\nframes 100000\n' "$x" "$y" >"$WORK/$name.txt"
  shot "camera-$name" 900 --stage Stage_1 --script "$WORK/$name.txt"
done
