// A coloured, optionally textured rectangle: simple (stretched), sliced (nine-slice, the border
// kept at its pixel size: rounded buttons) or filled (horizontally, vertically or radially up to
// the fill amount: progress bars, the joystick ring, count-downs).
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace lurk {

enum class ImageType : std::uint8_t { Simple, Sliced, Filled };
enum class FillMethod : std::uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  // Fill origins: horizontal 0 = left, 1 = right; vertical 0 = bottom, 1 = top;
  // radial 0 = bottom, 1 = right, 2 = top, 3 = left.
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  // Sliced borders are drawn at sprite pixels × this, in canvas units.
  float pixelsPerUnitMultiplier = 1.0f;

  void SetFillAmount(float amount);
  void Populate(UIMeshBuilder& builder, const UIRect& rect) override;
  glm::vec2 PreferredSize() const override;

 private:
  void PopulateSliced(UIMeshBuilder& b, const UIRect& r, const Texture* tex, std::uint32_t c) const;
  void PopulateRadial(UIMeshBuilder& b, const UIRect& r, const Texture* tex, std::uint32_t c) const;
};

}  // namespace lurk
