#!/usr/bin/env bash
# Headless runs draw only when asked for a picture: --screenshot writes a PNG of the last frame
# through the offscreen driver; without it no window or GL context is made at all.
set -u
LURK="$1"
DIR="$2"
rm -rf "$DIR"
mkdir -p "$DIR"
fail() { echo "FAIL: $*"; exit 1; }

out=$("$LURK" --headless --frames 30 --data-dir "$DIR/data" --screenshot "$DIR/shot.png" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "screenshot run exited $code: $out"
[ -s "$DIR/shot.png" ] || fail "no picture written: $out"
magic=$(head -c 8 "$DIR/shot.png" | od -An -tx1 | tr -d ' \n')
[ "$magic" = "89504e470d0a1a0a" ] || fail "not a PNG ($magic)"
printf '%s\n' "$out" | grep -q '\[Render\] Screenshot .*shot.png (540x960)' || fail "no screenshot line: $out"

out=$("$LURK" --headless --frames 30 --data-dir "$DIR/data" 2>&1)
[ $? -eq 0 ] || fail "plain headless run failed: $out"
if printf '%s\n' "$out" | grep -q '\[Window\]\|\[Render\]'; then fail "a plain headless run made a GL context: $out"; fi

out=$("$LURK" --headless --frames 5 --data-dir "$DIR/data" --screenshot "$DIR/no/such/dir/shot.png" 2>&1)
[ $? -ne 0 ] || fail "an unwritable screenshot path reported success: $out"
echo "screenshot: ok"
