#pragma once
// The zentle command line:
//   zentle [--profile DIR] [--seed N] [--size WxH] [--scene NAME] [--safe-area X,Y,W,H]
//   zentle --headless --script FILE [same options]
//   zentle --help | --version
// Options take their value as the next word or after '=' (--size=540x960).
#include <string>
#include <vector>

#include "platform/backend/app_host.h"

namespace zentle {

struct CommandLine {
    enum class Mode { Play, Headless, Help, Version };
    Mode mode = Mode::Play;
    AppOptions options;
    std::string script;
};

/// args excludes the program name. False and *error (the option and what was wrong) on bad input.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string* error);
std::string usageText();

}  // namespace zentle
