# The UI font: DejaVu Sans Bold from Debian's fonts-dejavu-core, copied with its licence into the
# build's assets folder (fonts/) at build time. The UI library also learns that folder, so tests
# and the game find the font without any environment.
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
add_custom_target(lurk_font_assets ALL
  DEPENDS ${LURK_FONT_DIR}/DejaVuSans-Bold.ttf ${LURK_FONT_DIR}/DejaVuSans-LICENSE.txt)
if(TARGET lurk_engine_ui)
  add_dependencies(lurk_engine_ui lurk_font_assets)
  target_compile_definitions(lurk_engine_ui PRIVATE LURK_BUILD_ASSETS_DIR="${PROJECT_BINARY_DIR}/assets")
endif()
