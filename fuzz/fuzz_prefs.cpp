// Writes arbitrary bytes as the preference file and opens it. Whatever the store kept from it (all,
// some or none of it) is written back whole: closing and opening again gives the same entries.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_common.h"
#include "platform/prefs.h"

using namespace zentle;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string& dir = fuzz::scratchDir("prefs");
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
    fuzz::writeFile(dir + "/prefs.txt", data, size);
    Prefs::open(dir);
    std::vector<PrefEntry> all = Prefs::allKeys();
    // One more value forces a write of everything kept.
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
