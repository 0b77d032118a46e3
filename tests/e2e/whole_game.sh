#!/usr/bin/env bash
# The whole game as a player goes through it: the bot plays two stages from launch through the
# menus and quits; the coins it earned and the stages it unlocked are in the save and on the main
# screen at the next launch. A lost stage restarts the same stage. Offline, the item buttons only
# explain that there is no connection and grant nothing.
set -u
LURK="$1"
DIR="$2"
rm -rf "$DIR"
mkdir -p "$DIR"
fail() { echo "FAIL: $*"; exit 1; }

# Two stages from launch, won by the bot, then the quit question answered as a player would.
out=$("$LURK" --headless --data-dir "$DIR/data" --autoplay win --stages 2 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "the two-stage session exited $code: $out"
results=$(printf '%s\n' "$out" | grep -c '^result: .*outcome=complete')
[ "$results" -eq 2 ] || fail "expected two won stages: $out"
session=$(printf '%s\n' "$out" | grep '^session: ')
[[ "$session" =~ ^session:\ stages=2\ won=2\ lost=0\ coins=([0-9]+)$ ]] || fail "bad session line: '$session'"
coins="${BASH_REMATCH[1]}"
[ "$coins" -gt 0 ] || fail "two wins paid no coins: $session"

save=$("$LURK" --headless --data-dir "$DIR/data" --dump-save 2>&1) || fail "no save after quitting: $save"
check=$(printf '%s' "$save" | python3 -c '
import json, sys
d = json.load(sys.stdin)
print(d["user"]["coin"], sum(1 for s in d["stages"] if s.get("isUnlocked")))')
read -r savedCoins unlocked <<<"$check"
[ "$savedCoins" = "$coins" ] || fail "the save holds $savedCoins coins, the session ended with $coins"
[ "$unlocked" -ge 2 ] || fail "no stage was unlocked by the wins ($unlocked unlocked): $save"

# The next launch shows the same balance on the main screen and keeps the unlocks.
cat >"$DIR/again.txt" <<SCRIPT
wait-state Idle
frames 60
expect-text Canvas/CoinDisplay $coins
quit
SCRIPT
out=$("$LURK" --headless --data-dir "$DIR/data" --script "$DIR/again.txt" 2>&1) || fail "relaunch: $out"
again=$("$LURK" --headless --data-dir "$DIR/data" --dump-save 2>&1) || fail "no save after the relaunch"
after=$(printf '%s' "$again" | python3 -c '
import json, sys
d = json.load(sys.stdin)
print(d["user"]["coin"], sum(1 for s in d["stages"] if s.get("isUnlocked")))')
[ "$after" = "$check" ] || fail "the relaunch changed the progress: $check became $after"

# A lost stage: Restart plays the same stage again.
out=$("$LURK" --headless --data-dir "$DIR/lose" --stage Stage_2 --autoplay idle --stages 2 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "the losing session exited $code: $out"
lost=$(printf '%s\n' "$out" | grep -c '^result: stage=Stage_2 outcome=gameover cause=22 ')
[ "$lost" -eq 2 ] || fail "expected Stage_2 lost twice in a row: $out"
printf '%s\n' "$out" | grep -q '^session: stages=2 won=0 lost=2 ' || fail "bad session line: $out"

# Offline: every item button asks for a video it cannot get and says so; nothing is granted.
cat >"$DIR/offline.txt" <<'SCRIPT'
wait-state Idle
frames 30
tap-ui Canvas/MainScreen/PlayButton
wait-state Play
frames 30
tap-ui Canvas/InGameScreen/LightButton
frames 30
expect-ui Canvas/PopupMessage visible
expect-text Canvas/PopupMessage Connection Error
tap-ui Canvas/PopupMessage/Box/ConfirmButton
frames 30
expect-ui Canvas/PopupMessage hidden
expect-ui Canvas/InGameScreen/LightButton visible
tap-ui Canvas/InGameScreen/MapButton
frames 30
expect-text Canvas/PopupMessage Connection Error
tap-ui Canvas/PopupMessage/Box/ConfirmButton
frames 30
expect-ui Canvas/PopupMap hidden
expect-state Play
quit
SCRIPT
out=$("$LURK" --headless --offline --data-dir "$DIR/offline" --script "$DIR/offline.txt" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "offline items ($code): $out"
echo "whole game: ok"
