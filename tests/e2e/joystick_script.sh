#!/usr/bin/env bash
# A scripted headless session drags the joystick during play: Speed goes to 1 while dragging and
# back to 0 on release. Script errors exit 2 naming the line; a failed state check exits 3.
set -u
LURK="$1"
DIR="$2"
rm -rf "$DIR"
mkdir -p "$DIR"
fail() { echo "FAIL: $*"; exit 1; }

cat > "$DIR/drag.txt" <<'SCRIPT'
# the joystick arms on Init, takes fingers during Play
request Init
request Play
expect-state Play
touch 270 480
frames 2
move 400 480   # well past the dead zone
frames 5
release
frames 2
quit
SCRIPT
out=$("$LURK" --headless --data-dir "$DIR/data" --log-level debug --script "$DIR/drag.txt" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "drag script exited $code: $out"
speeds=$(printf '%s\n' "$out" | grep -o '\[InputManager\] Speed [0-9.]*' | tr '\n' ';')
[ "$speeds" = "[InputManager] Speed 1;[InputManager] Speed 0;" ] || fail "speed changes were '$speeds': $out"

printf 'wait 0.1\n\nmove 1\n' > "$DIR/bad.txt"
out=$("$LURK" --headless --data-dir "$DIR/data" --script "$DIR/bad.txt" 2>&1)
code=$?
[ "$code" -eq 2 ] || fail "bad script exited $code"
printf '%s\n' "$out" | grep -q 'bad.txt:3: move' || fail "the error does not name line 3: $out"

printf 'request Idle\nexpect-state Play\nframes 100000\n' > "$DIR/expect.txt"
out=$("$LURK" --headless --data-dir "$DIR/data" --script "$DIR/expect.txt" 2>&1)
code=$?
[ "$code" -eq 3 ] || fail "failed expectation exited $code"
printf '%s\n' "$out" | grep -q 'expected state Play, found Idle' || fail "no expected/found line: $out"

printf 'request Flying\n' > "$DIR/state.txt"
out=$("$LURK" --headless --data-dir "$DIR/data" --script "$DIR/state.txt" 2>&1)
[ $? -eq 2 ] || fail "an unknown state must be a script error"
printf '%s\n' "$out" | grep -q 'state.txt:1: request' || fail "the error does not name line 1: $out"

out=$("$LURK" --headless --data-dir "$DIR/data" --script "$DIR/missing.txt" 2>&1)
[ $? -eq 2 ] || fail "a missing script must exit 2"
echo "ok"
