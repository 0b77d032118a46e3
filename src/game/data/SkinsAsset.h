// The skin catalogue (outfits, hats and body colours of the impostor).
#pragma once

#include "game/data/BaseAsset.h"
#include "game/data/SkinData.h"

namespace lurk {

class SkinsAsset : public BaseAsset<SkinData> {};

}  // namespace lurk
