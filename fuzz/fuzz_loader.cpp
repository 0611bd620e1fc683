// Feeds arbitrary bytes to the template loader as a template file, under a fresh engine.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/object.h"

using namespace zentle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Log::setEcho(false), true);
    (void)quiet;
    Log::clear();
    Engine engine;
    std::string error;
    Template t;
    t.file = "fuzz.json";
    t.path = "Fuzz/0";
    t.root = Value::parseJson(std::string(reinterpret_cast<const char*>(data), size), &error);
    if (!error.empty()) return 0;
    LoadResult r = Loader::instantiateChecked(t, nullptr);
    for (Object* o : r.roots)
        if (o) engine.destroyImmediate(o);
    engine.step(1.0 / 60.0);
    return 0;
}
