# Builds the Debian package from the build and checks its metadata and its
# contents with dpkg-deb: the program, the content, the menu entry, the
# icons, the metainfo, and the dependencies on SDL2 and the fonts.
# Called with BUILD, OUT, APP_ID, VERSION.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND cpack -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${OUT}"
                OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}")
endif()
file(GLOB debs "${OUT}/playshop_${VERSION}_*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one playshop_${VERSION}_ARCH.deb in ${OUT}, found: ${debs}")
endif()

execute_process(COMMAND dpkg-deb --field "${debs}" Package Version Section Depends
                OUTPUT_VARIABLE fields RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${debs}")
endif()
foreach(want "Package: playshop" "Version: ${VERSION}" "Section: games"
             "libsdl2-2.0-0" "libsdl2-image-2.0-0" "libsdl2-ttf-2.0-0" "libsdl2-mixer-2.0-0"
             "fonts-liberation2" "fonts-quicksand")
  string(FIND "${fields}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package's control lacks \"${want}\":\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents "${debs}" OUTPUT_VARIABLE contents RESULT_VARIABLE status)
foreach(want
    "./usr/bin/playshop"
    "./usr/share/applications/${APP_ID}.desktop"
    "./usr/share/metainfo/${APP_ID}.metainfo.xml"
    "./usr/share/icons/hicolor/48x48/apps/playshop.png"
    "./usr/share/icons/hicolor/512x512/apps/playshop.png"
    "./usr/share/playshop/assetData/menu/menu.json"
    "./usr/share/playshop/assets/sound/"
    "./usr/share/playshop/assets/images/logo.png"
    "./usr/share/playshop/assets/fonts/mecha.ttf -> /usr/share/fonts/")
  string(FIND "${contents}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${want}")
  endif()
endforeach()
# Nothing of the build tree or the tests goes with it.
if(contents MATCHES "playshop_tests|bench_|/include/|\\.a\n")
  message(FATAL_ERROR "the package holds files of the build:\n${contents}")
endif()
