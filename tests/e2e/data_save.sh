#!/usr/bin/env bash
# The profile from outside: a first run creates GameData.gd, a second run loads it, a damaged
# save starts a fresh profile and is kept beside as .bad, --dump-save prints it as JSON, and
# --reset-data removes it. Usage: data_save.sh LURK_BINARY SCRATCH_DIR
set -euo pipefail
lurk="$1"
scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch"
data="$scratch/data"

fail() { echo "FAIL: $*" >&2; exit 1; }
expect_in() { grep -qF -- "$1" "$2" || fail "'$1' not in $2"; }

"$lurk" --headless --frames 120 --data-dir "$data" >"$scratch/run1.log" 2>&1
expect_in "[LoadData] Error GameData NOT found" "$scratch/run1.log"
expect_in "CreateData in " "$scratch/run1.log"
[ -s "$data/GameData.gd" ] || fail "no GameData.gd after the first run"

"$lurk" --headless --frames 120 --data-dir "$data" >"$scratch/run2.log" 2>&1
expect_in "[LoadData] Done: GameData" "$scratch/run2.log"
expect_in "LoadData in " "$scratch/run2.log"

"$lurk" --dump-save --data-dir "$data" >"$scratch/dump.json"
expect_in '"$type": "GameData"' "$scratch/dump.json"
expect_in '"$type": "UserData"' "$scratch/dump.json"
expect_in '"id": "Stage_1"' "$scratch/dump.json"
grep -q '"session": 1,' "$scratch/dump.json" || fail "relaunch within 15 minutes counted a session"

head -c 200 /dev/urandom >"$data/GameData.gd"
cp "$data/GameData.gd" "$scratch/garbage"
if "$lurk" --dump-save --data-dir "$data" >/dev/null 2>"$scratch/dump-bad.err"; then fail "--dump-save accepted garbage"; fi
expect_in "cannot read" "$scratch/dump-bad.err"
"$lurk" --headless --frames 5 --data-dir "$data" >"$scratch/run3.log" 2>&1
expect_in "[LoadData]: Exception: GameData " "$scratch/run3.log"
expect_in "CreateData in " "$scratch/run3.log"
cmp -s "$data/GameData.gd.bad" "$scratch/garbage" || fail "no copy of the damaged save"
"$lurk" --dump-save --data-dir "$data" >/dev/null || fail "the quit save did not replace the damaged file"

printf 'stale settings' >"$data/settings.dat"
"$lurk" --reset-data --data-dir "$data" >"$scratch/reset.out" 2>"$scratch/reset.err"
[ "$(wc -l <"$scratch/reset.out")" -eq 1 ] || fail "--reset-data printed more than one line"
[ ! -e "$data/GameData.gd" ] || fail "--reset-data left GameData.gd"
if grep -q "stale settings" "$data/settings.dat" 2>/dev/null; then fail "--reset-data left the settings"; fi
if "$lurk" --dump-save --data-dir "$data" >/dev/null 2>"$scratch/dump-none.err"; then fail "--dump-save without a save"; fi
expect_in "no save file" "$scratch/dump-none.err"

# Broken catalogue data is refused by name and reason, and the run fails.
mkdir -p "$scratch/assets/data"
printf '{"list": [{"id": "Stage_1"}, {"id": "Stage_1"}]}' >"$scratch/assets/data/Stages.json"
if LURK_ASSETS_DIR="$scratch/assets" "$lurk" --headless --frames 10 --data-dir "$data" >"$scratch/broken.log" 2>&1; then
  fail "a run with a broken stage catalogue exited 0"
fi
expect_in '[LoadData] Catalogue data/Stages refused: item 1 repeats the id "Stage_1"' "$scratch/broken.log"

# Nothing but the data folder was written.
extra=$(find "$scratch" -mindepth 1 -maxdepth 1 ! -name data ! -name assets ! -name '*.log' ! -name '*.json' ! -name '*.err' ! -name '*.out' ! -name garbage)
[ -z "$extra" ] || fail "unexpected files: $extra"
echo "data_save: ok"
