# Level pictures: the hint panel's "Level Images/<m>" and the result screen's "Vantrel/<m>" for
# every level template, drawn by the game itself (headless, script verb render-level) from the
# template in its solved state. The game makes them, so they are a target of their own that runs
# after the game and its assets are built; the game never depends on them.
file(GLOB zentle_level_templates CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/Zentle Left/*.json")

# Picture sizes: the hint panel and the result picture keep the aspect of what they are given. The
# result picture is drawn at most 480 x 480 canvas units (its 320 x 320 rectangle, popped to 1.5
# times), so it is made at that size.
set(ZENTLE_HINT_PICTURE_SIZE 600 900)
set(ZENTLE_RESULT_PICTURE_SIZE 480 480)

set(zentle_level_picture_outputs)
set(zentle_level_picture_dir "${CMAKE_BINARY_DIR}/level_pictures")
foreach(template IN LISTS zentle_level_templates)
  get_filename_component(model "${template}" NAME_WE)
  if(NOT model MATCHES "^[0-9]+$")
    continue()
  endif()
  set(hint "${ZENTLE_ASSET_DIR}/Level Images/${model}.png")
  set(result "${ZENTLE_ASSET_DIR}/Vantrel/${model}.png")
  # Drawn into the picture work folder, then shipped quantised like the art (zentle_png_shrink).
  set(hint_drawn "${ZENTLE_PICTURE_WORK_DIR}/Level Images/${model}.png")
  set(result_drawn "${ZENTLE_PICTURE_WORK_DIR}/Vantrel/${model}.png")
  list(JOIN ZENTLE_HINT_PICTURE_SIZE " " hint_size)
  list(JOIN ZENTLE_RESULT_PICTURE_SIZE " " result_size)
  # The level is played to its end by the solver and photographed (render-played); a level the
  # run does not hold is drawn with its items put in place instead. File names are quoted words.
  set(script "${zentle_level_picture_dir}/${model}.txt")
  file(CONFIGURE OUTPUT "${script}" CONTENT
    "render-played ${model} ${hint_size} \"${hint_drawn}\" ${result_size} \"${result_drawn}\"\n")

  # The level's own art, as built from its SVGs.
  file(GLOB level_svgs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/Levels/${model}/*.svg")
  set(level_pngs)
  foreach(svg IN LISTS level_svgs)
    get_filename_component(name "${svg}" NAME_WE)
    list(APPEND level_pngs "${ZENTLE_ASSET_DIR}/Levels/${model}/${name}.png")
  endforeach()

  set(profile "${zentle_level_picture_dir}/profile-${model}")
  add_custom_command(
    OUTPUT "${hint}" "${result}" "${hint_drawn}" "${result_drawn}" "${hint_drawn}.txt" "${result_drawn}.txt"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${profile}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${ZENTLE_PICTURE_WORK_DIR}/Level Images" "${ZENTLE_PICTURE_WORK_DIR}/Vantrel"
    # 540x960: the software renderer draws full-canvas pictures correctly at this size.
    COMMAND $<TARGET_FILE:zentle> --headless --size 540x960 --seed 1 --script "${script}" --profile "${profile}"
    COMMAND zentle_png_shrink ${ZENTLE_PNGQUANT} "${hint_drawn}" "${hint}" "${hint_drawn}.txt"
    COMMAND zentle_png_shrink ${ZENTLE_PNGQUANT} "${result_drawn}" "${result}" "${result_drawn}.txt"
    DEPENDS zentle zentle_assets zentle_png_shrink "${template}" "${script}" ${level_pngs} "${ZENTLE_ASSET_DIR}/Scenes/ZentleLeft.json"
    COMMENT "Drawing the pictures of level ${model}"
    VERBATIM)
  list(APPEND zentle_level_picture_outputs "${hint}" "${result}")
endforeach()

add_custom_target(zentle_level_pictures ALL DEPENDS ${zentle_level_picture_outputs})
