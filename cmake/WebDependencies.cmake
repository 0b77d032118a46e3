# The browser build's libraries: SDL2, Box2D, fmt, Ogg/Vorbis and Recast/Detour compiled to
# WebAssembly by scripts/web-deps (LURK_WEB_PREFIX); GL ES 3 (WebGL 2) and OpenAL (Web Audio) from
# emscripten itself; glm, nlohmann-json and stb are headers, taken from the Debian packages.
if(NOT LURK_WEB_PREFIX OR NOT EXISTS ${LURK_WEB_PREFIX}/.done)
  message(FATAL_ERROR "LURK_WEB_PREFIX must name the folder scripts/web-deps prints (run `make web`)")
endif()
set(P ${LURK_WEB_PREFIX})

# Only the header-only libraries' own folders are seen, never the rest of /usr/include.
set(LURK_WEB_HEADERS ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${LURK_WEB_HEADERS})
foreach(dir glm nlohmann)
  file(CREATE_LINK /usr/include/${dir} ${LURK_WEB_HEADERS}/${dir} SYMBOLIC)
endforeach()

add_library(lurk_thirdparty INTERFACE)
target_include_directories(lurk_thirdparty SYSTEM INTERFACE
  ${LURK_WEB_HEADERS} /usr/include/stb ${P}/include ${P}/include/SDL2 ${P}/include/recastnavigation)
target_compile_options(lurk_thirdparty INTERFACE -fexceptions)
target_compile_definitions(lurk_thirdparty INTERFACE GLM_FORCE_SILENT_WARNINGS)
target_link_libraries(lurk_thirdparty INTERFACE
  ${P}/lib/libSDL2.a ${P}/lib/libbox2d.a ${P}/lib/libfmt.a
  ${P}/lib/libvorbisfile.a ${P}/lib/libvorbis.a ${P}/lib/libogg.a
  ${P}/lib/libDetourCrowd.a ${P}/lib/libDetour.a ${P}/lib/libRecast.a)
target_link_options(lurk_thirdparty INTERFACE -fexceptions)
# The toolchain's library still calls its coroutine support experimental.
target_compile_options(lurk_thirdparty INTERFACE -Wno-deprecated-experimental-coroutine)
# clang 14 crashes splitting one of this file's coroutines at -O2; -O1 compiles it.
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/game/screens/GameUIManager.cpp PROPERTIES COMPILE_OPTIONS -O1)
# Debian's libstb holds the stb implementations natively; here they are compiled from its headers.
file(WRITE ${PROJECT_BINARY_DIR}/web-stb.c
  "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
  "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
  "#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb_rect_pack.h>\n"
  "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(lurk_web_stb STATIC ${PROJECT_BINARY_DIR}/web-stb.c)
target_include_directories(lurk_web_stb SYSTEM PRIVATE /usr/include/stb)
target_link_libraries(lurk_thirdparty INTERFACE lurk_web_stb)
