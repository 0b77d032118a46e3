#!/usr/bin/env bash
# The binary's command line from outside: help, refused arguments, and a short headless run that
# prints its summary line and writes its log into the data folder.
set -u
lurk="$1"
scratch="$2"
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

out=$("$lurk" --help 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "--help exited $code"
for flag in --headless --frames --seed --data-dir --realtime --log-level --help; do
  grep -q -- "$flag" <<<"$out" || fail "--help does not list $flag"
done

for args in "--bogus" "--frames x" "--frames" "--log-level loud"; do
  # shellcheck disable=SC2086
  err=$("$lurk" $args 2>&1 >/dev/null)
  code=$?
  [ "$code" -eq 2 ] || fail "'$args' exited $code, expected 2"
  grep -q "usage:" <<<"$err" || fail "'$args' printed no usage on stderr"
done

out=$("$lurk" --headless --frames 600 --data-dir "$scratch/d" 2>&1)
code=$?
[ "$code" -eq 0 ] || fail "headless run exited $code: $out"
grep -Eq '^\[App\] 600 frames, 10\.00 simulated s, [0-9]+ ms wall$' <<<"$out" || fail "no summary line in: $out"
[ -f "$scratch/d/lurk.log" ] || fail "no lurk.log in the data folder"
grep -q "600 frames" "$scratch/d/lurk.log" 2>/dev/null || fail "the summary line is not in lurk.log"

if [ "$failures" -eq 0 ]; then
  echo "cli: all checks passed"
fi
exit "$failures"
