/*
 * Turns the vector pictures into one texture and writes it out in two forms. Pack lays the
 * pictures out in rows, sizes the pixel buffer once the last row is known, then rasterises each
 * picture into its place. The resulting Atlas is only read by the writers: WriteAtlas produces a
 * PNG plus the text from IndexJson, and WriteAtlasBlob produces a single binary file. Both writers
 * return false at the first failure, after printing the path to stderr.
 */
#include "Atlas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace icons {

std::vector<std::uint8_t> Rasterise(const Picture& picture) {
  const int n = picture.size;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(n) * n * 4);
  const float px = 1.0f / static_cast<float>(n);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      // Distance in pixels to the edge at the pixel's centre: a one-pixel-wide smooth step.
      const V2 p{(static_cast<float>(x) + 0.5f) * px, (static_cast<float>(y) + 0.5f) * px};
      // Shapes are sampled in 0..1 units across the picture, negative inside; dividing by the
      // pixel's width turns that distance into pixels.
      const float d = picture.shape(p) / px;
      // An edge through the pixel's centre (d = 0) gives 0.5, stored as alpha 128; d = -0.25 gives
      // 0.75, stored as 191. Half a pixel or more inside is fully opaque.
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      std::uint8_t* o = &rgba[(static_cast<std::size_t>(y) * n + x) * 4];
      o[0] = o[1] = o[2] = 255;
      o[3] = static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  return rgba;
}

Atlas Pack(const std::vector<Picture>& pictures, int width, int gutter) {
  std::vector<const Picture*> order;
  for (const Picture& p : pictures) order.push_back(&p);
  // Ties in size break by name, so with distinct names the layout doesn't depend on the order of
  // `pictures`.
  std::stable_sort(order.begin(), order.end(), [](const Picture* a, const Picture* b) {
    return a->size != b->size ? a->size > b->size : a->name < b->name;
  });
  Atlas atlas;
  atlas.width = width;
  int x = 0, y = 0, rowHeight = 0;
  for (const Picture* p : order) {
    const int cell = p->size + 2 * gutter;
    // With the default 1024 width and gutter 6, a 192 px picture takes a 204 px cell: five fill
    // 1020 px and the sixth starts a new row. `width` must hold the largest cell.
    if (x + cell > width) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    // The stored rectangle leaves the gutter out: the first picture sits at (6, 6), not (0, 0).
    atlas.placed.push_back({p->name, x + gutter, y + gutter, p->size, p->size, p->border});
    x += cell;
    rowHeight = std::max(rowHeight, cell);
  }
  // Rows of four pixels: any height is a valid texture for GLES 3, mipmaps included.
  const int height = (y + rowHeight + 3) / 4 * 4;
  atlas.height = height;
  atlas.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
  // Transparent white, so filtering at an icon's edge fades its own colour, not black.
  for (std::size_t i = 0; i < atlas.rgba.size(); i += 4)
    atlas.rgba[i] = atlas.rgba[i + 1] = atlas.rgba[i + 2] = 255;

  // Pairs placed[i] with order[i], which holds only while `placed` is still in packing order.
  for (std::size_t i = 0; i < order.size(); ++i) {
    const Placed& at = atlas.placed[i];
    const std::vector<std::uint8_t> pixels = Rasterise(*order[i]);
    // Each gutter pixel repeats the nearest edge pixel of the picture.
    for (int gy = -gutter; gy < at.h + gutter; ++gy) {
      for (int gx = -gutter; gx < at.w + gutter; ++gx) {
        const int sx = std::clamp(gx, 0, at.w - 1);
        const int sy = std::clamp(gy, 0, at.h - 1);
        const std::uint8_t* s = &pixels[(static_cast<std::size_t>(sy) * at.w + sx) * 4];
        std::uint8_t* d = &atlas.rgba[(static_cast<std::size_t>(at.y + gy) * width + at.x + gx) * 4];
        std::copy(s, s + 4, d);
      }
    }
  }
  // Sorting by name has to wait until the pixels are copied, since the loop above matches entries
  // by index.
  std::sort(atlas.placed.begin(), atlas.placed.end(),
            [](const Placed& a, const Placed& b) { return a.name < b.name; });
  return atlas;
}

