// Animation clips: any JSON is parsed as a clip. It is accepted or refused with a message naming
// the file; an accepted clip has its events in time order.
#include "fuzz/fuzz_common.h"
#include "platform/animation.h"
#include "platform/value.h"

using namespace zentle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string error;
    Value root = Value::parseJson(fuzz::text(data, size), &error);
    if (!error.empty()) return 0;
    std::string why;
    auto clip = AnimationClip::parse(root, "fuzz.json", &why);
    if (!clip) {
        if (why.find("fuzz.json") == std::string::npos) abort();
        return 0;
    }
    for (size_t i = 1; i < clip->events.size(); ++i)
        if (clip->events[i].time < clip->events[i - 1].time) abort();
    return 0;
}
