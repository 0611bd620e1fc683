/*
 * Keeps one AppSettings value in a static optional that the getters fill on first use. reload()
 * passes the text of settings.json to parse() and stores the result, or stores the defaults when
 * there is no asset folder, no file or the read fails. The getters return references into that one
 * value, so a later reload() or set() changes the text an earlier caller still refers to.
 */
#include "platform/services/settings.h"

#include <filesystem>
#include <optional>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/value.h"

namespace zentle {
namespace {

std::optional<AppSettings>& cached() {
    static std::optional<AppSettings> s;
    return s;
}

// Bytes 0x21 to 0x7e pass, except quotes, angle brackets and backslashes, so a space, a control
// character or a UTF-8 letter fails the whole text, and so does an empty one.
bool plainAddressText(const std::string& s) {
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') return false;
    return !s.empty();
}

}  // namespace

AppSettings Settings::parse(const std::string& text, const std::string& file) {
    AppSettings out;
    std::string error;
    Value root = Value::parseJson(text, &error);
    if (!error.empty() || !root.isObject()) {
        Log::line("Settings: " + file + ": " + (error.empty() ? "expected a JSON object" : error) +
                  "; using the built-in addresses");
        return out;
    }
    auto read = [&](const char* field, std::string& into, bool isEmail) {
        const Value* v = root.find(field);
        if (!v) return;
        if (!v->isString()) {
            Log::line("Settings: " + file + ": field \"" + field + "\": expected text, found " +
                      Value::kindName(v->kind()));
            return;
        }
        const std::string& s = v->asString();
        // An e-mail needs an @ and none of ?&/: so "mailto:a@b" fails on its colon. For web
        // addresses, rfind with position 0 matches only at the start and is case-sensitive.
        bool ok = plainAddressText(s) &&
                  (isEmail ? (s.find('@') != std::string::npos && s.find_first_of("?&/:") == std::string::npos)
                           : s.rfind("https://", 0) == 0);
        if (!ok) {
            Log::line("Settings: " + file + ": field \"" + field + "\": \"" + s + "\" is not " +
                      (isEmail ? "an e-mail address" : "an https address without blanks"));
            return;
        }
        into = s;
    };
    read("storeUrl", out.storeUrl, false);
    read("socialUrl", out.socialUrl, false);
    read("feedbackEmail", out.feedbackEmail, true);
    return out;
}

void Settings::reload() {
    std::string file = (std::filesystem::path(Resources::assetDir()) / "settings.json").string();
    std::string text;
    std::error_code ec;
    if (!Resources::assetDir().empty() && std::filesystem::exists(file, ec) && Resources::readFile(file, text))
        cached() = parse(text, file);
    else
        cached() = AppSettings{};
}

const AppSettings& Settings::current() {
    if (!cached()) reload();
    return *cached();
}

void Settings::set(const AppSettings& s) { cached() = s; }

const std::string& Settings::storeUrl() { return current().storeUrl; }
const std::string& Settings::socialUrl() { return current().socialUrl; }
const std::string& Settings::feedbackEmail() { return current().feedbackEmail; }

}  // namespace zentle
