// settings.json: any bytes parsed over the built-in addresses. Whatever is kept is an address the
// links can use: https pages and a plain e-mail address, with no blanks or control characters.
#include "fuzz/fuzz_common.h"
#include "platform/services/settings.h"

using namespace zentle;

namespace {

bool plain(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    AppSettings s = Settings::parse(fuzz::text(data, size), "settings.json");
    if (!plain(s.storeUrl) || s.storeUrl.rfind("https://", 0) != 0) abort();
    if (!plain(s.socialUrl) || s.socialUrl.rfind("https://", 0) != 0) abort();
    if (!plain(s.feedbackEmail) || s.feedbackEmail.find('@') == std::string::npos) abort();
    if (s.feedbackEmail.find_first_of("?&/:") != std::string::npos) abort();
    return 0;
}
