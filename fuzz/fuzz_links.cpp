// Links::allowed. The input is a settings file, a NUL, then an address. Only the configured
// addresses pass: the store page or the social page exactly, or a mail to the feedback address
// whose only extras are a subject and a body. Opening one hands it to the opener (a recorder
// here) as it is; a refused one reaches no opener.
#include <cstring>

#include "fuzz/fuzz_common.h"
#include "platform/services/links.h"
#include "platform/services/settings.h"

using namespace zentle;

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

bool configuredMail(const std::string& url, const std::string& email) {
    if (lower(url.substr(0, 7)) != "mailto:") return false;
    const std::string rest = url.substr(7);
    const size_t q = rest.find('?');
    if (lower(rest.substr(0, q)) != lower(email)) return false;
    if (q == std::string::npos) return true;
    const std::string query = rest.substr(q + 1);
    size_t pos = 0;
    for (;;) {
        const size_t amp = query.find('&', pos);
        const std::string part = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (part.rfind("subject=", 0) != 0 && part.rfind("body=", 0) != 0) return false;
        if (amp == std::string::npos) return true;
        pos = amp + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string input = fuzz::text(data, size);
    const size_t nul = input.find('\0');
    std::string url = input;
    if (nul != std::string::npos) {
        Settings::set(Settings::parse(input.substr(0, nul), "settings.json"));
        url = input.substr(nul + 1);
    } else {
        Settings::set(AppSettings{});
    }
    const AppSettings& s = Settings::current();
    std::string why;
    const bool ok = Links::allowed(url, &why);
    bool blanks = false;
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) blanks = true;
    const bool configured = url == s.storeUrl || url == s.socialUrl || configuredMail(url, s.feedbackEmail);
    if (ok && (blanks || !configured)) abort();        // an address that is not configured passed
    if (!ok && why.empty()) abort();                   // a refusal always says why
    if (!ok && !blanks && (url == s.storeUrl || url == s.socialUrl)) abort();  // the configured pages pass
    // Opening hands exactly the allowed addresses to the opener, unchanged, and nothing else.
    static std::string opened;
    static int calls = 0;
    static bool recorder = (Links::setOpener([](const std::string& u) { opened = u, ++calls; }), true);
    (void)recorder;
    const int before = calls;
    if (Links::open(url) != ok || calls != before + (ok ? 1 : 0)) abort();
    if (ok && opened != url) abort();
    return 0;
}
