#pragma once
// The addresses the game links to, kept in one place: the store page, the social page and the
// feedback e-mail. Read once (on first use) from "<assetDir>/settings.json" when that file exists:
//   {"storeUrl": "https://...", "socialUrl": "https://...", "feedbackEmail": "name@host"}
// Missing fields keep the built-in defaults; a bad file or field is logged (file, field, reason)
// and the default is kept. Web addresses must be https.
#include <string>

namespace zentle {

struct AppSettings {
    std::string storeUrl = "https://play.example.com/store/apps/details?id=com.zentle.game";
    std::string socialUrl = "https://social.example.org/zentlegame";
    std::string feedbackEmail = "feedback@zentle.example.com";
};

class Settings {
public:
    static const std::string& storeUrl();
    static const std::string& socialUrl();
    static const std::string& feedbackEmail();
    static const AppSettings& current();

    /// Reads the settings file again from the current asset folder.
    static void reload();
    /// Replaces every setting (tests); reload() goes back to the file.
    static void set(const AppSettings& s);
    /// Parses a settings file's text over the defaults; problems are logged naming file.
    static AppSettings parse(const std::string& text, const std::string& file);
};

}  // namespace zentle
