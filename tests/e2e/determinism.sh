#!/usr/bin/env bash
# The same seed and flags give the same game on a loaded machine: a session of two stages played
# by the bot and a cut-off run in the middle of a stage, each run twice — once alone, once sharing
# one CPU with a busy loop — give byte-identical result lines, screenshots and save (but for its
# calendar stamps). And the game does not depend on whether anything draws it.
set -u
lurk="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Pinning the game and the busy loop to the same CPU makes the game's worker threads wait for it.
pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c 0)
hog=""
stop_hog() { [ -n "$hog" ] && kill "$hog" 2>/dev/null; hog=""; }
trap stop_hog EXIT

# session NAME ARGS...: one run alone and one beside the busy loop; compares what they leave.
session() {
  local name=$1
  shift
  for how in alone loaded; do
    local dir="$scratch/$name-$how"
    mkdir -p "$dir"
    if [ "$how" = loaded ]; then
      "${pin[@]}" bash -c 'while :; do :; done' &
      hog=$!
    fi
    "${pin[@]}" "$lurk" --headless --data-dir "$dir/data" --screenshot "$dir/shot.png" "$@" >"$dir/out" 2>"$dir/err"
    echo $? >"$dir/rc"
    stop_hog
    grep -E '^(result|session):' "$dir/out" >"$dir/lines"
    # The calendar stamps of the profile (first opened, last updated) are the wall clock's by
    # design; everything else must match.
    "$lurk" --dump-save --data-dir "$dir/data" 2>&1 |
      sed -E 's#"[0-9]{1,2}/[0-9]{1,2}/[0-9]{4} [0-9]{1,2}:[0-9]{2}:[0-9]{2} [AP]M"#"<date>"#g' >"$dir/save"
  done
  local a="$scratch/$name-alone" b="$scratch/$name-loaded"
  [ "$(cat "$a/rc")" = "$(cat "$b/rc")" ] || fail "$name: exit $(cat "$a/rc") alone, $(cat "$b/rc") loaded"
  cmp -s "$a/lines" "$b/lines" || fail "$name: result lines differ: $(cat "$a/lines") / $(cat "$b/lines")"
  cmp -s "$a/shot.png" "$b/shot.png" || fail "$name: the screenshots differ"
  cmp -s "$a/save" "$b/save" || fail "$name: the saves differ: $(diff "$a/save" "$b/save" | head -4)"
  [ -s "$a/shot.png" ] || fail "$name: no screenshot"
}

session stages --autoplay win --stages 2
[ "$(grep -c '^result:' "$scratch/stages-alone/lines")" -eq 2 ] || fail "the session gave no two results"
# Cut off in the middle of the second stage's play, items and all.
session middle --autoplay human --online --seed 3 --frames 900

# A headless run that takes no picture skips the work done only for drawing (figure poses, faded
# walls); one that ends in a picture prepares every frame for drawing. The whole twelve-stage bot
# session must come out the same either way, line for line.
drawn="$scratch/drawn" plain="$scratch/plain"
mkdir -p "$drawn" "$plain"
"$lurk" --headless --data-dir "$plain/data" --autoplay human --stages 12 --seed 3 >"$plain/out" 2>&1 ||
  fail "the undrawn session exited $?"
"$lurk" --headless --data-dir "$drawn/data" --autoplay human --stages 12 --seed 3 --screenshot "$drawn/shot.png" \
  >"$drawn/out" 2>&1 || fail "the drawn session exited $?"
grep -E '^(result|session):' "$plain/out" >"$plain/lines"
grep -E '^(result|session):' "$drawn/out" >"$drawn/lines"
[ "$(grep -c '^result:' "$plain/lines")" -eq 12 ] || fail "the undrawn session gave $(grep -c '^result:' "$plain/lines") results"
cmp -s "$plain/lines" "$drawn/lines" || fail "drawing changes the game: $(diff "$plain/lines" "$drawn/lines" | head -4)"

[ "$failures" -eq 0 ] && echo "determinism: all checks passed"
exit "$failures"
