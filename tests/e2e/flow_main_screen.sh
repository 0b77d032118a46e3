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
# A person waits for the loading notice to go before answering.
wait-ui Canvas/Toast/Lane/Strip/Content hidden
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

# The back key on the main screen, then "Quit": the profile is saved and the game ends by itself.
rm -f "$DIR/data/GameData.gd"
printf 'wait 2\nexpect-state Idle\nkey Escape\nwait 0.5\nwait-ui Canvas/Toast/Lane/Strip/Content hidden\ntap-ui Canvas/PopupMessage/Box/CancelButton\nframes 100000\n' > "$DIR/quit.txt"
out=$("$LURK" --headless --data-dir "$DIR/data" --script "$DIR/quit.txt" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "quit run exited $code: $out"
printf '%s\n' "$out" | grep -q 'Save cloud is not implement!' || fail "quitting did not save with the cloud flag: $out"
[ -f "$DIR/data/GameData.gd" ] || fail "no save file after quitting"
frames=$(printf '%s\n' "$out" | grep -o '\[App\] [0-9]* frames' | grep -o '[0-9]*')
[ "${frames:-100000}" -lt 1000 ] || fail "the game did not close after Quit ($frames frames)"
# Settings: the music switch turned off stays off at the next launch; the back key closes the popup.
printf 'wait 2\nwait-ui Canvas/Toast/Lane/Strip/Content hidden\ntap-ui Canvas/MainScreen/SettingsButton\nwait 0.6\nexpect-ui Canvas/Settings/Box/Music/Switch/On visible\ntap-ui Canvas/Settings/Box/Music/Switch\nwait 0.2\nexpect-ui Canvas/Settings/Box/Music/Switch/On hidden\nquit\n' > "$DIR/s1.txt"
printf 'wait 2\nwait-ui Canvas/Toast/Lane/Strip/Content hidden\ntap-ui Canvas/MainScreen/SettingsButton\nwait 0.6\nexpect-ui Canvas/Settings/Box/Music/Switch/On hidden\nexpect-ui Canvas/Settings/Box/Sound/Switch/On visible\nkey Escape\nwait 0.5\nexpect-ui Canvas/Settings hidden\nexpect-state Idle\nquit\n' > "$DIR/s2.txt"
out=$("$LURK" --headless --data-dir "$DIR/settings" --script "$DIR/s1.txt" 2>&1) || fail "switching music off: $out"
out=$("$LURK" --headless --data-dir "$DIR/settings" --script "$DIR/s2.txt" 2>&1) || fail "music is not off at the next launch: $out"
echo "ok"
