// lurk_icons: draws the interface's pictures (icons, discs, rings, the rounded panel) and packs
// them into one atlas at build time.
//
//   lurk_icons OUT_DIR           writes OUT_DIR/ui/atlas.png and atlas.json (to look at) and
//                                atlas.bin (what the game reads: the same, ready for the texture)
//   lurk_icons --list            prints the name of every picture, one a line
#include <cstdio>
#include <string>

#include "Atlas.h"
#include "Pictures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lurk_icons OUT_DIR | --list\n");
    return 2;
  }
  const std::string arg = argv[1];
  if (arg == "--list") {
    for (const icons::Picture& p : icons::Pictures()) std::printf("%s\n", p.name.c_str());
    return 0;
  }
  const icons::Atlas atlas = icons::Pack(icons::Pictures());
  if (!icons::WriteAtlas(atlas, arg + "/ui/atlas.png", arg + "/ui/atlas.json")) return 1;
  if (!icons::WriteAtlasBlob(atlas, arg + "/ui/atlas.bin")) return 1;
  std::printf("ui/atlas.png %d x %d, %zu pictures\n", atlas.width, atlas.height, atlas.placed.size());
  return 0;
}
