# Third-party libraries, all from Debian packages (scripts/install-deps).
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
find_package(glm CONFIG REQUIRED)
find_package(box2d CONFIG REQUIRED)
find_package(nlohmann_json 3.11 CONFIG REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(OpenAL REQUIRED)
find_package(CURL REQUIRED)
# Loopback HTTP servers for tests and benchmarks only (a compiled library, pkg-config only).
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)

# Recast/Detour ship neither a CMake config nor a .pc file.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(RECAST_${lib}_LIBRARY NAMES ${lib} REQUIRED)
  add_library(recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${RECAST_${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

# Everything the engine layer may reach. Game code reaches these only through engine/.
add_library(lurk_thirdparty INTERFACE)
target_link_libraries(lurk_thirdparty INTERFACE
  SDL2::SDL2 PkgConfig::GLES PkgConfig::STB PkgConfig::VORBISFILE glm::glm box2d::box2d
  nlohmann_json::nlohmann_json fmt::fmt OpenAL::OpenAL CURL::libcurl
  recast::DetourCrowd recast::Detour recast::Recast Threads::Threads ${CMAKE_DL_LIBS})
