# The browser build's page: build/web/ gets index.html, lurk.js, lurk.wasm and lurk.data (every
# asset: the source tree's assets/ and what the host tools generated into LURK_HOST_ASSETS, both
# under /assets), ready for any static server (scripts/web-serve adds the headers it wants).
if(NOT LURK_HOST_ASSETS OR NOT EXISTS ${LURK_HOST_ASSETS}/ui/atlas.png)
  message(FATAL_ERROR "LURK_HOST_ASSETS must name a native build's generated assets folder (run `make web`)")
endif()
set(LURK_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web)
set(LURK_WEB_PAGE ${PROJECT_SOURCE_DIR}/web)
set_target_properties(lurk PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${LURK_WEB_OUT})
# The packer follows the folders at link time: changed assets need a relink.
file(GLOB_RECURSE LURK_WEB_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/* ${LURK_HOST_ASSETS}/*)
set_property(TARGET lurk APPEND PROPERTY LINK_DEPENDS ${LURK_WEB_PAGE}/lurk-pre.js ${LURK_WEB_ASSET_FILES})
target_link_options(lurk PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
  -lopenal -sFETCH=1 -lidbfs.js -sFORCE_FILESYSTEM=1
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728 -sTOTAL_STACK=8388608
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_lurk_page_visibility,_lurk_aim_tap,_lurk_ui_text"
  "-sEXPORTED_RUNTIME_METHODS=FS,ENV,ccall,UTF8ToString"
  --pre-js ${LURK_WEB_PAGE}/lurk-pre.js
  # Build stamps, the generator's level report and the benchmarks' stages are not the game's.
  "SHELL:--exclude-file *.stamp" "SHELL:--exclude-file *sound-levels.txt" "SHELL:--exclude-file *Bench_*"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${LURK_HOST_ASSETS}@/assets")
add_custom_command(TARGET lurk POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${LURK_WEB_PAGE}/index.html ${LURK_WEB_OUT}/index.html
  COMMENT "Copying the page into build/web")
