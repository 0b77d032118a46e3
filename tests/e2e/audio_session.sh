#!/usr/bin/env bash
# A headless run with sound: the game opens its silent sound device (nothing is mixed headless),
# the menu music starts and every effect it plays at start is found; nothing about sound goes wrong
# in the log.
set -u
lurk="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

out=$(ALSOFT_DRIVERS=null "$lurk" --headless --frames 360 --data-dir "$scratch/d" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "headless run exited $code"
grep -q "\[Audio\] Sound device: " <<<"$out" || fail "no sound device line"
for bad in "Play Music failed!" "wait latency failed!" "There is no sound file" "is not correct!?" "[Audio] Cannot"; do
  if grep -qF -- "$bad" <<<"$out"; then fail "log says: $bad"; fi
done

if [ "$failures" -ne 0 ]; then
  echo "$out"
  exit 1
fi
echo "audio session ok"
