/*
 * Maps a parsed command line to one of four outcomes and an exit status. The headless branch keeps
 * a fixed order: the script is checked, the game started, and only then does a HeadlessHost drive
 * it, with the script's result as the program's status.
 */
#include "app/app.h"

#include <ostream>

#include "app/command_line.h"
#include "app/script.h"
#include "platform/backend/app_host.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/backend/sdl/sdl_app.h"

namespace zentle {

int runApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(args, cl, &error)) {
        err << "zentle: " << error << "\n" << usageText();
        return 2;
    }
    switch (cl.mode) {
        case CommandLine::Mode::Help:
            out << usageText();
            return 0;
        case CommandLine::Mode::Version:
            out << "zentle " << ZENTLE_VERSION << "\n";
            return 0;
        case CommandLine::Mode::Play:
            return runWindow(cl.options, err);
        case CommandLine::Mode::Headless: {
            // A script that cannot run is refused before the game starts and touches the profile.
            if (const int status = checkScriptFile(cl.script, err); status != 0) return status;
            AppHost app(cl.options);
            if (!app.start(&error)) {
                err << "zentle: " << error << "\n";
                return 2;
            }
            HeadlessHost host(app, out);
            // Reads and parses the file again, so status can still be 2 if the file changed after
            // the check.
            const int status = runScriptFile(cl.script, host, err);
            out.flush();
            return status;
        }
    }
    // Reached only if mode holds none of the four values.
    return 2;
}

}  // namespace zentle
