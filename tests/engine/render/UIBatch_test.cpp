#include "engine/render/UIBatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Texture.h"

namespace lurk {
namespace {

// A list of one quad per texture given, each with its own clip (or none).
UIDrawList Quads(const std::vector<const Texture*>& textures, const std::vector<glm::vec4>& clips = {}) {
  UIDrawList list;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    const bool clipped = i < clips.size();
    list.Use(textures[i], clipped, clipped ? clips[i] : glm::vec4(0.0f));
    const float x = static_cast<float>(i);
    const std::uint32_t first = list.AddVertex({x, 0, 0}, {0, 0}, 0xFFFFFFFFu);
    list.AddVertex({x + 1, 0, 0}, {1, 0}, 0xFFFFFFFFu);
    list.AddVertex({x + 1, 1, 0}, {1, 1}, 0xFFFFFFFFu);
    list.AddVertex({x, 1, 0}, {0, 1}, 0xFFFFFFFFu);
    list.AddQuad(first);
  }
  return list;
}

TEST(UIBatchTest, AlternatingTexturesShareOneCallAndEachQuadSamplesItsOwn) {
  Texture panel(4, 4), font(4, 4);
  UIBatch batch;
  batch.Add(Quads({&panel, &font, &panel, nullptr, &font}));
  ASSERT_EQ(batch.calls.size(), 1u);
  const UIBatch::Call& call = batch.calls[0];
  EXPECT_EQ(call.textureCount, 3);
  EXPECT_EQ(call.indexCount, 30u);
  const Texture* expected[] = {&panel, &font, &panel, nullptr, &font};
  for (std::size_t quad = 0; quad < 5; ++quad) {
    for (std::size_t k = 0; k < 6; ++k) {
      const std::uint32_t v = batch.indices[quad * 6 + k];
      EXPECT_EQ(v / 4, quad) << "drawing order is kept";
      const int unit = static_cast<int>(batch.vertices[v].unit);
      EXPECT_EQ(call.textures[static_cast<std::size_t>(unit)], expected[quad]) << "quad " << quad;
    }
  }
}

TEST(UIBatchTest, ANewCallStartsWhenTheUnitsAreFullOrTheClipChanges) {
  std::vector<std::unique_ptr<Texture>> owned;
  std::vector<const Texture*> nine;
  for (int i = 0; i < UIBatch::kTextureUnits + 1; ++i) {
    owned.push_back(std::make_unique<Texture>(2, 2));
    nine.push_back(owned.back().get());
  }
  UIBatch full;
  full.Add(Quads(nine));
  ASSERT_EQ(full.calls.size(), 2u);
  EXPECT_EQ(full.calls[0].textureCount, UIBatch::kTextureUnits);
  EXPECT_EQ(full.calls[1].firstIndex, full.calls[0].indexCount);
  EXPECT_EQ(full.calls[1].textures[0], nine.back());
  UIBatch pairs;  // two units a call, as the window's renderer draws
  pairs.unitsPerCall = 2;
  pairs.Add(Quads(nine));
  ASSERT_EQ(pairs.calls.size(), 5u);
  EXPECT_EQ(pairs.calls[4].textures[0], nine.back());
  EXPECT_EQ(pairs.calls[4].firstIndex, 4u * pairs.calls[0].indexCount) << "drawing order is kept";

  const glm::vec4 view(0, 0, 100, 200), other(0, 0, 50, 50);
  UIBatch clipped;
  clipped.Add(Quads({nine[0], nine[0], nine[0], nine[0]}, {view, view, other}));
  ASSERT_EQ(clipped.calls.size(), 3u);  // the view's two quads, the other clip, no clip
  EXPECT_EQ(clipped.calls[0].indexCount, 12u);
  EXPECT_EQ(clipped.calls[1].clip, other);
  EXPECT_FALSE(clipped.calls[2].clipped);
}

// A call that samples two textures pays for both at each of its pixels: small text and icons share,
// a large picture gets a call of its own texture alone.
TEST(UIBatchTest, ALargePictureDoesNotShareACallWithAnotherTexture) {
  Texture atlas(4, 4), font(4, 4);
  auto add = [](UIDrawList& list, const Texture* t, float side) {
    list.Use(t, false, glm::vec4(0.0f));
    const std::uint32_t first = list.AddVertex({0, 0, 0}, {0, 0}, 0xFFFFFFFFu);
    list.AddVertex({side, 0, 0}, {1, 0}, 0xFFFFFFFFu);
    list.AddVertex({side, side, 0}, {1, 1}, 0xFFFFFFFFu);
    list.AddVertex({0, side, 0}, {0, 1}, 0xFFFFFFFFu);
    list.AddQuad(first);
  };
  // (A list joins a run of quads of one texture into one command: the batch decides per command.)
  UIDrawList list;
  add(list, &font, 10);   // a label
  add(list, &atlas, 10);  // an icon beside it: shares
  add(list, &font, 10);
  add(list, &atlas, 300);  // a large disc: a call with two textures would cover too much
  add(list, &font, 10);    // text after it starts again
  add(list, &atlas, 10);
  UIBatch batch;
  batch.unitsPerCall = 2;
  batch.sharedAreaLimit = 20000.0f;
  batch.Add(list);
  ASSERT_EQ(batch.calls.size(), 3u);
  EXPECT_EQ(batch.calls[0].textureCount, 2);
  EXPECT_EQ(batch.calls[0].indexCount, 18u);
  EXPECT_EQ(batch.calls[1].textureCount, 1);
  EXPECT_EQ(batch.calls[1].textures[0], &atlas);
  EXPECT_EQ(batch.calls[1].indexCount, 6u);
  EXPECT_EQ(batch.calls[2].textureCount, 2);
  EXPECT_EQ(batch.calls[2].firstIndex, 24u) << "drawing order is kept";
  UIBatch unlimited;  // without a limit everything shares what the units allow
  unlimited.unitsPerCall = 2;
  unlimited.Add(list);
  EXPECT_EQ(unlimited.calls.size(), 1u);
}

TEST(UIBatchTest, ListsOfSeveralCanvasesJoinWithTheirVerticesOffset) {
  Texture a(2, 2), b(2, 2);
  UIBatch batch;
  batch.Add(Quads({&a, &b}));
  batch.Add(UIDrawList{});  // an empty canvas adds nothing
  batch.Add(Quads({&b}));
  ASSERT_EQ(batch.calls.size(), 1u);
  ASSERT_EQ(batch.vertices.size(), 12u);
  EXPECT_EQ(batch.indices[12], 8u) << "the second canvas's first vertex";
  EXPECT_EQ(batch.vertices[8].unit, 1.0f);
  batch.Clear();
  EXPECT_TRUE(batch.empty());
  EXPECT_TRUE(batch.calls.empty());
}

}  // namespace
}  // namespace lurk
