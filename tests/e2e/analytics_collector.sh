#!/usr/bin/env bash
# Analytics and remote settings from outside: a loopback collector (collector.py) serves the
# remote settings and takes the event batches of three headless runs. The first run fetches the
# settings and sends the game's events; the second finds the collector gone and keeps its events
# in the offline queue; the third, with the collector back, delivers them.
set -u
lurk="$1"
scratch="$2"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$scratch" && mkdir -p "$scratch"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
collector_pid=""
start_collector() {
  rm -f "$scratch/port"
  CONFIG_BODY='{"timePlayToShowAds": 42.9, "timePlayReduceToShowAds": 7.5, "unknownKey": 1}' \
    python3 "$here/collector.py" "$scratch/port" "$scratch/batches" &
  collector_pid=$!
  for _ in $(seq 100); do [ -s "$scratch/port" ] && break; sleep 0.05; done
  port=$(cat "$scratch/port" 2>/dev/null || echo 0)
}
stop_collector() { [ -n "$collector_pid" ] && kill "$collector_pid" 2>/dev/null && wait "$collector_pid" 2>/dev/null; collector_pid=""; }
trap stop_collector EXIT

cat >"$scratch/session.txt" <<'SCRIPT'
wait 1.5
request Init
wait 0.2
request GameOver
wait 0.2
request Init
wait 0.2
request Complete
wait 2.5
SCRIPT

run() {
  "$lurk" --headless --realtime --data-dir "$scratch/data" --script "$scratch/session.txt" \
    --analytics-url "http://127.0.0.1:$1" --analytics-key e2e_key --remote-config-url "http://127.0.0.1:$1/config" \
    >"$scratch/out.txt" 2>&1
}

start_collector
[ "$port" -gt 0 ] || fail "the collector did not start"
run "$port" || fail "first run exited $?: $(tail -5 "$scratch/out.txt")"
log="$scratch/data/lurk.log"
grep -q "DoFetchRemoteData_Completed" "$log" || fail "remote settings were not fetched"
grep -q "timePlayToShowAds 42$" "$log" || fail "timePlayToShowAds did not reach the configuration as 42"
grep -q 'remote setting "unknownKey" is unknown; dropped' "$log" || fail "the unknown key was not dropped"
[ -f "$scratch/data/remote_config.json" ] || fail "the last good fetch was not kept"
grep -q "e2e_key" "$log" && fail "the api key appears in the log"
python3 - "$scratch/batches" <<'PY' || fail "the batches are not as expected"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
events = [e["event"] for b in lines for e in b["batch"]]
assert all(b["api_key"] == "e2e_key" for b in lines), "api key"
for name in ["dofetchremotedata_completed", "start_stage_stage_1", "lose_stage_stage_1", "win_stage_stage_1_first_win", "win_stage_stage_1"]:
    assert name in events, name + " missing from " + str(events)
assert len(lines) < len(events), "events were not batched: %d posts for %d events" % (len(lines), len(events))
first = [e for b in lines for e in b["batch"] if e["event"] == "win_stage_stage_1_first_win"][0]
assert "level" in first["properties"], first
PY
[ -s "$scratch/data/analytics/events.jsonl" ] || fail "no local event file"
stop_collector

# Second launch: nobody listens; the events wait in the offline queue and the settings come
# from the cache.
: >"$scratch/batches"
run "$port" || fail "offline run exited $?"
queued=$(wc -l <"$scratch/data/analytics/queue.jsonl" 2>/dev/null || echo 0)
[ "$queued" -gt 0 ] || fail "the offline queue is empty after a run without collector"
# The last good fetch is younger than the 12-hour cache: it answers while the server is down.
[ "$(grep -c "DoFetchRemoteData_Completed" "$scratch/data/lurk.log")" -eq 2 ] || fail "the cached settings did not answer"

# Third launch: the collector is back and receives the saved events too.
start_collector
run "$port" || fail "third run exited $?"
python3 - "$scratch/batches" "$queued" <<'PY' || fail "the saved events were not delivered"
import json, sys
events = [e for l in open(sys.argv[1]) for e in json.loads(l)["batch"]]
assert len(events) >= int(sys.argv[2]) + 5, "%d events delivered" % len(events)
PY
stop_collector

if [ "$failures" -eq 0 ]; then
  echo "analytics_collector: all checks passed"
fi
exit "$failures"
