# Run by cmake --install (and by CPack's install) after the game is installed: its debug
# information goes to ZENTLE_DEBUG_FILE beside the build (made again whenever the game was linked
# after it), and the installed copy is stripped, keeping a .gnu_debuglink to that file.
# Set by install.cmake: ZENTLE_GAME_BUILT, ZENTLE_GAME_INSTALLED (relative to the prefix),
# ZENTLE_DEBUG_FILE, ZENTLE_OBJCOPY.
set(game "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${ZENTLE_GAME_INSTALLED}")
if(NOT EXISTS "${ZENTLE_DEBUG_FILE}" OR "${ZENTLE_GAME_BUILT}" IS_NEWER_THAN "${ZENTLE_DEBUG_FILE}")
  execute_process(COMMAND "${ZENTLE_OBJCOPY}" --only-keep-debug "${ZENTLE_GAME_BUILT}" "${ZENTLE_DEBUG_FILE}"
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "objcopy --only-keep-debug failed on ${ZENTLE_GAME_BUILT}")
  endif()
endif()
execute_process(COMMAND "${ZENTLE_OBJCOPY}" --strip-debug --strip-unneeded
  "--add-gnu-debuglink=${ZENTLE_DEBUG_FILE}" "${game}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "objcopy could not strip ${game}")
endif()
message(STATUS "Stripped: ${game} (its debug information: ${ZENTLE_DEBUG_FILE})")
