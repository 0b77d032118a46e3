#!/usr/bin/env bash
# The first game teaches: on a fresh profile each hint shows once when its moment comes (walking at
# the start, the attack button, a body to hide), is remembered in the settings, does not come back
# in the next game, and comes back after --reset-data.
set -u
lurk="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
data="$scratch/data"
play() { "$lurk" --headless --data-dir "$data" --stage Stage_9 --autoplay win >"$scratch/$1.out" 2>&1; }

play first
for hint in walk strike clean; do
  n=$(grep -c "\[Hints\] $hint at frame" "$scratch/first.out")
  [ "$n" -eq 1 ] || fail "the $hint hint showed $n times in the first game"
done
dupes=$(grep -o '\[Hints\] [a-z]*' "$scratch/first.out" | sort | uniq -d)
[ -z "$dupes" ] || fail "hints shown twice: $dupes"

play second
grep -q '\[Hints\] \(walk\|strike\|clean\)' "$scratch/second.out" && fail "a hint came back in the next game: $(grep '\[Hints\]' "$scratch/second.out")"

"$lurk" --headless --data-dir "$data" --reset-data >/dev/null 2>&1 || fail "--reset-data failed"
play third
grep -q '\[Hints\] walk at frame' "$scratch/third.out" || fail "the walk hint did not come back after --reset-data"

[ "$failures" -eq 0 ] && echo "hints: all checks passed"
exit "$failures"
