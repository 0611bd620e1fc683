// Writes arbitrary bytes as the preference file and opens it: it must load, or be set aside with
// what could be read kept.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/prefs.h"

using namespace zentle;
namespace fs = std::filesystem;

namespace {

const std::string& tempDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/zentle-fuzz-prefs-XXXXXX";
        if (!mkdtemp(tmpl)) abort();
        return std::string(tmpl);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Log::setEcho(false), true);
    (void)quiet;
    Log::clear();
    const std::string& dir = tempDir();
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) fs::remove(e.path(), ec);
    std::string file = dir + "/prefs.txt";
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    bool ok = Prefs::open(dir);
    std::vector<PrefEntry> all = Prefs::allKeys();
    if (!ok) {
        // Set aside and said so; what could be read is kept, already in a clean file.
        if (Log::lines().empty()) abort();
        if (!all.empty() && !fs::exists(file)) abort();
    }
    // What was loaded (or kept) writes back to the same entries and reads back without complaint.
    Prefs::setInt("fuzz-extra", 1);
    Prefs::close();
    if (!Prefs::open(dir)) abort();
    std::erase_if(all, [](const PrefEntry& e) { return e.key == "fuzz-extra"; });
    all.push_back({"fuzz-extra", "int", "1"});
    std::sort(all.begin(), all.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    if (Prefs::allKeys() != all) abort();
    Prefs::close();
    return 0;
}
