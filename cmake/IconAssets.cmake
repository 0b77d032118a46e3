# The interface's pictures: tools/icons draws every icon, disc, ring and the rounded panel and
# packs them into one atlas, <build>/assets/ui/atlas.png with its index atlas.json, and the same as
# atlas.bin, which the game reads straight into its texture.
file(GLOB LURK_ICONS_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/icons/*.cpp)
add_executable(lurk_icons ${LURK_ICONS_SOURCES})
target_compile_options(lurk_icons PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${LURK_WERROR}>:-Werror>)
# Like the synthesiser: optimised whatever the build type, the output does not depend on it.
target_compile_options(lurk_icons PRIVATE -O2)
target_link_libraries(lurk_icons PRIVATE PkgConfig::STB)
set(LURK_ATLAS_DIR ${PROJECT_BINARY_DIR}/assets/ui)
add_custom_command(
  OUTPUT ${LURK_ATLAS_DIR}/atlas.png ${LURK_ATLAS_DIR}/atlas.json ${LURK_ATLAS_DIR}/atlas.bin
  COMMAND lurk_icons ${PROJECT_BINARY_DIR}/assets
  DEPENDS lurk_icons
  COMMENT "Drawing the interface's icons into assets/ui/atlas.png"
  VERBATIM)
add_custom_target(lurk_ui_atlas ALL DEPENDS ${LURK_ATLAS_DIR}/atlas.png ${LURK_ATLAS_DIR}/atlas.json
                                            ${LURK_ATLAS_DIR}/atlas.bin)
if(TARGET lurk)
  add_dependencies(lurk lurk_ui_atlas)
endif()
if(TARGET lurk_engine_ui)
  add_dependencies(lurk_engine_ui lurk_ui_atlas)
endif()
