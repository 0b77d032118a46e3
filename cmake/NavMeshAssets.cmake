# Each stage's navigation mesh, made at build time: tools/navbake loads every stage of
# assets/stages as the game does and writes <build>/assets/stages/<id>.nav.bytes, which a stage start
# reads instead of voxelising the stage (a missing, broken or stale file is built at load, logged).
# The baker links the game's libraries, so a baked mesh and a load-time build come from one code.
add_executable(lurk_navbake ${PROJECT_SOURCE_DIR}/tools/navbake/main.cpp)
lurk_setup_target(lurk_navbake)
lurk_link_everything(lurk_navbake)
file(GLOB LURK_STAGE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/stages/*.json)
set(LURK_NAVMESH_DIR ${PROJECT_BINARY_DIR}/assets/stages)
set(LURK_NAVMESH_STAMP ${LURK_NAVMESH_DIR}/.navmesh.stamp)
add_custom_command(
  OUTPUT ${LURK_NAVMESH_STAMP}
  # Sanitizer builds run the baker too; what it leaves at exit is not a finding.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:lurk_navbake> ${LURK_NAVMESH_DIR}
          ${LURK_STAGE_FILES}
  COMMAND ${CMAKE_COMMAND} -E touch ${LURK_NAVMESH_STAMP}
  DEPENDS lurk_navbake ${LURK_STAGE_FILES}
  COMMENT "Making the stages' navigation meshes into assets/stages"
  VERBATIM)
add_custom_target(lurk_navmesh_assets ALL DEPENDS ${LURK_NAVMESH_STAMP})
add_dependencies(lurk lurk_navmesh_assets)
