# The installed desktop program: the menu entry and the metainfo pass their
# validators; where the content is generated here, the install and the
# Debian package hold everything a desktop needs.
if(PLAYSHOP_DESKTOP_FILE)
  add_test(NAME desktop.entry_validates COMMAND desktop-file-validate "${PLAYSHOP_DESKTOP_FILE}")
  add_test(NAME desktop.metainfo_validates COMMAND appstreamcli validate --no-net "${PLAYSHOP_METAINFO_FILE}")
endif()
if(TARGET playshop AND TARGET content)
  add_test(NAME desktop.install
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_CURRENT_BINARY_DIR}/install-check
            -DAPP_ID=${PLAYSHOP_APP_ID} -P ${CMAKE_CURRENT_SOURCE_DIR}/desktop/check_install.cmake)
  add_test(NAME desktop.package
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_CURRENT_BINARY_DIR}/package-check
            -DAPP_ID=${PLAYSHOP_APP_ID} -DVERSION=${PROJECT_VERSION}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/desktop/check_package.cmake)
endif()
if(PLAYSHOP_METAINFO_FILE)
  add_test(NAME desktop.readme_pictures
    COMMAND ${CMAKE_COMMAND} -DMETAINFO=${PLAYSHOP_METAINFO_FILE} -DDOCS=${PROJECT_SOURCE_DIR}/docs
            -P ${CMAKE_CURRENT_SOURCE_DIR}/desktop/check_pictures.cmake)
endif()
