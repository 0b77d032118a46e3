#!/usr/bin/env bash
# Stage starts read the navigation meshes the build made beside the stages, and a damaged one is
# only slower: it is named in one line, built at load, and the game plays out the same.
set -u
lurk="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch/damaged/stages"
fail=0
built="$(dirname "$lurk")/assets/stages"
if ! ls "$built"/*.nav.bytes >/dev/null 2>&1; then
  echo "FAIL: no baked navigation meshes in $built"
  exit 1
fi

"$lurk" --headless --data-dir "$scratch/good" --autoplay --stages 1 --seed 4 --log-level debug \
  >"$scratch/good.out" 2>&1
reads=$(grep -c '\[NavMesh\] read ' "$scratch/good.out")
if [ "$reads" -lt 1 ] || grep -q 'NavMesh.*building' "$scratch/good.out"; then
  echo "FAIL: stage starts did not read their meshes ($reads read):"
  grep NavMesh "$scratch/good.out"
  fail=1
fi

# The same session with every mesh file damaged (one byte of its mesh changed), found first.
python3 - "$built" "$scratch/damaged/stages" <<'PY'
import pathlib, sys
for f in pathlib.Path(sys.argv[1]).glob('*.nav.bytes'):
    b = bytearray(f.read_bytes())
    b[len(b) // 2] ^= 0x10
    (pathlib.Path(sys.argv[2]) / f.name).write_bytes(b)
PY
"$lurk" --headless --assets "$scratch/damaged" --data-dir "$scratch/damaged-data" --autoplay --stages 1 --seed 4 \
  >"$scratch/damaged.out" 2>&1
lines=$(grep -c 'NavMesh.*is not usable (checksum mismatch): building' "$scratch/damaged.out")
if [ "$lines" -ne 1 ]; then
  echo "FAIL: expected one line per stage start about the damaged file, found $lines:"
  grep NavMesh "$scratch/damaged.out"
  fail=1
fi
if ! diff <(grep -E '^(result|session):' "$scratch/good.out") <(grep -E '^(result|session):' "$scratch/damaged.out"); then
  echo "FAIL: the session played differently with meshes built at load"
  fail=1
fi
[ $fail -eq 0 ] && echo "ok: meshes read; damaged ones built at load with the same session"
exit $fail
