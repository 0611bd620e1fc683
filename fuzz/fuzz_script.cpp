// The headless script checker, with every built-in and game verb registered: any text is accepted
// or refused with "FILE:LINE: reason" before anything runs. Accepted lines keep their order and
// name known verbs.
#include "app/script.h"
#include "fuzz/fuzz_common.h"
#include "platform/backend/script_verbs.h"

using namespace zentle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static bool verbs = (addBuiltinScriptVerbs(), true);
    (void)verbs;
    std::vector<ScriptLine> lines;
    std::string error;
    if (!parseScript(fuzz::text(data, size), "fuzz.txt", lines, &error)) {
        if (error.rfind("fuzz.txt:", 0) != 0) abort();
        return 0;
    }
    int last = 0;
    for (const ScriptLine& l : lines) {
        if (l.number <= last || !ScriptVerbs::find(l.verb)) abort();
        last = l.number;
    }
    return 0;
}
