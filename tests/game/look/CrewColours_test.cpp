// The crew must be told apart from each other and picked out on every floor at a glance: each crew
// colour is compared with the others and with every theme's two floor tones in CIELAB (ΔE 1976,
// where about 2 is the smallest difference a person sees and over 25 reads as another colour).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/gameplay/CrewTemplates.h"
#include "game/look/StageThemes.h"

namespace lurk {
namespace {

glm::vec3 Lab(glm::vec4 srgb) {
  auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  const float r = linear(srgb.r), g = linear(srgb.g), b = linear(srgb.b);
  const float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
  const float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
  const float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}

float DeltaE(glm::vec4 a, glm::vec4 b) { return glm::length(Lab(a) - Lab(b)); }

TEST(CrewColours, EveryCrewColourStandsOutOnEveryFloorAndFromTheOtherCrew) {
  constexpr float kFromFloor = 30.0f, kFromEachOther = 20.0f;
  const auto& looks = CrewTemplates::Looks();
  int count = 0;
  const StageTheme* themes = StageThemes(count);
  ASSERT_GE(count, 6);
  for (const CrewLook& look : looks) {
    for (int t = 0; t < count; ++t) {
      for (const glm::vec4& floor : {themes[t].palette.floor, themes[t].palette.floorAlt}) {
        EXPECT_GE(DeltaE(look.bodyColor, floor), kFromFloor) << look.name << " on " << themes[t].name;
      }
    }
  }
  for (std::size_t i = 0; i < looks.size(); ++i)
    for (std::size_t j = i + 1; j < looks.size(); ++j)
      EXPECT_GE(DeltaE(looks[i].bodyColor, looks[j].bodyColor), kFromEachOther)
          << looks[i].name << " and " << looks[j].name;
}

}  // namespace
}  // namespace lurk
