// The command line: the input is split at NUL bytes into words. Every word list is parsed or
// refused with a message; a headless run always names its script.
#include "app/command_line.h"
#include "fuzz/fuzz_common.h"

using namespace zentle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::text(data, size);
    std::vector<std::string> args;
    size_t start = 0;
    while (start <= input.size() && !input.empty()) {
        size_t nul = input.find('\0', start);
        if (nul == std::string::npos) nul = input.size();
        args.push_back(input.substr(start, nul - start));
        start = nul + 1;
    }
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(args, cl, &error)) {
        if (error.empty()) abort();
        return 0;
    }
    if (cl.mode == CommandLine::Mode::Headless && cl.script.empty()) abort();
    (void)usageText();
    return 0;
}
