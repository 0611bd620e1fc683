/*
 * Builds mail links and decides which links may leave the game. open() passes each address through
 * allowed(), which compares it with the addresses in Settings, and only then hands it to the
 * installed opener or, when none is set, to the Launcher. mailto() encodes its texts so that the
 * result fits the query check in allowed().
 */
#include "platform/services/links.h"

#include "platform/log.h"
#include "platform/services/launcher.h"
#include "platform/services/settings.h"

namespace zentle {
namespace {

std::function<void(const std::string&)>& opener() {
    static std::function<void(const std::string&)> f;
    return f;
}

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::string Links::percentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The byte must be unsigned: a negative char would give a negative index into hex. The two
    // bytes C3 A9 of an accented e become "%C3%A9".
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string Links::mailto(const std::string& address, const std::string& subject, const std::string& body) {
    std::string out = "mailto:" + address;
    // The first part present takes '?' and a later one '&', so a body without a subject still
    // starts with "?body=".
    char sep = '?';
    if (!subject.empty()) {
        out += sep + std::string("subject=") + percentEncode(subject);
        sep = '&';
    }
    if (!body.empty()) out += sep + std::string("body=") + percentEncode(body);
    return out;
}

bool Links::allowed(const std::string& url, std::string* why) {
    auto no = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    // Unsigned again, so that bytes from 0x80 up fail the upper limit; non-ASCII text must come
    // percent-encoded.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f) return no("it holds blanks or control characters");
    // The lower-case copy serves the scheme tests only. The pages below are compared with the url
    // as given, so a difference in case there is refused.
    const std::string l = lower(url);
    if (l.rfind("https://", 0) == 0) {
        if (url == Settings::storeUrl() || url == Settings::socialUrl()) return true;
        return no("it is not the store or social page of the settings");
    }
    if (l.rfind("mailto:", 0) == 0) {
        std::string rest = url.substr(7);
        size_t q = rest.find('?');
        // Without a '?' q is npos, and substr then takes the whole rest as the address.
        std::string address = rest.substr(0, q);
        if (lower(address) != lower(Settings::feedbackEmail())) return no("it does not write to the feedback address");
        if (q != std::string::npos) {
            // Only subject and body, already percent-encoded.
            std::string query = rest.substr(q + 1);
            size_t pos = 0;
            // For "subject=a&body=b" the first '&' is at 9, so the parts are "subject=a" and, from
            // position 10, "body=b". The <= lets an empty query or a trailing '&' yield an empty
            // part, which is refused.
            while (pos <= query.size()) {
                size_t amp = query.find('&', pos);
                std::string part = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
                if (part.rfind("subject=", 0) != 0 && part.rfind("body=", 0) != 0)
                    return no("the mail part \"" + part + "\" is not a subject or a body");
                if (amp == std::string::npos) break;
                pos = amp + 1;
            }
        }
        return true;
    }
    return no("only https and mailto links are opened");
}

bool Links::open(const std::string& url) {
    std::string why;
    if (!allowed(url, &why)) {
        Log::line("Links: refused to open \"" + url + "\": " + why);
        return false;
    }
    if (opener())
        opener()(url);
    else
        Launcher::open("link", url);
    // True means the address was handed over; a Launcher that only recorded it, or failed to start
    // a program, gives true as well.
    return true;
}

void Links::setOpener(std::function<void(const std::string&)> f) { opener() = std::move(f); }

}  // namespace zentle
