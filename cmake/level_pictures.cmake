# Level pictures: the hint panel's "Level Images/<m>" and the result screen's "Vantrel/<m>" for
# every level template, drawn by the game itself (headless, script verb render-level) from the
# template in its solved state. The game makes them, so they are a target of their own that runs
# after the game and its assets are built; the game never depends on them.
file(GLOB zentle_level_templates CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/Zentle Left/*.json")

# Picture sizes: the hint panel and the result picture keep the aspect of what they are given.
set(ZENTLE_HINT_PICTURE_SIZE 600 900)
set(ZENTLE_RESULT_PICTURE_SIZE 600 600)

set(zentle_level_picture_outputs)
set(zentle_level_picture_dir "${CMAKE_BINARY_DIR}/level_pictures")
foreach(template IN LISTS zentle_level_templates)
  get_filename_component(model "${template}" NAME_WE)
  if(NOT model MATCHES "^[0-9]+$")
    continue()
  endif()
  set(hint "${ZENTLE_ASSET_DIR}/Level Images/${model}.png")
  set(result "${ZENTLE_ASSET_DIR}/Vantrel/${model}.png")
  list(JOIN ZENTLE_HINT_PICTURE_SIZE " " hint_size)
  list(JOIN ZENTLE_RESULT_PICTURE_SIZE " " result_size)
  # The level is played to its end by the solver and photographed (render-played); a level the
  # run does not hold is drawn with its items put in place instead. File names are quoted words.
  set(script "${zentle_level_picture_dir}/${model}.txt")
  file(CONFIGURE OUTPUT "${script}" CONTENT
    "render-played ${model} ${hint_size} \"${hint}\" ${result_size} \"${result}\"\n")

  # The level's own art, as built from its SVGs.
  file(GLOB level_svgs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/Levels/${model}/*.svg")
  set(level_pngs)
  foreach(svg IN LISTS level_svgs)
    get_filename_component(name "${svg}" NAME_WE)
    list(APPEND level_pngs "${ZENTLE_ASSET_DIR}/Levels/${model}/${name}.png")
  endforeach()

  set(profile "${zentle_level_picture_dir}/profile-${model}")
  add_custom_command(
    OUTPUT "${hint}" "${result}"
    COMMAND ${CMAKE_COMMAND} -E rm -rf "${profile}"
    # 540x960: the software renderer draws full-canvas pictures correctly at this size.
    COMMAND $<TARGET_FILE:zentle> --headless --size 540x960 --seed 1 --script "${script}" --profile "${profile}"
    DEPENDS zentle zentle_assets "${template}" "${script}" ${level_pngs} "${ZENTLE_ASSET_DIR}/Scenes/ZentleLeft.json"
    COMMENT "Drawing the pictures of level ${model}"
    VERBATIM)
  list(APPEND zentle_level_picture_outputs "${hint}" "${result}")
endforeach()

add_custom_target(zentle_level_pictures ALL DEPENDS ${zentle_level_picture_outputs})
