# The UI font: DejaVu Sans Bold from Debian's fonts-dejavu-core, copied with its licence into the
# build's assets folder (fonts/) at build time, and baked there into its glyph atlas
# (fonts/DejaVuSans-Bold.font, tools/fontbake) so the game does not bake it at every launch. The UI
# library also learns that folder, so tests and the game find the font without any environment.
set(LURK_FONT_SOURCE /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(LURK_FONT_LICENCE /usr/share/doc/fonts-dejavu-core/copyright)
set(LURK_FONT_DIR ${PROJECT_BINARY_DIR}/assets/fonts)
add_custom_command(
  OUTPUT ${LURK_FONT_DIR}/DejaVuSans-Bold.ttf ${LURK_FONT_DIR}/DejaVuSans-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${LURK_FONT_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${LURK_FONT_SOURCE} ${LURK_FONT_DIR}/DejaVuSans-Bold.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${LURK_FONT_LICENCE} ${LURK_FONT_DIR}/DejaVuSans-LICENSE.txt
  DEPENDS ${LURK_FONT_SOURCE} ${LURK_FONT_LICENCE}
  COMMENT "Copying the UI font and its licence into the assets")
# The baker shares the game's baking code, so a baked file and a launch-time bake are the same.
add_executable(lurk_fontbake ${PROJECT_SOURCE_DIR}/tools/fontbake/main.cpp
                             ${PROJECT_SOURCE_DIR}/src/engine/ui/FontBake.cpp)
target_include_directories(lurk_fontbake PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(lurk_fontbake PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${LURK_WERROR}>:-Werror> -O2)
target_link_libraries(lurk_fontbake PRIVATE PkgConfig::STB)
add_custom_command(
  OUTPUT ${LURK_FONT_DIR}/DejaVuSans-Bold.font
  COMMAND lurk_fontbake ${LURK_FONT_DIR}/DejaVuSans-Bold.ttf ${LURK_FONT_DIR}/DejaVuSans-Bold.font
  DEPENDS lurk_fontbake ${LURK_FONT_DIR}/DejaVuSans-Bold.ttf
  COMMENT "Baking the UI font's glyph atlas into assets/fonts/DejaVuSans-Bold.font"
  VERBATIM)
add_custom_target(lurk_font_assets ALL
  DEPENDS ${LURK_FONT_DIR}/DejaVuSans-Bold.ttf ${LURK_FONT_DIR}/DejaVuSans-LICENSE.txt
          ${LURK_FONT_DIR}/DejaVuSans-Bold.font)
if(TARGET lurk_engine_ui)
  add_dependencies(lurk_engine_ui lurk_font_assets)
  target_compile_definitions(lurk_engine_ui PRIVATE LURK_BUILD_ASSETS_DIR="${PROJECT_BINARY_DIR}/assets")
endif()
