# The game in the browser: playshop.js and playshop.wasm, then the static site
# (build/web) that packs them with the content, the page and its worker.
set(PLAYSHOP_WEB_SITE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the web build's static site goes")

add_executable(playshop_web ${CMAKE_CURRENT_LIST_DIR}/playshop_web.cpp)
target_link_libraries(playshop_web PRIVATE automation game platform)
set_target_properties(playshop_web PROPERTIES OUTPUT_NAME playshop SUFFIX ".js")
target_link_options(playshop_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # What SDL's page code calls without declaring it.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/shell/library_funcs.json
  -sEXPORTED_FUNCTIONS=_main,_playshop_content_ready,_playshop_page_hidden,_playshop_ask,_playshop_run_script,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency
  --pre-js ${CMAKE_CURRENT_LIST_DIR}/shell/module.js)
set_property(TARGET playshop_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/shell/module.js)

file(GLOB web_shell CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/shell/*)
add_custom_target(web_site ALL
  COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/package_site.py
          --program $<TARGET_FILE_DIR:playshop_web> --content ${PLAYSHOP_RESOURCES}
          --shell ${CMAKE_CURRENT_LIST_DIR}/shell --title ${CMAKE_CURRENT_LIST_DIR}/title_content.txt
          --work ${CMAKE_BINARY_DIR}/site-work --out ${PLAYSHOP_WEB_SITE}
  DEPENDS playshop_web ${web_shell} ${CMAKE_CURRENT_LIST_DIR}/package_site.py ${CMAKE_CURRENT_LIST_DIR}/title_content.txt
  COMMENT "Packing the web site into ${PLAYSHOP_WEB_SITE}"
  VERBATIM)
