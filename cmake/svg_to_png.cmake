# zentle_svg_to_png(<out-var> SOURCE_DIR <dir> OUTPUT_DIR <dir> SVGS <abs-path>...)
#
# One custom command per picture: <OUTPUT_DIR>/<path relative to SOURCE_DIR, .svg -> .png>, rendered
# by rsvg-convert at the SVG's own width and height. Each PNG depends only on its own SVG, so an
# edited source rebuilds exactly that picture. The PNG paths are appended to <out-var>.
include_guard(GLOBAL)

find_program(ZENTLE_RSVG_CONVERT rsvg-convert)
if(NOT ZENTLE_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: run scripts/setup (Debian package librsvg2-bin)")
endif()

function(zentle_svg_to_png out_var)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;OUTPUT_DIR" "SVGS" ${ARGN})
  if(NOT ARG_SOURCE_DIR OR NOT ARG_OUTPUT_DIR)
    message(FATAL_ERROR "zentle_svg_to_png: SOURCE_DIR and OUTPUT_DIR are required")
  endif()
  set(pngs ${${out_var}})
  foreach(svg IN LISTS ARG_SVGS)
    file(RELATIVE_PATH rel ${ARG_SOURCE_DIR} ${svg})
    string(REGEX REPLACE "\\.svg$" ".png" rel_png "${rel}")
    set(png ${ARG_OUTPUT_DIR}/${rel_png})
    get_filename_component(png_dir ${png} DIRECTORY)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
      COMMAND ${ZENTLE_RSVG_CONVERT} --format=png --output=${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Rendering ${rel_png}"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()
