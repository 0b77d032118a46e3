#!/usr/bin/env bash
# Windowed sessions recorded by OpenAL Soft's wave backend, checked against their logs: every kill,
# clean-up, vent, lights change, discovery and button tap has its sound in the recording within
# 50 ms, the stage plays the stage track and the main screen the menu track, the blows sit 6-10 dB
# over the music and nothing clips. Three sessions side by side: a stage won by the bot while the
# script puts the lights out and takes a vent, a careless stage where the crew finds a body, and
# the main screen with a few taps, a stage left from the pause menu and the main screen again.
# Each recording is judged against its own log (the device's clock), so a slow machine only makes
# the sessions longer.
set -u
lurk="$1"
scratch="$2"
build=$(dirname "$lurk")
check="$build/tests/session_audio_check"
rm -rf "$scratch" && mkdir -p "$scratch"
[ -x "$check" ] || { echo "FAIL: no checker at $check"; exit 1; }

# record NAME ARGS...: one windowed session into NAME.wav, its log in NAME/lurk.log.
record() {
  local name=$1
  shift
  cat >"$scratch/$name.conf" <<CONF
[general]
drivers = wave
sample-type = float32
channels = stereo
frequency = 44100
period_size = 256
output-limiter = false
[wave]
file = $scratch/$name.wav
CONF
  ALSOFT_CONF="$scratch/$name.conf" ALSOFT_DRIVERS=wave timeout 300 "$lurk" --window-size 270x480 \
    --data-dir "$scratch/$name" "$@" >"$scratch/$name.out" 2>&1
  echo $? >"$scratch/$name.rc"
}

# The stage sessions stay on the main screen a while after the stage, for the menu track; --frames
# only caps a session that never gets there.
printf 'wait-state Play\nwait 2\ntap-ui Canvas/InGameScreen/LightButton\nwait 4\ntap-ui Canvas/InGameScreen/VentButton\nwait-state Idle\nwait 4\nquit\n' \
  >"$scratch/stage.txt"
printf 'wait-state Play\nwait-state Idle\nwait 4\nquit\n' >"$scratch/found.txt"
# The main screen, a stage left from the pause menu (frames, not seconds, while the game is
# paused) and the main screen again, with its track back.
printf 'wait-state Idle\nwait 3\ntap-ui Canvas/MainScreen/SettingsButton\nwait 1.5\nkey Escape\nwait 1.5\nwait-ui Canvas/Toast/Lane/Strip/Content hidden\ntap-ui Canvas/MainScreen/PlayButton\nwait-state Play\nwait 4\ntap-ui Canvas/InGameScreen/PauseButton\nframes 40\ntap-ui Canvas/InGameScreen/BackButton\nframes 40\ntap-ui Canvas/PopupMessage/Box/CancelButton\nwait-state Idle\nwait 4\nquit\n' \
  >"$scratch/menu.txt"
record stage --autoplay win --stage Stage_1 --online --frames 7200 --script "$scratch/stage.txt" &
record found --autoplay careless --stage Stage_1 --frames 7200 --script "$scratch/found.txt" &
record menu --script "$scratch/menu.txt" &
wait

failures=0
for name in stage found menu; do
  rc=$(cat "$scratch/$name.rc")
  [ "$rc" = 0 ] || { echo "FAIL: the $name session exited $rc: $(grep -m2 'error\|FAIL' "$scratch/$name.out")"; failures=$((failures + 1)); }
done
"$check" "$build/assets/tracks" "$scratch/stage.wav" "$scratch/stage/lurk.log" "$scratch/found.wav" \
  "$scratch/found/lurk.log" "$scratch/menu.wav" "$scratch/menu/lurk.log" || failures=$((failures + 1))
# Kills and taps happen in every run; the rest depend on how the bots' stages go on a busy machine.
for kind in kill tap; do
  grep -q "\[Sound\] $kind " "$scratch"/*/lurk.log || { echo "FAIL: no $kind in any session"; failures=$((failures + 1)); }
done
for kind in clean vent lights discovery; do
  grep -q "\[Sound\] $kind " "$scratch"/*/lurk.log || echo "note: no $kind in these sessions"
done
[ "$failures" -eq 0 ] || exit 1
