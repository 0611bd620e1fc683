#pragma once
// Opening links outside the game: the store page, the social page and a feedback e-mail.
//
// Only the configured addresses (Settings) may be opened: the store or social page exactly, or a
// "mailto:" to the feedback address (with an optional ?subject=&body= part). Only the https and
// mailto schemes pass; anything else is refused with one log line. An allowed link goes to the
// Launcher (xdg-open in a window game, only recorded under --headless); tests may install their
// own opener instead.
#include <functional>
#include <string>

namespace zentle {

class Links {
public:
    /// True when the address was allowed and handed to the opener.
    static bool open(const std::string& url);
    /// Whether open() would accept the address (no side effects).
    static bool allowed(const std::string& url, std::string* why = nullptr);
    /// "mailto:<address>?subject=...&body=..." with subject and body percent-encoded (UTF-8 bytes,
    /// every byte but A-Z a-z 0-9 - . _ ~ encoded; a blank becomes %20).
    static std::string mailto(const std::string& address, const std::string& subject, const std::string& body);
    static std::string percentEncode(const std::string& text);
    /// Replaces the opener (tests record instead of launching); null restores the Launcher.
    static void setOpener(std::function<void(const std::string&)> opener);
};

}  // namespace zentle
