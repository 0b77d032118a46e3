#!/usr/bin/env bash
# Taps that must land, each through the screen (a finger at the button's visible centre, through
# the touch layer and the hit test), one row per tap: the script that leads there, the tap, and
# the state it must lead to. A row marked "pending" is a known fault still open: it is reported,
# not failed, and must be switched to "lands" once it does.
set -u
lurk="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0

# name | lands or pending | script lines (separated by ';')
# pending: a notice slides in from above the screen to below the top row, across the pause button:
# a tap on pause in the frames it passes ends on the notice's strip and is lost.
rows=(
  "PLAY as the main screen shows|lands|wait-state Idle;wait-ui Canvas/MainScreen/PlayButton visible;tap-ui Canvas/MainScreen/PlayButton;wait-state LoadGame"
  "PLAY once the loading notice is gone|lands|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state LoadGame"
  "pause while a notice is up|lands|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state Play;tap-ui Canvas/InGameScreen/CleanButton;wait-ui Canvas/Toast/Lane/Strip/Content visible;expect-text Canvas/Toast Nobody died here!!!;wait 0.3;tap-ui Canvas/InGameScreen/PauseButton;frames 5;expect-state Pause"
  "pause as a notice slides in|pending|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state Play;tap-ui Canvas/InGameScreen/CleanButton;wait-ui Canvas/Toast/Lane/Strip/Content visible;expect-text Canvas/Toast Nobody died here!!!;tap-ui Canvas/InGameScreen/PauseButton;frames 5;expect-state Pause"
  "KILL right after VENT|lands|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state Play;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/InGameScreen/VentButton;tap-attack"
  "KILL right after LIGHTS OFF|lands|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state Play;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/InGameScreen/VentButton;wait 1;tap-ui Canvas/InGameScreen/LightButton;tap-attack"
  "KILL right after CLEAN|lands|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state Play;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/InGameScreen/VentButton;wait 1;tap-attack;wait 1.5;tap-ui Canvas/InGameScreen/VentButton;wait 1;tap-ui Canvas/InGameScreen/CleanButton;tap-attack"
  "NEXT on the result of a win|lands|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state Play;request WaitComplete;wait-state Complete;wait-ui Canvas/GameOverScreen/NextButton visible;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/GameOverScreen/NextButton;wait-state LoadGame"
  "RESTART on the result of a loss|lands|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state Play;request WaitGameOver;wait-state GameOver;wait-ui Canvas/GameOverScreen/RestartButton visible;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/GameOverScreen/RestartButton;wait-state LoadGame"
  "MAIN MENU on the result|lands|wait-state Idle;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/MainScreen/PlayButton;wait-state Play;request WaitGameOver;wait-state GameOver;wait-ui Canvas/GameOverScreen/BackButton visible;wait-ui Canvas/Toast/Lane/Strip/Content hidden;tap-ui Canvas/GameOverScreen/BackButton;wait-state Idle"
)
i=0
for row in "${rows[@]}"; do
  i=$((i + 1))
  IFS='|' read -r name want lines <<<"$row"
  printf '%s\nquit\n' "${lines//;/$'\n'}" >"$scratch/$i.txt"
  # The seed settles the stage a new player gets and where the vent lands: the kill rows need kills
  # that nobody watches, which a vent landing by chance in view of another member would not give.
  "$lurk" --headless --online --seed 2 --data-dir "$scratch/$i" --script "$scratch/$i.txt" >"$scratch/$i.out" 2>&1
  code=$?
  why=$(grep -m1 '\[Script\].*:[0-9]*: ' "$scratch/$i.out" | sed 's/.*\[Script\] //')
  if [ "$code" -eq 0 ] && [ "$want" = lands ]; then
    echo "ok: $name"
  elif [ "$want" = pending ]; then
    echo "pending: $name (exit $code${why:+: $why})"
  else
    echo "FAIL: $name (exit $code: $why)"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "taps: all rows that must land landed"
exit "$failures"
