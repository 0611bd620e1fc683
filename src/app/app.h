#pragma once
// The whole program behind main(): parses the command line, then plays in a window or runs a
// script headless. Tests call it in-process with their own streams.
#include <iosfwd>
#include <string>
#include <vector>

namespace zentle {

/// args excludes the program name. Returns the exit status: 0 fine, 1 a failed expect (or the
/// window could not open), 2 bad arguments, a bad script or a game that cannot start.
int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zentle
