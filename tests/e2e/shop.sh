#!/usr/bin/env bash
# The shop through the real screens: the free coins, a skin bought from the skin shop, a second
# one refused for want of coins, and after a relaunch the bought skin still equipped and the
# balance what the purchase left.
set -u
LURK="$1"
DIR="$2"
rm -rf "$DIR"
mkdir -p "$DIR"
fail() { echo "FAIL: $*"; exit 1; }
ITEMS=Canvas/PopupSkin/Sheet/Viewport/Items

# 900 frames (15 s of game time) cover the one-second start-up and both 5 s backend time-outs,
# whatever the worker threads answer on a loaded machine.
cat > "$DIR/buy.txt" <<SCRIPT
frames 900
expect-state Idle
wait-ui Canvas/Toast/Lane/Strip/Content hidden
tap-ui Canvas/MainScreen/GiftButton
frames 40
tap-ui Canvas/PopupReward/Box/ClaimByAdsButton
frames 150
# The video's loading notice goes first.
wait-ui Canvas/Toast/Lane/Strip/Content hidden
tap-ui Canvas/MainScreen/SkinButton
frames 40
expect-state InShop
tap-ui $ITEMS/Skin_Azure/Gold
frames 5
expect-ui $ITEMS/Skin_Azure/Equipped visible
expect-ui $ITEMS/Skin_Crimson/Equip visible
tap-ui $ITEMS/Skin_Violet/Gold
frames 5
expect-ui $ITEMS/Skin_Violet/Gold visible
tap-ui Canvas/PopupSkin/Sheet/Back
frames 40
expect-state Idle
expect-ui Canvas/PopupSkin hidden
quit
SCRIPT
out=$("$LURK" --headless --data-dir "$DIR/data" --script "$DIR/buy.txt" 2>&1); code=$?
[ "$code" -eq 0 ] || fail "buying run exited $code: $out"

save=$("$LURK" --headless --data-dir "$DIR/data" --dump-save 2>&1) || fail "no save to dump: $save"
check=$(printf '%s' "$save" | python3 -c '
import json, sys
d = json.load(sys.stdin)
skins = {s["id"]: s for s in d["skins"]}
print(d["user"]["coin"], skins.get("Skin_Azure", {}).get("isUnlocked"), skins.get("Skin_Azure", {}).get("isSelected"),
      "Skin_Violet" in skins)')
[ "$check" = "30 True True False" ] || fail "saved coins/skins wrong ($check): $save"

cat > "$DIR/again.txt" <<SCRIPT
frames 900
wait-ui Canvas/Toast/Lane/Strip/Content hidden
tap-ui Canvas/MainScreen/SkinButton
frames 40
expect-ui $ITEMS/Skin_Azure/Equipped visible
expect-ui $ITEMS/Skin_Crimson/Equip visible
quit
SCRIPT
out=$("$LURK" --headless --data-dir "$DIR/data" --script "$DIR/again.txt" 2>&1); code=$?
[ "$code" -eq 0 ] || fail "relaunch run exited $code: $out"
echo "shop: ok"
