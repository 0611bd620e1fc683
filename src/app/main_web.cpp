// The browser's entry point: the page calls main with the options it read from its address
// (--profile, --size, and --headless --script FILE for a test script); the game then lives on in
// the page, and a script runs on its loop a line a frame.
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/script.h"
#include "platform/backend/web/web_app.h"
#include "platform/log.h"

int main(int argc, char** argv) {
    using namespace zentle;
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(args, cl, &error)) {
        Log::line("Page: bad start options: " + error);
        return 2;
    }
    AppOptions options = cl.options;
    options.headless = false;  // the real page, with its canvas and sound; only the input is the script's
    WebScriptFactory factory;
    if (cl.mode == CommandLine::Mode::Headless) {
        const std::string file = cl.script;
        factory = [file](ScriptHost& host, std::ostream&, std::ostream& err) {
            std::shared_ptr<ScriptRun> run = ScriptRun::openFile(file, host, err);
            return WebScript{[run] { return run->step(); }, [run] { return run->status(); }};
        };
    }
    return runInBrowser(options, factory);
}
