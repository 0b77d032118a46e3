#!/usr/bin/env bash
# The settings popup as a player uses it: open it from the main screen, switch the music off, and
# find it still off in the next run (kept in the data folder's settings).
set -u
LURK="$1"
DIR="$2"
rm -rf "$DIR"
mkdir -p "$DIR"
fail() { echo "FAIL: $*"; exit 1; }
run() { "$LURK" --headless --data-dir "$DIR/data" --script "$1" 2>&1; }
SWITCH=Canvas/Settings/Box/Music/Switch

cat > "$DIR/off.txt" <<SCRIPT
wait 2.5
wait-ui Canvas/Toast/Lane/Strip/Content hidden
expect-ui Canvas/Settings hidden
tap-ui Canvas/MainScreen/SettingsButton
wait 0.5
expect-ui $SWITCH/On visible
tap-ui $SWITCH
frames 2
expect-ui $SWITCH/On hidden
tap-ui Canvas/Settings/Box/CloseButton
wait 0.5
expect-ui Canvas/Settings hidden
quit
SCRIPT
out=$(run "$DIR/off.txt"); code=$?
[ "$code" -eq 0 ] || fail "switching the music off exited $code: $out"

cat > "$DIR/check.txt" <<SCRIPT
wait 2.5
wait-ui Canvas/Toast/Lane/Strip/Content hidden
tap-ui Canvas/MainScreen/SettingsButton
wait 0.5
expect-ui $SWITCH visible
expect-ui $SWITCH/On hidden
quit
SCRIPT
out=$(run "$DIR/check.txt"); code=$?
[ "$code" -eq 0 ] || fail "the music switch was not off in the next run ($code): $out"

# The hidden button: ten taps show the developer bar, and the next run still shows it.
{ echo "wait 2.5"; echo "wait-ui Canvas/Toast/Lane/Strip/Content hidden"; for i in $(seq 10); do echo "tap-ui Canvas/MainScreen/DebugButton"; done
  echo "frames 2"; echo "expect-ui Canvas/DebugMode/DevBar visible"; echo "quit"; } > "$DIR/debug.txt"
out=$(run "$DIR/debug.txt"); code=$?
[ "$code" -eq 0 ] || fail "ten taps did not show the developer bar ($code): $out"
printf 'frames 3\nexpect-ui Canvas/DebugMode/DevBar visible\nquit\n' > "$DIR/again.txt"
out=$(run "$DIR/again.txt"); code=$?
[ "$code" -eq 0 ] || fail "the debug mode was not kept ($code): $out"
echo "settings_script: ok"
