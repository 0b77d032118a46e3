# Assets are read from the source tree's assets/ folder (or LURK_ASSETS_DIR at run time).
# Generated assets (sounds, music, icons, the font) are made by tools/ into the build's assets folder.

# ---- UI font (see FontAssets.cmake) ----
include(${CMAKE_CURRENT_LIST_DIR}/FontAssets.cmake)
