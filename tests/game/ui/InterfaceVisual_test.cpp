/*
 * Draws the stage once bare and once with a toast, a message popup and a cheer on top, then
 * compares single points of the two pictures. The popup and the toast get 40 frames to come in
 * before the cheer starts, and 30 more pass before the second picture.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderFixture.h"
#include "game/ui/InterfaceRoot.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/ToastCenter.h"
#include "game/ui/UIToast.h"

namespace lurk {
namespace {

using testing::Luma;
using testing::RenderFixture;

TEST(InterfaceVisualTest, ToastPopupAndCheerShowOverTheStage) {
  RenderFixture f;
  ASSERT_TRUE(f.ok());
  f.BuildStage();
  f.SetLightsOff(false);
  BuildInterfaceRoot(*f.world);
  auto before = f.Draw();
  UIToast::ShowNotice("Not enough money!");
  PopupMessage::Show("QUIT!?", "Do you realy want to quit!?", "Cancel", nullptr, "Quit", nullptr, true);
  for (int i = 0; i < 40; ++i) f.world->Step();
  ToastCenter::Show("LET'S GO!!!");
  for (int i = 0; i < 30; ++i) f.world->Step();
  auto shot = f.Draw();
  const float w = static_cast<float>(f.width());
  const float h = static_cast<float>(f.height());
  // The popup box (dark blue panel) sits in the middle; around it the stage is dimmed.
  const std::uint32_t box = RenderFixture::At(*shot, {w * 0.5f - w * 0.3f, h * 0.5f - h * 0.05f});
  EXPECT_LT(Luma(box), 60.0f);
  EXPECT_GT((box >> 8) & 0xFF, (box >> 24) & 0xFF) << "blue panel";
  const glm::vec2 corner(w * 0.05f, h * 0.2f);
  // Compared with the same spot in the bare picture, so the stage's own brightness does not
  // matter.
  EXPECT_LT(RenderFixture::AreaLuma(*shot, corner), RenderFixture::AreaLuma(*before, corner) * 0.5f);
  // The toast strip came down from the top.
  EXPECT_LT(RenderFixture::AreaLuma(*shot, {w * 0.85f, h - h * 0.05f}, 1), 60.0f);
  EXPECT_EQ(UIToast::Status, UIAnimStatus::IsShow);
  RenderFixture::KeepOnFailure(*shot, "interface");
}

}  // namespace
}  // namespace lurk
