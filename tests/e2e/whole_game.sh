#!/usr/bin/env bash
# The whole game from outside, through its real screens: a first launch where the bot taps Play,
# wins, is paid, gets the next stage unlocked and saved and quits through "QUIT!?"; a relaunch that
# shows the same coins and unlocks; a loss where Restart replays the same stage; no network, where
# the item buttons ask for a connection and grant nothing; and a session of twelve stages whose
# progress a relaunch shows.
set -u
lurk="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# save DIR: the profile of a data folder, as "coin=N unlocked=A,B selected=S by=K" (K: the selected
# stage's unlockBy).
save() {
  "$lurk" --dump-save --data-dir "$1" 2>/dev/null | python3 -c '
import json, sys
d = json.load(sys.stdin)
stages = d.get("stages", [])
unlocked = sorted(s["id"] for s in stages if s.get("isUnlocked"))
selected = [s for s in stages if s.get("isSelected")]
sel = selected[0] if selected else {}
print("coin=%d unlocked=%s selected=%s by=%s" % (d["user"]["coin"], ",".join(unlocked), sel.get("id", "-"), sel.get("unlockBy", "-")))
'
}
field() { printf '%s\n' "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

# relaunch DIR COINS: a new launch reaches the main screen and its counter shows COINS.
relaunch() {
  printf 'wait-state Idle\nwait 1\nexpect-ui Canvas/MainScreen/PlayButton visible\nexpect-text Canvas/CoinDisplay/Number %s\nquit\n' "$2" \
    >"$1.relaunch.txt"
  "$lurk" --headless --data-dir "$1" --script "$1.relaunch.txt" >"$1.relaunch.out" 2>&1 ||
    fail "relaunch of $1 (coins $2): $(grep -m1 'expected\|tap-ui\|waited' "$1.relaunch.out")"
}

# The longest part, twelve stages by the bot, runs beside the others.
(
  "$lurk" --headless --autoplay --stages 12 --data-dir "$scratch/twelve" >"$scratch/twelve.out" 2>"$scratch/twelve.err"
  echo $? >"$scratch/twelve.rc"
) &
twelve=$!

# ---- First launch: Play, a win, the payout, the next stage, quit ----
"$lurk" --headless --data-dir "$scratch/first" --autoplay win --stages 1 >"$scratch/first.out" 2>"$scratch/first.err"
rc=$?
[ "$rc" -eq 0 ] || fail "first launch exited $rc: $(tail -3 "$scratch/first.err")"
result=$(grep '^result:' "$scratch/first.out")
session=$(grep '^session:' "$scratch/first.out")
[[ "$result" == *"outcome=complete cause=none"* ]] || fail "first launch did not win: $result"
earned=$(printf '%s\n' "$result" | sed -n 's/.* coins=\([0-9]*\)$/\1/p')
[ "$session" = "session: stages=1 won=1 lost=0 coins=${earned:-x}" ] ||
  fail "first session line '$session' for a stage that earned ${earned:-nothing}"
log="$scratch/first/lurk.log"
# Play on the main screen, the win, the next stage saved on the result screen, back to the main
# screen and the quit question's save, in that order.
prev=0
for l in "Game Core goto IdleGame" "Game Core goto LoadGame" "Game Core goto CompleteGame" "[Stage] result:" \
  "Save cloud is not implement!" "Game Core goto IdleGame" "Save cloud is not implement!" "[Stage] session:"; do
  n=$(awk -v from="$prev" -v text="$l" 'NR > from && index($0, text) { print NR; exit }' "$log")
  if [ -z "$n" ]; then
    fail "first launch: '$l' missing after line $prev of $log"
    break
  fi
  prev=$n
done
first=$(save "$scratch/first")
played=$(printf '%s\n' "$result" | sed -n 's/.*stage=\([A-Za-z0-9_]*\) .*/\1/p')
[ "$(field "$first" coin)" = "$earned" ] || fail "first save has '$first', the stage paid $earned"
selected=$(field "$first" selected)
[[ ",$(field "$first" unlocked)," == *",$selected,"* ]] || fail "the next stage $selected is not unlocked: $first"
[ "$(field "$first" by)" = "4" ] || fail "the next stage was not unlocked by stars: $first"
[[ ",$(field "$first" unlocked)," == *",$played,"* ]] || fail "the stage played ($played) is not unlocked: $first"

# ---- Relaunch: the same coins on screen and in the save ----
relaunch "$scratch/first" "$earned"
again=$(save "$scratch/first")
[ "$again" = "$first" ] || fail "relaunch changed the profile: '$first' became '$again'"

# ---- A loss, then Restart on the result screen: the same stage again ----
"$lurk" --headless --data-dir "$scratch/loss" --stage Stage_2 --autoplay idle --stages 2 >"$scratch/loss.out" \
  2>"$scratch/loss.err"
rc=$?
[ "$rc" -eq 0 ] || fail "loss and restart exited $rc: $(tail -3 "$scratch/loss.err")"
n=$(grep -c '^result: stage=Stage_2 outcome=gameover cause=22 ' "$scratch/loss.out")
[ "$n" -eq 2 ] || fail "Restart did not replay Stage_2: $(grep '^result:' "$scratch/loss.out")"
grep -q '^session: stages=2 won=0 lost=2 ' "$scratch/loss.out" || fail "loss session: $(grep '^session' "$scratch/loss.out")"
grep -q 'Game Core goto RestartGame' "$scratch/loss/lurk.log" || fail "the second attempt did not come from Restart"

# ---- No network: every item asks for a connection and grants nothing ----
{
  echo "wait-state Idle"
  echo "wait 0.5"
  echo "wait-ui Canvas/Toast/Lane/Strip/Content hidden"
  echo "tap-ui Canvas/MainScreen/PlayButton"
  echo "wait-state Play"
  echo "# Clean with nobody dead says so before it looks for a network."
  echo "tap-ui Canvas/InGameScreen/CleanButton"
  echo "wait 0.3"
  echo "expect-ui Canvas/PopupMessage hidden"
  echo "expect-text Canvas/Toast Nobody died here!!!"
  for item in Vent Light Map; do
    echo "tap-ui Canvas/InGameScreen/${item}Button"
    echo "wait 0.5"
    echo "expect-text Canvas/PopupMessage/Box/Title Connection Error"
    echo "expect-text Canvas/PopupMessage/Box/Message Failed to connect to server. Please check your internet connection and try again!"
    echo "expect-text Canvas/PopupMessage/Box/ConfirmButton Okie"
    echo "expect-text Canvas/PopupMessage/Box/CancelButton Cancel"
    echo "tap-ui Canvas/PopupMessage/Box/ConfirmButton"
    echo "wait 0.5"
    echo "expect-ui Canvas/PopupMessage hidden"
  done
  echo "# The lights are still on: their button is still offered."
  echo "expect-ui Canvas/InGameScreen/LightButton visible"
  echo "expect-ui Canvas/PopupMap hidden"
  echo "expect-state Play"
  echo "quit"
} >"$scratch/offline.txt"
"$lurk" --headless --offline --log-level debug --data-dir "$scratch/offline" --script "$scratch/offline.txt" \
  >"$scratch/offline.out" 2>&1
rc=$?
[ "$rc" -eq 0 ] || fail "offline items exited $rc: $(grep -m1 'expected\|tap-ui\|waited' "$scratch/offline.out")"
if grep -q '\[Analytics\] use_item' "$scratch/offline.out"; then fail "an item was used offline: $(grep -m1 'use_item' "$scratch/offline.out")"; fi

# ---- Twelve stages by the bot, and a relaunch that shows their progress ----
wait "$twelve"
rc=$(cat "$scratch/twelve.rc")
[ "$rc" -eq 0 ] || fail "twelve stages exited $rc: $(tail -3 "$scratch/twelve.err")"
n=$(grep -c '^result: ' "$scratch/twelve.out")
[ "$n" -eq 12 ] || fail "twelve stages printed $n result lines"
session=$(grep '^session:' "$scratch/twelve.out")
if [[ "$session" =~ ^session:\ stages=12\ won=([0-9]+)\ lost=([0-9]+)\ coins=([0-9]+)$ ]]; then
  [ $((BASH_REMATCH[1] + BASH_REMATCH[2])) -eq 12 ] || fail "twelve stages: $session"
  coins=${BASH_REMATCH[3]}
  twelveSave=$(save "$scratch/twelve")
  [ "$(field "$twelveSave" coin)" = "$coins" ] || fail "twelve stages saved '$twelveSave', the session ended with $coins"
  relaunch "$scratch/twelve" "$coins"
  [ "$(save "$scratch/twelve")" = "$twelveSave" ] || fail "relaunch after twelve stages changed the profile"
else
  fail "twelve stages: no session line ('$session')"
fi

[ "$failures" -eq 0 ] && echo "whole game: all checks passed"
exit "$failures"
