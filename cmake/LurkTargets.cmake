# One static library per subsystem folder (src/<layer>/<folder>), sources found by glob,
# so a new file needs no CMake edit. Executables link every library of the layers they may use in
# one group.
#
# The layers are kept apart by the build: the engine's libraries see an include folder holding only
# engine/ (a link to src/engine), so an engine file that includes a game header does not compile,
# and the engine's tests link the engine's libraries alone, so an engine file that calls into the
# game does not link.
set(LURK_ALL_LIBS "" CACHE INTERNAL "")
set(LURK_ENGINE_LIBS "" CACHE INTERNAL "")
set(LURK_ENGINE_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include/engine-only)
file(MAKE_DIRECTORY ${LURK_ENGINE_INCLUDE_DIR})
if(NOT EXISTS ${LURK_ENGINE_INCLUDE_DIR}/engine)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/engine ${LURK_ENGINE_INCLUDE_DIR}/engine SYMBOLIC)
endif()

# `layer` is engine for the engine's own libraries; anything else sees the whole of src/.
function(lurk_setup_target target)
  set(layer "${ARGV1}")
  if(layer STREQUAL "engine")
    target_include_directories(${target} PUBLIC ${LURK_ENGINE_INCLUDE_DIR})
  else()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  # g++ 12 at -O2/-O3 reports -Wrestrict inside libstdc++'s own string concatenation
  # ("x" + std::to_string(n)) where nothing overlaps; optimised builds leave that one out.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
  endif()
  if(LURK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PUBLIC LURK_VERSION="${PROJECT_VERSION}"
    LURK_SOURCE_DIR="${PROJECT_SOURCE_DIR}" GLM_FORCE_SILENT_WARNINGS)
  target_link_libraries(${target} PUBLIC lurk_thirdparty)
  if(LURK_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
  # The fuzz build instruments the whole game, so a target reaches any reader with coverage.
  # clang 14 cannot emit coroutines with coverage and the function-type check together.
  if(LURK_FUZZ)
    target_compile_options(${target} PUBLIC -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
      -fno-omit-frame-pointer)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

function(lurk_add_layer layer)
  file(GLOB subdirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/src/${layer}/*)
  foreach(dir ${subdirs})
    if(IS_DIRECTORY ${dir})
      get_filename_component(name ${dir} NAME)
      file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
      if(sources)
        set(target lurk_${layer}_${name})
        add_library(${target} STATIC ${sources})
        lurk_setup_target(${target} ${layer})
        set(LURK_ALL_LIBS ${LURK_ALL_LIBS} ${target} CACHE INTERNAL "")
        if(layer STREQUAL "engine")
          set(LURK_ENGINE_LIBS ${LURK_ENGINE_LIBS} ${target} CACHE INTERNAL "")
        endif()
      endif()
    endif()
  endforeach()
endfunction()

function(lurk_link_everything target)
  target_link_libraries(${target} PRIVATE "-Wl,--start-group" ${LURK_ALL_LIBS} "-Wl,--end-group")
endfunction()

# The engine alone: what the engine's own tests link.
function(lurk_link_engine target)
  target_link_libraries(${target} PRIVATE "-Wl,--start-group" ${LURK_ENGINE_LIBS} "-Wl,--end-group")
endfunction()

# Stops the configure step when an engine library or an engine test links anything of the game or
# the app: the engine must build and its tests run without them.
function(lurk_check_engine_links)
  set(targets "")
  if(LURK_TESTS)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/tests PROPERTY BUILDSYSTEM_TARGETS)
    list(FILTER targets INCLUDE REGEX "^test_engine_")
  endif()
  foreach(target ${LURK_ENGINE_LIBS} ${targets} lurk_test_support)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link ${links})
      if(link MATCHES "^lurk_(game_|app$)")
        message(FATAL_ERROR "${target} links ${link}: the engine and its tests may link only the engine")
      endif()
    endforeach()
  endforeach()
endfunction()
