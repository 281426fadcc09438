# The Debian package: `make deb` (or cpack -G DEB in the build folder) builds it
# from the installation, its dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrova)
set(CPACK_PACKAGE_VENDOR "The Kestrova developers")
set(CPACK_PACKAGE_CONTACT "The Kestrova developers <maintainers@kestrova.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch resizer for JPEG photographs")
set(CPACK_PACKAGE_HOMEPAGE_URL "${KESTROVA_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its Wayland platform at run time: no library names it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland")
# The file managers' one-click entries tell their result with notify-send;
# Qt's own texts (its dialogs' buttons) come in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libnotify-bin, qt6-translations-l10n")
# CPack puts the summary first and indents these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kestrova makes smaller copies of many JPEG photographs at once: a Qt window
that collects photos in a list, and kestrova-cli for scripts, whole photo
trees and machines without a screen. The shorter side gets the length
asked for, and an original is only replaced once its new version is
completely written.")

# A package's documentation folder holds its copyright and its changelog.
set(doc_folder ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/data/copyright DESTINATION ${doc_folder})
execute_process(COMMAND date -u -R -d ${KESTROVA_RELEASE_DATE} OUTPUT_VARIABLE changelog_date
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/changelog CONTENT "kestrova (${PROJECT_VERSION}) unstable; urgency=medium

  * Release ${PROJECT_VERSION}.

 -- ${CPACK_PACKAGE_CONTACT}  ${changelog_date}
")
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND gzip -9n -c ${PROJECT_BINARY_DIR}/changelog > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/changelog)
add_custom_target(kestrova_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${doc_folder})

include(CPack)
