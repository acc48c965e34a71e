# The Debian package: `cpack -G DEB` in the release build (or scripts/package)
# writes playshop_<version>_<arch>.deb with everything `cmake --install` puts
# in /usr. Library dependencies come from dpkg-shlibdeps; the fonts the game
# links to are named here.
set(CPACK_PACKAGE_NAME "playshop")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Playshop developers")
set(CPACK_PACKAGE_CONTACT "The Playshop developers <games@playshop.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "store game for young children")
set(CPACK_PACKAGE_DESCRIPTION
  "Restock the shelves, shop for a customer, weigh the fruit, ring it up and take
the card, earn coins and open the drugstore, the quick mart and the gas
station. A game for children from three to six that needs no reading.")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PLAYSHOP_HOMEPAGE}")
# The fonts the game links to; the libraries (SDL2 and its image, text and
# sound parts, the C++ runtime) with their versions from dpkg-shlibdeps when
# it is there, else by name.
set(PLAYSHOP_FONT_PACKAGES "fonts-liberation2, fonts-quicksand")
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${PLAYSHOP_FONT_PACKAGES}")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, libstdc++6, ${PLAYSHOP_FONT_PACKAGES}")
endif()
include(CPack)