// Names are written as they are, without escaping, so they must not contain quotes, backslashes or
// control characters.
std::string IndexJson(const Atlas& atlas, const std::string& imageName) {
  std::ostringstream o;
  o << "{\n  \"image\": \"" << imageName << "\",\n  \"width\": " << atlas.width
    << ",\n  \"height\": " << atlas.height << ",\n  \"sprites\": {\n";
  for (std::size_t i = 0; i < atlas.placed.size(); ++i) {
    const Placed& p = atlas.placed[i];
    o << "    \"" << p.name << "\": {\"x\": " << p.x << ", \"y\": " << p.y << ", \"w\": " << p.w
      << ", \"h\": " << p.h;
    // A picture with no border gets no "border" key; otherwise the one value is repeated for all
    // four sides.
    if (p.border > 0)
      o << ", \"border\": [" << p.border << ", " << p.border << ", " << p.border << ", " << p.border << "]";
    o << "}" << (i + 1 < atlas.placed.size() ? "," : "") << "\n";
  }
  o << "  }\n}\n";
  return o.str();
}

bool WriteAtlas(const Atlas& atlas, const std::string& pngPath, const std::string& jsonPath) {
  std::error_code ec;
  // The error code is not examined: if the directory can't be made, the PNG write below fails and
  // reports it.
  std::filesystem::create_directories(std::filesystem::path(pngPath).parent_path(), ec);
  if (stbi_write_png(pngPath.c_str(), atlas.width, atlas.height, 4, atlas.rgba.data(), atlas.width * 4) ==
      0) {
    std::fprintf(stderr, "lurk_icons: cannot write %s\n", pngPath.c_str());
    return false;
  }
  std::ofstream json(jsonPath, std::ios::binary | std::ios::trunc);
  // Only the file name goes into the index, without the PNG's directory.
  json << IndexJson(atlas, std::filesystem::path(pngPath).filename().string());
  if (!json) {
    std::fprintf(stderr, "lurk_icons: cannot write %s\n", jsonPath.c_str());
    return false;
  }
  return true;
}

bool WriteAtlasBlob(const Atlas& atlas, const std::string& path) {
  std::vector<std::uint8_t> index;
  // Shifting out the low byte first gives the same bytes on any host: 1024 becomes 00 04 00 00.
  auto u32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  // The index is built in memory first because the header must state its size in bytes. An entry
  // takes 2 + name length + 32 bytes, so "coin" takes 38.
  for (const Placed& p : atlas.placed) {
    index.push_back(static_cast<std::uint8_t>(p.name.size()));
    index.push_back(static_cast<std::uint8_t>(p.name.size() >> 8));
    index.insert(index.end(), p.name.begin(), p.name.end());
    for (int v : {p.x, p.y, p.w, p.h, p.border, p.border, p.border, p.border})
      u32(index, static_cast<std::uint32_t>(v));
  }
  std::vector<std::uint8_t> head = {'L', 'U', 'R', 'K', 'A', 'T', 'L', 'S'};
  for (std::size_t v : {std::size_t{1}, static_cast<std::size_t>(atlas.width),
                        static_cast<std::size_t>(atlas.height), atlas.placed.size(), index.size()})
    u32(head, static_cast<std::uint32_t>(v));
  // Writing beside the target and renaming at the end means a failed write leaves the file at
  // `path` as it was.
  const std::string tmp = path + ".tmp";
  std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
  out.write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
  out.write(reinterpret_cast<const char*>(atlas.rgba.data()),
            static_cast<std::streamsize>(atlas.rgba.size()));
  // Closing flushes the buffer, so the check below also catches late write errors, and the file is
  // complete before it is renamed.
  out.close();
  if (!out || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::fprintf(stderr, "lurk_icons: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace icons
