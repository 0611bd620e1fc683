# zentle_svg_to_png(<out-var> SOURCE_DIR <dir> OUTPUT_DIR <dir> SVGS <abs-path>...
#                   [SHRINK_TOOL <exe> PNGQUANT <exe> WORK_DIR <dir> [PLAN <file>]])
#
# One custom command per picture: <OUTPUT_DIR>/<path relative to SOURCE_DIR, .svg -> .png>, rendered
# by rsvg-convert at the SVG's own width and height. Each PNG depends only on its own SVG, so an
# edited source rebuilds exactly that picture. The PNG paths are appended to <out-var>.
#
# With SHRINK_TOOL the picture is rendered into WORK_DIR first and the tool ships it into
# OUTPUT_DIR quantised by pngquant, or as rendered when quantising would show (its report lands
# beside the rendering, <WORK_DIR>/<rel>.png.txt). PLAN (written by tools/pictures/picture_plan.py)
# names the pictures shipped exactly as rendered ("exact") and those rendered at another size
# ("size", width and height in pixels).
include_guard(GLOBAL)

find_program(ZENTLE_RSVG_CONVERT rsvg-convert)
if(NOT ZENTLE_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: run scripts/setup (Debian package librsvg2-bin)")
endif()

function(zentle_svg_to_png out_var)
  cmake_parse_arguments(ARG "" "SOURCE_DIR;OUTPUT_DIR;SHRINK_TOOL;PNGQUANT;WORK_DIR;PLAN" "SVGS" ${ARGN})
  if(NOT ARG_SOURCE_DIR OR NOT ARG_OUTPUT_DIR)
    message(FATAL_ERROR "zentle_svg_to_png: SOURCE_DIR and OUTPUT_DIR are required")
  endif()
  if(ARG_SHRINK_TOOL AND (NOT ARG_PNGQUANT OR NOT ARG_WORK_DIR))
    message(FATAL_ERROR "zentle_svg_to_png: SHRINK_TOOL needs PNGQUANT and WORK_DIR")
  endif()
  set(exact)
  set(sized)
  if(ARG_PLAN)
    file(STRINGS "${ARG_PLAN}" plan_lines)
    foreach(line IN LISTS plan_lines)
      string(REPLACE "\t" ";" fields "${line}")
      list(GET fields 0 kind)
      list(GET fields 1 path)
      if(kind STREQUAL "exact")
        list(APPEND exact "${path}")
      elseif(kind STREQUAL "size")
        list(GET fields 2 w)
        list(GET fields 3 h)
        string(MAKE_C_IDENTIFIER "${path}" key)
        set(size_${key} ${w} ${h})
        list(APPEND sized "${path}")
      endif()
    endforeach()
  endif()
  set(pngs ${${out_var}})
  foreach(svg IN LISTS ARG_SVGS)
    file(RELATIVE_PATH rel ${ARG_SOURCE_DIR} ${svg})
    string(REGEX REPLACE "\\.svg$" "" rel_path "${rel}")
    set(rel_png "${rel_path}.png")
    set(png ${ARG_OUTPUT_DIR}/${rel_png})
    get_filename_component(png_dir ${png} DIRECTORY)
    set(size_args)
    if("${rel_path}" IN_LIST sized)
      string(MAKE_C_IDENTIFIER "${rel_path}" key)
      list(GET size_${key} 0 w)
      list(GET size_${key} 1 h)
      set(size_args --width=${w} --height=${h})
    endif()
    if(ARG_SHRINK_TOOL)
      set(rendered ${ARG_WORK_DIR}/${rel_png})
      get_filename_component(rendered_dir ${rendered} DIRECTORY)
      set(exact_arg)
      if("${rel_path}" IN_LIST exact)
        set(exact_arg --exact)
      endif()
      add_custom_command(
        OUTPUT ${png} ${rendered} ${rendered}.txt
        COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir} ${rendered_dir}
        COMMAND ${ZENTLE_RSVG_CONVERT} --format=png ${size_args} --output=${rendered} ${svg}
        COMMAND ${ARG_SHRINK_TOOL} ${ARG_PNGQUANT} ${rendered} ${png} ${rendered}.txt ${exact_arg}
        DEPENDS ${svg} ${ARG_SHRINK_TOOL}
        COMMENT "Rendering ${rel_png}"
        VERBATIM)
    else()
      add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
        COMMAND ${ZENTLE_RSVG_CONVERT} --format=png ${size_args} --output=${png} ${svg}
        DEPENDS ${svg}
        COMMENT "Rendering ${rel_png}"
        VERBATIM)
    endif()
    list(APPEND pngs ${png})
  endforeach()
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()
