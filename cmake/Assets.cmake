# Assets are read from the source tree's assets/ folder (or LURK_ASSETS_DIR at run time).
# Generated assets (sounds, music, icons, the font) are made by tools/ into the build's assets folder.
# The browser build runs no host tools: it packs what a native build generated (WebPackage.cmake).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebPackage.cmake)
  return()
endif()

# --- Sounds and music: tools/synth makes every effect and music loop into <build>/assets ---
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
file(GLOB LURK_SYNTH_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/synth/*.cpp)
add_executable(lurk_synth ${LURK_SYNTH_SOURCES})
target_compile_options(lurk_synth PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${LURK_WERROR}>:-Werror>)
# The synthesiser is slow unoptimised and its output does not depend on the build type.
target_compile_options(lurk_synth PRIVATE -O2)
pkg_check_modules(EBUR128 REQUIRED IMPORTED_TARGET libebur128)
target_link_libraries(lurk_synth PRIVATE PkgConfig::VORBISENC PkgConfig::VORBISFILE PkgConfig::EBUR128)
set(LURK_SOUND_STAMP ${PROJECT_BINARY_DIR}/assets/.sounds.stamp)
add_custom_command(
  OUTPUT ${LURK_SOUND_STAMP}
  COMMAND lurk_synth ${PROJECT_BINARY_DIR}/assets > ${PROJECT_BINARY_DIR}/assets/sound-levels.txt
  COMMAND ${CMAKE_COMMAND} -E touch ${LURK_SOUND_STAMP}
  DEPENDS lurk_synth
  COMMENT "Synthesising sounds and music into assets/Sounds and assets/tracks"
  VERBATIM)
add_custom_target(lurk_sounds ALL DEPENDS ${LURK_SOUND_STAMP})
if(TARGET lurk)
  add_dependencies(lurk lurk_sounds)
endif()

# ---- UI font (see FontAssets.cmake) ----
include(${CMAKE_CURRENT_LIST_DIR}/FontAssets.cmake)

# ---- UI atlas (see IconAssets.cmake) ----
include(${CMAKE_CURRENT_LIST_DIR}/IconAssets.cmake)

# ---- Stage navigation meshes (see NavMeshAssets.cmake; the baker is built with the game) ----
if(NOT LURK_ENGINE_ONLY)
  include(${CMAKE_CURRENT_LIST_DIR}/NavMeshAssets.cmake)
endif()
