# The site: build/web/site/ (beside this build folder) holds index.html, zentle.js, zentle.wasm and packs/ (the assets of a
# host build, ZENTLE_WEB_ASSETS, packed by pack_assets.py). Built by the `site` target (all).
set(ZENTLE_WEB_ASSETS "" CACHE PATH "The asset folder of a host build (build/release/assets)")
if(NOT EXISTS "${ZENTLE_WEB_ASSETS}/build.json")
  message(FATAL_ERROR "ZENTLE_WEB_ASSETS (${ZENTLE_WEB_ASSETS}) holds no built assets: build the site with scripts/web")
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
get_filename_component(ZENTLE_SITE_DIR ${CMAKE_BINARY_DIR}/../site ABSOLUTE)
set(web_page ${PROJECT_SOURCE_DIR}/src/platform/backend/web/site)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZENTLE_SITE_DIR}/packs
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/web/pack_assets.py ${ZENTLE_WEB_ASSETS} ${ZENTLE_SITE_DIR}/packs
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page}/index.html $<TARGET_FILE:zentle>
          $<TARGET_FILE_DIR:zentle>/zentle.wasm ${ZENTLE_SITE_DIR}/
  DEPENDS zentle ${web_page}/index.html ${PROJECT_SOURCE_DIR}/cmake/web/pack_assets.py
  COMMENT "Writing the site into ${ZENTLE_SITE_DIR}"
  VERBATIM)
