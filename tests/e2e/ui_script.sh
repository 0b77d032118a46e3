#!/usr/bin/env bash
# Scripted sessions name interface elements by path: expect-ui checks what a player would see and
# tap-ui refuses elements that are missing or hidden (exit 3, the failed-expectation code).
set -u
LURK="$1"
DIR="$2"
rm -rf "$DIR"
mkdir -p "$DIR"
fail() { echo "FAIL: $*"; exit 1; }
run() { "$LURK" --headless --data-dir "$DIR/data" --script "$1" 2>&1; }

printf 'frames 3\nexpect-ui Canvas/PopupMessage hidden\nexpect-ui Canvas/Toast visible\nquit\n' > "$DIR/ok.txt"
out=$(run "$DIR/ok.txt"); code=$?
[ "$code" -eq 0 ] || fail "visibility script exited $code: $out"

printf 'frames 3\nexpect-ui Canvas/PopupMessage visible\n' > "$DIR/visible.txt"
out=$(run "$DIR/visible.txt"); code=$?
[ "$code" -eq 3 ] || fail "a hidden popup passed as visible ($code): $out"
printf '%s\n' "$out" | grep -q 'expected Canvas/PopupMessage visible, found it hidden' || fail "no explanation: $out"

printf 'frames 3\ntap-ui Canvas/PopupMessage/Box/ConfirmButton\n' > "$DIR/tap.txt"
out=$(run "$DIR/tap.txt"); code=$?
[ "$code" -eq 3 ] || fail "tapping a hidden button passed ($code): $out"
printf '%s\n' "$out" | grep -q 'is not visible' || fail "no reason given: $out"

printf 'tap-ui Canvas/Nothing/Here\n' > "$DIR/missing.txt"
out=$(run "$DIR/missing.txt"); code=$?
[ "$code" -eq 3 ] || fail "tapping a missing element passed ($code): $out"
echo "ui_script: ok"
