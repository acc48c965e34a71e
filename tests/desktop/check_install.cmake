# Installs the build into a scratch prefix and checks that a desktop finds
# the game there: the program, its content, the menu entry, the icons at
# every size, the software centre's metainfo, all valid; and that the
# installed program starts from its own prefix.
# Called with BUILD, PREFIX, APP_ID.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status})")
endif()

set(entry "${PREFIX}/share/applications/${APP_ID}.desktop")
set(metainfo "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml")
foreach(file "${PREFIX}/bin/playshop" "${PREFIX}/share/playshop/assetData/menu/menu.json" "${entry}" "${metainfo}"
             "${PREFIX}/share/playshop/assets/fonts/mecha.ttf" "${PREFIX}/share/playshop/assets/fonts/arial.ttf")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# Each icon is a PNG of its folder's size.
foreach(size 48 64 128 256 512)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/playshop.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "no ${size} pixel icon: ${icon}")
  endif()
  file(READ "${icon}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR expected "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(REGEX REPLACE "^0x" "" expected "${expected}")
  string(LENGTH "${expected}" digits)
  math(EXPR padding "8 - ${digits}")
  string(REPEAT "0" ${padding} zeros)
  set(expected "${zeros}${expected}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width STREQUAL expected OR NOT height STREQUAL expected)
    message(FATAL_ERROR "${icon} is not a ${size} by ${size} PNG (header ${header})")
  endif()
endforeach()

file(STRINGS "${entry}" icon_line REGEX "^Icon=")
if(NOT icon_line STREQUAL "Icon=playshop")
  message(FATAL_ERROR "the menu entry names the icon \"${icon_line}\", not the installed playshop")
endif()

foreach(check "desktop-file-validate;${entry}" "appstreamcli;validate;--no-net;${metainfo}")
  list(GET check 0 tool)
  find_program(found_${tool} ${tool})
  if(NOT found_${tool})
    message(FATAL_ERROR "${tool} is missing: scripts/install-deps installs it")
  endif()
  execute_process(COMMAND ${check} OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${check} failed:\n${out}")
  endif()
endforeach()

# The installed program finds its content in its own prefix.
file(MAKE_DIRECTORY "${PREFIX}/documents")
file(WRITE "${PREFIX}/script" "scene\ntap 640 460\nscene\n")
execute_process(COMMAND "${PREFIX}/bin/playshop" --headless --ads none --documents "${PREFIX}/documents"
                        --script "${PREFIX}/script"
                OUTPUT_VARIABLE answers ERROR_VARIABLE progress RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT answers STREQUAL "scene scene_menu\nok\nscene scene_modes\n")
  message(FATAL_ERROR "the installed game did not play (${status}):\n${answers}\n${progress}")
endif()
if(progress MATCHES "missing|cannot")
  message(FATAL_ERROR "the installed game lacks something:\n${progress}")
endif()
