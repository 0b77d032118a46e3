// One skin of the skin catalogue: shop pictures, the body colour and the outfit and hat to show.
// Only its SaveData part is saved.
#pragma once

#include <glm/vec4.hpp>

#include <string>
#include <string_view>

#include "game/data/SaveData.h"

namespace lurk {

class SkinData : public SaveData {
 public:
  static constexpr std::string_view SaveTypeName = "SkinData";
  using SaveData::SaveData;

  std::string main;        // resource id of the shop icon
  std::string background;  // resource id of the shop background
  // The impostor's body material; stages are flat-shaded, so the material is its colour (RGBA).
  glm::vec4 bodyMat{1.0f, 1.0f, 1.0f, 1.0f};
  std::string outfitId;  // name of the outfit object to show
  std::string hatId;     // name of the hat object to show
};

}  // namespace lurk
