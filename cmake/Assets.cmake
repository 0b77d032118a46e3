# Assets are read from the source tree's assets/ folder (or LURK_ASSETS_DIR at run time).
# Generated assets (sounds, music, icons, the font) are made by tools/ into the build's assets folder.
