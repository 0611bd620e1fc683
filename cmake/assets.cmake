# Built assets: scenes and templates copied, art rendered, sounds synthesised, fonts copied, all into
# ${ZENTLE_ASSET_DIR}. Every output is its own custom command with its own inputs, so an edit
# rebuilds exactly what it feeds.
include(${CMAKE_CURRENT_LIST_DIR}/svg_to_png.cmake)

set(ZENTLE_ASSET_SRC ${PROJECT_SOURCE_DIR}/assets)
set(zentle_asset_outputs)

# Art: assets/**/*.svg -> <asset dir>/**/*.png at the SVG's own size.
file(GLOB_RECURSE zentle_svgs CONFIGURE_DEPENDS ${ZENTLE_ASSET_SRC}/*.svg)
zentle_svg_to_png(zentle_asset_outputs
  SOURCE_DIR ${ZENTLE_ASSET_SRC}
  OUTPUT_DIR ${ZENTLE_ASSET_DIR}
  SVGS ${zentle_svgs})

# Scenes, templates, build list, settings: copied as they are.
file(GLOB_RECURSE zentle_jsons CONFIGURE_DEPENDS ${ZENTLE_ASSET_SRC}/*.json)
foreach(src IN LISTS zentle_jsons)
  file(RELATIVE_PATH rel ${ZENTLE_ASSET_SRC} ${src})
  set(dst ${ZENTLE_ASSET_DIR}/${rel})
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${dst}
    DEPENDS ${src}
    COMMENT "Copying ${rel}"
    VERBATIM)
  list(APPEND zentle_asset_outputs ${dst})
endforeach()

# Fonts: the game's rounded typeface (Debian fonts-comfortaa, SIL Open Font License).
set(ZENTLE_FONT_DIR /usr/share/fonts/truetype/comfortaa CACHE PATH "Where Comfortaa-*.ttf are")
foreach(font Comfortaa-Bold Comfortaa-Regular)
  set(src ${ZENTLE_FONT_DIR}/${font}.ttf)
  if(NOT EXISTS ${src})
    message(FATAL_ERROR "font ${src} not found: run scripts/setup (Debian package fonts-comfortaa)")
  endif()
  set(dst ${ZENTLE_ASSET_DIR}/Fonts/${font}.ttf)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy ${src} ${dst}
    DEPENDS ${src}
    COMMENT "Copying Fonts/${font}.ttf"
    VERBATIM)
  list(APPEND zentle_asset_outputs ${dst})
endforeach()

# Sounds: synthesised by our own host tool.
add_executable(zentle_synth
  ${PROJECT_SOURCE_DIR}/tools/synth/synth.cpp
  ${PROJECT_SOURCE_DIR}/tools/synth/dsp.cpp)
target_link_libraries(zentle_synth PRIVATE zentle_warnings)
set(ZENTLE_SOUNDS Click Pick Drop StarPop Panel Complete Fail BG BG2 Spa DressUp MakeUp Coloring Jump Dead Scrub Spray)
foreach(sound IN LISTS ZENTLE_SOUNDS)
  set(dst ${ZENTLE_ASSET_DIR}/Sounds/${sound}.wav)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZENTLE_ASSET_DIR}/Sounds
    COMMAND zentle_synth ${sound} ${dst}
    DEPENDS zentle_synth
    COMMENT "Synthesising Sounds/${sound}.wav"
    VERBATIM)
  list(APPEND zentle_asset_outputs ${dst})
endforeach()

add_custom_target(zentle_assets ALL DEPENDS ${zentle_asset_outputs})
if(TARGET zentle)
  add_dependencies(zentle zentle_assets)
endif()

# An edited picture rebuilds that picture and nothing else.
if(ZENTLE_TESTS)
  add_test(NAME build.asset_rebuild
    COMMAND ${PROJECT_SOURCE_DIR}/tests/build/asset_rebuild_test.sh
      ${CMAKE_COMMAND} ${CMAKE_GENERATOR} ${PROJECT_SOURCE_DIR}/cmake/svg_to_png.cmake
      ${CMAKE_CURRENT_BINARY_DIR}/asset_rebuild_test)
  set_tests_properties(build.asset_rebuild PROPERTIES TIMEOUT 60)

  # The synthesised sounds are in the format, level and shape the game expects.
  add_executable(sound_check ${PROJECT_SOURCE_DIR}/tests/build/sound_check.cpp)
  target_link_libraries(sound_check PRIVATE zentle_warnings)
  add_test(NAME build.sounds COMMAND sound_check ${ZENTLE_ASSET_DIR})
  set_tests_properties(build.sounds PROPERTIES TIMEOUT 60)
endif()
