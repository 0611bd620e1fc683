# Built assets: scenes and templates copied, art rendered, sounds synthesised, fonts copied, all into
# ${ZENTLE_ASSET_DIR}. Every output is its own custom command with its own inputs, so an edit
# rebuilds exactly what it feeds.
include(${CMAKE_CURRENT_LIST_DIR}/svg_to_png.cmake)

set(ZENTLE_ASSET_SRC ${PROJECT_SOURCE_DIR}/assets)
set(zentle_asset_outputs)

# Art: assets/**/*.svg -> <asset dir>/**/*.png, made small for shipping: quantised by pngquant
# unless that would show or the game reads the picture's pixels (the plan:
# tools/pictures/picture_plan.py, from the scenes and templates; it is worked out again whenever
# one of them changes).
find_program(ZENTLE_PNGQUANT pngquant)
if(NOT ZENTLE_PNGQUANT)
  message(FATAL_ERROR "pngquant not found: run scripts/setup (Debian package pngquant)")
endif()
find_package(PNG REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
# Every shipped picture is then stored as small as its pixels allow, compressed by libdeflate.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZENTLE_LIBDEFLATE IMPORTED_TARGET libdeflate)
if(NOT ZENTLE_LIBDEFLATE_FOUND)
  message(FATAL_ERROR "libdeflate not found: run scripts/setup (Debian package libdeflate-dev)")
endif()
add_library(zentle_png_pack STATIC ${PROJECT_SOURCE_DIR}/tools/pictures/png_pack.cpp)
target_include_directories(zentle_png_pack PUBLIC ${PROJECT_SOURCE_DIR}/tools/pictures)
target_link_libraries(zentle_png_pack PRIVATE PkgConfig::ZENTLE_LIBDEFLATE zentle_warnings)
# Optimised in every build: it runs over every picture of a full build.
target_compile_options(zentle_png_pack PRIVATE -O2)
add_executable(zentle_png_shrink ${PROJECT_SOURCE_DIR}/tools/pictures/png_shrink.cpp)
target_link_libraries(zentle_png_shrink PRIVATE zentle_png_pack PNG::PNG zentle_warnings)
set(ZENTLE_PICTURE_WORK_DIR ${CMAKE_BINARY_DIR}/pictures)

file(GLOB_RECURSE zentle_svgs CONFIGURE_DEPENDS ${ZENTLE_ASSET_SRC}/*.svg)
file(GLOB_RECURSE zentle_jsons CONFIGURE_DEPENDS ${ZENTLE_ASSET_SRC}/*.json)
set(ZENTLE_PICTURE_PLAN ${CMAKE_BINARY_DIR}/picture_plan.txt)
# Off: drawn at the size the renderer shrinks them from, the level art's edges shift by parts of a
# pixel (see tools/pictures/picture_plan.py); on, the pictures take about 0.7 MB less.
option(ZENTLE_PICTURES_AT_DRAWN_SIZE "Render level and UI art at the size it is drawn, not the SVG's own" OFF)
set(zentle_plan_args)
if(ZENTLE_PICTURES_AT_DRAWN_SIZE)
  set(zentle_plan_args --at-drawn-size)
endif()
execute_process(
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/pictures/picture_plan.py ${ZENTLE_ASSET_SRC} ${ZENTLE_PICTURE_PLAN}
    ${zentle_plan_args}
  RESULT_VARIABLE zentle_plan_result)
if(NOT zentle_plan_result EQUAL 0)
  message(FATAL_ERROR "tools/pictures/picture_plan.py failed (${zentle_plan_result})")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${zentle_jsons} ${PROJECT_SOURCE_DIR}/tools/pictures/picture_plan.py)
zentle_svg_to_png(zentle_asset_outputs
  SOURCE_DIR ${ZENTLE_ASSET_SRC}
  OUTPUT_DIR ${ZENTLE_ASSET_DIR}
  SVGS ${zentle_svgs}
  SHRINK_TOOL zentle_png_shrink
  PNGQUANT ${ZENTLE_PNGQUANT}
  WORK_DIR ${ZENTLE_PICTURE_WORK_DIR}
  PLAN ${ZENTLE_PICTURE_PLAN})

# Scenes, templates, build list, settings: copied without their indentation (every line stays where
# it was, so messages that name a line still point at the source).
foreach(src IN LISTS zentle_jsons)
  file(RELATIVE_PATH rel ${ZENTLE_ASSET_SRC} ${src})
  set(dst ${ZENTLE_ASSET_DIR}/${rel})
  get_filename_component(dst_dir ${dst} DIRECTORY)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dst_dir}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/data/strip_indent.py ${src} ${dst}
    DEPENDS ${src} ${PROJECT_SOURCE_DIR}/tools/data/strip_indent.py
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

# Sounds: synthesised by our own host tool as WAV (into <build>/synthesised/Sounds); the music and every sound
# of more than ZENTLE_SOUND_WAV_MAX_BYTES ship as Ogg Vorbis (oggenc), the short effects as WAV.
# The game finds either by the same resource path ("Sounds/BG").
find_program(ZENTLE_OGGENC oggenc)
if(NOT ZENTLE_OGGENC)
  message(FATAL_ERROR "oggenc not found: run scripts/setup (Debian package vorbis-tools)")
endif()
add_executable(zentle_synth
  ${PROJECT_SOURCE_DIR}/tools/synth/synth.cpp
  ${PROJECT_SOURCE_DIR}/tools/synth/dsp.cpp)
target_link_libraries(zentle_synth PRIVATE zentle_warnings)
set(ZENTLE_SOUNDS Click Pick Drop StarPop Panel Complete Fail BG BG2 Spa DressUp MakeUp Coloring Jump Dead Scrub Spray)
# Longer than ZENTLE_SOUND_WAV_MAX_BYTES as WAV: the jingles and the tracks.
set(ZENTLE_OGG_SOUNDS Complete Fail BG BG2 Spa DressUp MakeUp Coloring)
set(ZENTLE_SOUND_WAV_MAX_BYTES 102400)
# Vorbis quality 4 (about 128 kbit/s for stereo, far less for our mono); the limit the build
# holds every shipped Ogg to, checked by build.asset_limits.
set(ZENTLE_OGG_QUALITY 4)
set(ZENTLE_SOUND_OGG_MAX_KBITS 160)
set(ZENTLE_SOUND_WAV_DIR ${CMAKE_BINARY_DIR}/synthesised/Sounds)
foreach(sound IN LISTS ZENTLE_SOUNDS)
  set(wav ${ZENTLE_SOUND_WAV_DIR}/${sound}.wav)
  add_custom_command(
    OUTPUT ${wav}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZENTLE_SOUND_WAV_DIR}
    COMMAND zentle_synth ${sound} ${wav}
    DEPENDS zentle_synth
    COMMENT "Synthesising ${sound}.wav"
    VERBATIM)
  # Either form, never both: a build folder made before a sound changed form drops the other.
  if(sound IN_LIST ZENTLE_OGG_SOUNDS)
    set(dst ${ZENTLE_ASSET_DIR}/Sounds/${sound}.ogg)
    set(stale ${ZENTLE_ASSET_DIR}/Sounds/${sound}.wav)
    set(make ${ZENTLE_OGGENC} --quiet --quality=${ZENTLE_OGG_QUALITY} --output=${dst} ${wav})
  else()
    set(dst ${ZENTLE_ASSET_DIR}/Sounds/${sound}.wav)
    set(stale ${ZENTLE_ASSET_DIR}/Sounds/${sound}.ogg)
    set(make ${CMAKE_COMMAND} -E copy ${wav} ${dst})
  endif()
  get_filename_component(dst_name ${dst} NAME)
  add_custom_command(
    OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZENTLE_ASSET_DIR}/Sounds
    COMMAND ${CMAKE_COMMAND} -E rm -f ${stale}
    COMMAND ${make}
    DEPENDS ${wav}
    COMMENT "Making Sounds/${dst_name}"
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
      ${CMAKE_CURRENT_BINARY_DIR}/asset_rebuild_test $<TARGET_FILE:zentle_png_shrink> ${ZENTLE_PNGQUANT})
  set_tests_properties(build.asset_rebuild PROPERTIES TIMEOUT 60)

  # Every shipped picture and sound is within the limits set above, and the assets within their
  # budget (bytes, 9 MB).
  set(ZENTLE_ASSET_BUDGET_BYTES 9000000)
  add_test(NAME build.asset_limits
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/build/asset_limits_test.py
      ${ZENTLE_ASSET_DIR} ${ZENTLE_PICTURE_WORK_DIR} ${ZENTLE_PICTURE_PLAN}
      ${ZENTLE_SOUND_WAV_MAX_BYTES} ${ZENTLE_SOUND_OGG_MAX_KBITS} ${ZENTLE_ASSET_BUDGET_BYTES})
  set_tests_properties(build.asset_limits PROPERTIES TIMEOUT 60)

  # Every picture the build ships, decoded by the game, gives the pixels the build made (and the
  # packer's every form gives the pixels it was given).
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(picture_pixels_tests ${PROJECT_SOURCE_DIR}/tests/build/picture_pixels_test.cpp)
  target_link_libraries(picture_pixels_tests PRIVATE zentle_png_pack zentle::platform zentle_warnings GTest::gtest_main)
  target_compile_definitions(picture_pixels_tests PRIVATE
    ZENTLE_PICTURE_ASSET_DIR="${ZENTLE_ASSET_DIR}" ZENTLE_PICTURE_WORK_DIR="${ZENTLE_PICTURE_WORK_DIR}")
  gtest_discover_tests(picture_pixels_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

  # The synthesised sounds (before any of them is encoded as Ogg) are in the format, level and shape the game expects.
  add_executable(sound_check ${PROJECT_SOURCE_DIR}/tests/build/sound_check.cpp)
  target_link_libraries(sound_check PRIVATE zentle_warnings)
  add_test(NAME build.sounds COMMAND sound_check ${CMAKE_BINARY_DIR}/synthesised)
  set_tests_properties(build.sounds PROPERTIES TIMEOUT 60)
endif()
