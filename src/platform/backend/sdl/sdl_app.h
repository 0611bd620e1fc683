#pragma once
// The desktop backend: a resizable portrait window showing the reference canvas letterboxed,
// mouse as finger 0, touch fingers by id, Escape / Backspace / AC Back as the back key, SDL_mixer
// audio (silent, with one log line, when there is no device). 60 frames a second: vsync where the
// driver has it, SDL_Delay otherwise; minimised, it neither renders nor steps, and sleeps.
#include <iosfwd>

#include "platform/backend/app_host.h"

namespace zentle {

/// Opens the window and plays until it is closed or the game quits. Returns the exit status
/// (0; 1 when SDL or the window cannot start; 2 when the game cannot start).
int runWindow(const AppOptions& options, std::ostream& err);

}  // namespace zentle
