#!/usr/bin/env bash
# lurk --check-stage: every shipped stage passes with a one-line summary; broken templates fail
# with the message that names what is wrong.
set -u
lurk="$1"
scratch="$2"
assets="${LURK_ASSETS_DIR:-$(dirname "$0")/../../assets}"
mkdir -p "$scratch"
fail=0

for stage in "$assets"/stages/*.json; do
  out=$("$lurk" --check-stage "$stage" 2>"$scratch/err")
  rc=$?
  if [ $rc -ne 0 ] || ! [[ "$out" =~ ^[A-Za-z0-9_-]+:\ [0-9]+\ routes,\ [0-9]+\ points,\ [0-9]+\ portals,\ walkable\ area\ [0-9.]+\ m2$ ]]; then
    echo "FAIL: $stage (rc $rc): $out $(cat "$scratch/err")"
    fail=1
  else
    echo "ok: $out"
  fi
done

# expect_failure NAME JSON MESSAGE
expect_failure() {
  printf '%s' "$2" >"$scratch/$1.json"
  "$lurk" --check-stage "$scratch/$1.json" >"$scratch/$1.out" 2>"$scratch/$1.err"
  rc=$?
  if [ $rc -eq 0 ] || ! grep -qF -- "$3" "$scratch/$1.err"; then
    echo "FAIL: $1 (rc $rc), expected '$3' in: $(cat "$scratch/$1.err")"
    fail=1
  else
    echo "ok: $1 refused"
  fi
}

head='"format": "lurk-stage", "version": 1, "id": "Broken"'
floor='"floors": [{ "center": [0, 0, 0], "size": [10, 10] }]'
spawns='"spawnPoints": [[0, 0, 0], [2, 0, 0]]'
route='"schedules": [{ "points": [{ "tag": "A", "position": [1, 0, 1], "scheduleType": "WAIT", "time": 1 }] }]'

expect_failure not_json '{ "format": "lurk-stage", ' 'not valid JSON'
expect_failure no_route "{ $head, $floor, $spawns, \"schedules\": [] }" 'Please add enemy schedule in this level!!!'
expect_failure empty_route "{ $head, $floor, $spawns, \"schedules\": [{ \"points\": [] }] }" \
  'Route_0 has no any schedule. Please config it again!!!'
expect_failure no_floor "{ $head, \"floors\": [], $spawns, $route }" 'Broken => NavMeshSurface is not exist in children!!!'
expect_failure wrong_type "{ $head, $floor, $spawns, \"schedules\": [{ \"points\": [{ \"tag\": \"A\", \"position\": [1, 0, 1], \"scheduleType\": \"WAIT\", \"time\": \"long\" }] }] }" \
  'schedules[0].points[0].time: expected a number'
expect_failure off_mesh "{ $head, $floor, $spawns, \"schedules\": [{ \"points\": [{ \"tag\": \"Far\", \"position\": [40, 0, 40], \"scheduleType\": \"WAIT\", \"time\": 1 }] }] }" \
  "Route_0 stop 0 ('Far') is not on the navigation mesh"
expect_failure unknown_theme "{ $head, \"theme\": \"moon\", $floor, $spawns, $route }" \
  "theme: 'moon' is not one of labs, engine, canteen, greenhouse, cargo, bridge"
expect_failure unknown_prop "{ $head, $floor, \"props\": [{ \"kind\": \"Sofa\", \"position\": [0, 0, 0] }], $spawns, $route }" \
  "props[0].kind: 'Sofa' is not one of Console, Crate, Table, Pipe, Plant"
# The impostor's start: at least 4 m from every crew start, and out of its sight (a wall or a prop
# between, or beyond 10 m).
far_route='"schedules": [{ "points": [{ "tag": "A", "position": [3, 0, 3], "scheduleType": "WORK", "time": 1 }] }]'
expect_failure start_near "{ $head, $floor, $spawns, $far_route }" \
  'spawnPoints[0] is 2.0 m from the crew start spawnPoints[1]; the impostor starts at least 4 m from the crew'
expect_failure start_seen "{ $head, $floor, \"spawnPoints\": [[-4, 0, 0], [3, 0, 0]], $far_route }" \
  'spawnPoints[0] is in sight of the crew start spawnPoints[1] (7.0 m, nothing between)'
hidden="{ $head, $floor, \"props\": [{ \"kind\": \"Crate\", \"position\": [-2.5, 0, 0] }], \"spawnPoints\": [[-4, 0, 0], [3, 0, 0]], $far_route }"
printf '%s' "$hidden" >"$scratch/hidden.json"
if ! "$lurk" --check-stage "$scratch/hidden.json" >/dev/null 2>"$scratch/hidden.err"; then
  echo "FAIL: a start behind a crate was refused: $(cat "$scratch/hidden.err")"
  fail=1
fi

# Vent networks: each network needs at least two vents; two networks of two pass.
vents() { printf '"portals": [%s]' "$1"; }
two_networks=$(vents '{ "portIndex": 0, "position": [-4, 0, -4] }, { "portIndex": 1, "position": [4, 0, -4], "network": 1 }, { "portIndex": 2, "position": [-4, 0, 4] }, { "portIndex": 3, "position": [4, 0, 4], "network": 1 }')
printf '%s' "{ $head, $floor, \"spawnPoints\": [[-4, 0, 0], [4, 0, 0]], $far_route, \"walls\": [{ \"center\": [0, 0, 0], \"size\": [0.5, 3, 10] }], $two_networks }" >"$scratch/networks.json"
if ! out=$("$lurk" --check-stage "$scratch/networks.json" 2>"$scratch/networks.err") || [[ "$out" != *" 4 portals,"* ]]; then
  echo "FAIL: a stage with two vent networks was refused: $out $(cat "$scratch/networks.err")"
  fail=1
fi
lone=$(vents '{ "portIndex": 0, "position": [-4, 0, -4] }, { "portIndex": 1, "position": [4, 0, -4], "network": 2 }, { "portIndex": 2, "position": [-4, 0, 4] }')
expect_failure lone_vent "{ $head, $floor, \"spawnPoints\": [[-4, 0, 0], [4, 0, 0]], $far_route, \"walls\": [{ \"center\": [0, 0, 0], \"size\": [0.5, 3, 10] }], $lone }" \
  'portals[1] is the only vent of network 2; a network needs at least two vents'

"$lurk" --check-stage "$scratch/does-not-exist.json" >/dev/null 2>&1 && { echo "FAIL: a missing file passed"; fail=1; }
exit $fail
