# The libraries of the web build, built static by cmake/web/deps.sh from Debian's sources, under
# the names the desktop build finds them by (PkgConfig::SDL2, PkgConfig::PNG, box2d::box2d,
# nlohmann_json::nlohmann_json). Each archive is linked by its path: a bare -lSDL2_mixer would make
# emcc reach for a port of its own, which it downloads.
set(ZENTLE_WEB_DEPS "" CACHE STRING "The prefixes written by cmake/web/deps.sh, ;-separated")
if(NOT ZENTLE_WEB_DEPS)
  message(FATAL_ERROR "ZENTLE_WEB_DEPS is empty: build the site with scripts/web")
endif()

function(zentle_web_archive out name)
  foreach(prefix IN LISTS ZENTLE_WEB_DEPS)
    if(EXISTS ${prefix}/lib/${name})
      set(${out} ${prefix}/lib/${name} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "web build: ${name} is in none of ${ZENTLE_WEB_DEPS}")
endfunction()

set(zentle_web_includes "")
foreach(prefix IN LISTS ZENTLE_WEB_DEPS)
  list(APPEND zentle_web_includes ${prefix}/include)
  if(EXISTS ${prefix}/include/SDL2)
    list(APPEND zentle_web_includes ${prefix}/include/SDL2)
  endif()
  if(EXISTS ${prefix}/include/freetype2)
    list(APPEND zentle_web_includes ${prefix}/include/freetype2)
  endif()
endforeach()

foreach(lib SDL2_mixer SDL2_ttf SDL2_image SDL2 freetype png16 z box2d)
  zentle_web_archive(zentle_web_${lib} lib${lib}.a)
endforeach()

add_library(PkgConfig::PNG INTERFACE IMPORTED)
target_include_directories(PkgConfig::PNG SYSTEM INTERFACE ${zentle_web_includes})
target_link_libraries(PkgConfig::PNG INTERFACE ${zentle_web_png16} ${zentle_web_z})

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE ${zentle_web_includes})
target_link_libraries(PkgConfig::SDL2 INTERFACE
  ${zentle_web_SDL2_mixer} ${zentle_web_SDL2_ttf} ${zentle_web_SDL2_image} ${zentle_web_SDL2}
  ${zentle_web_freetype} ${zentle_web_png16} ${zentle_web_z})

add_library(box2d::box2d INTERFACE IMPORTED)
target_include_directories(box2d::box2d SYSTEM INTERFACE ${zentle_web_includes})
target_link_libraries(box2d::box2d INTERFACE ${zentle_web_box2d})

# Headers only: Debian's nlohmann-json3-dev, copied beside the build so that no other host header
# is on the include path.
find_path(ZENTLE_NLOHMANN_DIR nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT ZENTLE_NLOHMANN_DIR)
  message(FATAL_ERROR "web build: nlohmann/json.hpp not found (apt-get install nlohmann-json3-dev)")
endif()
file(COPY ${ZENTLE_NLOHMANN_DIR}/nlohmann DESTINATION ${CMAKE_BINARY_DIR}/include)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/include)

# Single-threaded: nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED)

# Every object: C++ exceptions (a bad file is a message, not an abort), and the tail calls the
# routines' hand-off compiles to.
# libc++ 13 has the coroutine types only as std::experimental (platform/coroutine.h).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# The game's link for the page: zentle.js and zentle.wasm, started by the page (zentle_page.js)
# once the profile is mounted; the heap grows from 48 MB as scenes need it.
function(zentle_web_link target)
  set(web ${PROJECT_SOURCE_DIR}/src/platform/backend/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sINVOKE_RUN=0 -sEXIT_RUNTIME=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=48MB -sTOTAL_STACK=1MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sMAX_WEBGL_VERSION=2
    -sEXPORTED_RUNTIME_METHODS=callMain,ccall,FS,IDBFS,ENV,addRunDependency,removeRunDependency,UTF8ToString,stringToNewUTF8
    --pre-js ${web}/zentle_runtime.js
    # In a file: the '$' of these names would not survive a shell.
    @${PROJECT_SOURCE_DIR}/cmake/web/link_settings.txt)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web}/zentle_runtime.js ${PROJECT_SOURCE_DIR}/cmake/web/link_settings.txt)
endfunction()
