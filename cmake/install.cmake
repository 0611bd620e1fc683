# Install layout and the Debian package.
#
#   <prefix>/bin/zentle                                   the game
#   <prefix>/share/zentle/                                its assets (the game finds them from its own
#                                                         location: <exe dir>/../share/zentle)
#   <prefix>/share/applications/<id>.desktop              menu entry
#   <prefix>/share/metainfo/<id>.metainfo.xml             software-centre description
#   <prefix>/share/icons/hicolor/<N>x<N>/apps/<id>.png    icons rendered from assets/icon/zentle.svg
#   <prefix>/share/icons/hicolor/scalable/apps/<id>.svg
#
# The application id lives in ZENTLE_APP_ID (top-level CMakeLists.txt) and is configured into
# every file that names it.
include_guard(GLOBAL)
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/svg_to_png.cmake)

set(ZENTLE_HOMEPAGE "https://zentle.example.org" CACHE STRING "The game's web page (metainfo)")
set(ZENTLE_SCREENSHOT_URL "${ZENTLE_HOMEPAGE}/screenshots" CACHE STRING
  "Where the README's screenshots (docs/screenshots/*.png) are published (metainfo)")

# The window names itself by the id too (X11 WM_CLASS, Wayland app id), so that desktops match it
# to its menu entry and icon.
if(TARGET zentle_platform)
  target_compile_definitions(zentle_platform PRIVATE ZENTLE_APP_ID="${ZENTLE_APP_ID}")
endif()

set(ZENTLE_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zentle.desktop.in
  ${ZENTLE_PACKAGING_OUT}/${ZENTLE_APP_ID}.desktop @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/zentle.metainfo.xml.in
  ${ZENTLE_PACKAGING_OUT}/${ZENTLE_APP_ID}.metainfo.xml @ONLY)

# Icons at the sizes desktops ask for, each its own render of the one SVG.
set(ZENTLE_ICON_SVG ${PROJECT_SOURCE_DIR}/assets/icon/zentle.svg)
set(ZENTLE_ICON_SIZES 16 24 32 48 64 128 256 512)
set(zentle_icon_outputs)
foreach(size IN LISTS ZENTLE_ICON_SIZES)
  set(dir ${ZENTLE_PACKAGING_OUT}/icons/hicolor/${size}x${size}/apps)
  set(png ${dir}/${ZENTLE_APP_ID}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${ZENTLE_RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png} ${ZENTLE_ICON_SVG}
    DEPENDS ${ZENTLE_ICON_SVG}
    COMMENT "Rendering the ${size}x${size} icon"
    VERBATIM)
  list(APPEND zentle_icon_outputs ${png})
endforeach()
add_custom_target(zentle_icons ALL DEPENDS ${zentle_icon_outputs})

install(TARGETS zentle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The installed game is stripped; its debug information stays apart, in <build>/zentle.debug
# (objcopy --only-keep-debug), and the installed game names that file and its checksum
# (.gnu_debuglink), so that gdb reads a crash of the installed game with it:
#   gdb -s <build>/zentle.debug -e PREFIX/bin/zentle -c core
# The .deb is made by this same install, so it holds the stripped game too.
find_program(ZENTLE_OBJCOPY NAMES objcopy ${CMAKE_OBJCOPY})
if(NOT ZENTLE_OBJCOPY)
  message(FATAL_ERROR "objcopy not found: run scripts/setup (Debian package binutils)")
endif()
set(ZENTLE_DEBUG_FILE ${CMAKE_BINARY_DIR}/zentle.debug)
install(CODE "set(ZENTLE_GAME_BUILT \"$<TARGET_FILE:zentle>\")
set(ZENTLE_GAME_INSTALLED \"${CMAKE_INSTALL_BINDIR}/zentle\")
set(ZENTLE_DEBUG_FILE \"${ZENTLE_DEBUG_FILE}\")
set(ZENTLE_OBJCOPY \"${ZENTLE_OBJCOPY}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/strip_installed.cmake)
install(DIRECTORY ${ZENTLE_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zentle)
install(FILES ${ZENTLE_PACKAGING_OUT}/${ZENTLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${ZENTLE_PACKAGING_OUT}/${ZENTLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${ZENTLE_PACKAGING_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${ZENTLE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${ZENTLE_APP_ID}.svg)

# Debian package (scripts/package): dependencies from the shared libraries the game links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zentle)
set(CPACK_PACKAGE_VENDOR "The Zentle studio")
set(CPACK_PACKAGE_CONTACT "The Zentle studio <games@zentle.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "relaxed puzzle game of putting everything in its place")
set(CPACK_PACKAGE_DESCRIPTION
  "Drag, drop, sort, turn, unlock and clean the pieces of a picture until everything is where it belongs: 51 levels, a spa, a make-up, a dress-up, a colouring book and a one-button runner.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES OFF)  # the install strips the game and keeps its debug link
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZENTLE_HOMEPAGE})
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
