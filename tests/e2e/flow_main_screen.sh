#!/usr/bin/env bash
# From launch to the main screen through the real start-up: at least one second on the splash,
# then Idle with the main screen; the back key asks "QUIT!?", Cancel keeps the game; Play opens
# the loading screen. A second launch of the same build is neither a new nor an updated user.
set -u
LURK="$1"
DIR="$2"
rm -rf "$DIR"
mkdir -p "$DIR"
fail() { echo "FAIL: $*"; exit 1; }

cat > "$DIR/menu.txt" <<'SCRIPT'
wait 0.5
expect-ui Canvas/Splash visible
expect-ui Canvas/MainScreen hidden
wait 1.5
expect-state Idle
expect-ui Canvas/Splash hidden
expect-ui Canvas/MainScreen/PlayButton visible
key Escape
wait 0.5
expect-ui Canvas/PopupMessage visible
tap-ui Canvas/PopupMessage/Box/ConfirmButton
wait 0.5
expect-ui Canvas/PopupMessage hidden
expect-state Idle
tap-ui Canvas/MainScreen/PlayButton
wait 0.3
expect-ui Canvas/Loading visible
quit
SCRIPT
out=$("$LURK" --headless --data-dir "$DIR/data" --log-level debug --script "$DIR/menu.txt" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "menu script exited $code: $out"
printf '%s\n' "$out" | grep -q 'loadGameIn: 1s' || fail "no loadGameIn line: $out"
printf '%s\n' "$out" | grep -q '\[Analytics\] user_new' || fail "first launch is not User_New: $out"

printf 'wait 2\nexpect-state Idle\nquit\n' > "$DIR/again.txt"
out=$("$LURK" --headless --data-dir "$DIR/data" --log-level debug --script "$DIR/again.txt" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "relaunch exited $code: $out"
if printf '%s\n' "$out" | grep -q '\[Analytics\] user_new\|\[Analytics\] user_update'; then fail "a relaunch of the same build logged a user type: $out"; fi
echo "ok"
