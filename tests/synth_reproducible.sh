#!/usr/bin/env bash
# The synthesiser makes the same bytes every time: a second run matches the build's assets file
# for file, effects and music alike.
set -u
synth="$1"
built="$2"
scratch="$3"
rm -rf "$scratch" && mkdir -p "$scratch"
"$synth" "$scratch" >"$scratch/levels.txt" || { echo "FAIL: the synthesiser failed: $(grep FAIL "$scratch/levels.txt")"; exit 1; }
count=0
for f in "$scratch"/Sounds/*.wav "$scratch"/tracks/*.ogg; do
  rel=${f#"$scratch"/}
  cmp -s "$f" "$built/$rel" || { echo "FAIL: $rel differs from the build's copy"; exit 1; }
  count=$((count + 1))
done
[ "$count" -gt 30 ] || { echo "FAIL: only $count files made"; exit 1; }
echo "synth: $count files, byte for byte the same"
