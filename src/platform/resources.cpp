#include "platform/resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/log.h"

namespace zentle {
namespace fs = std::filesystem;
namespace {
struct ResState {
    std::string dir = "assets";
    struct Cached {
        std::shared_ptr<const Template> t;
        uint64_t lastUse = 0;  // the scene generation that last asked for it
    };
    std::map<std::string, Cached> templates;
    uint64_t generation = 0;
};
ResState& rs() {
    static ResState s;
    return s;
}
}  // namespace

void Resources::setAssetDir(const std::string& dir) {
    rs().dir = dir;
    rs().templates.clear();
}
const std::string& Resources::assetDir() { return rs().dir; }

std::string Resources::findFile(const std::string& resourcePath, const std::vector<std::string>& extensions) {
    // Resource paths never leave the asset folder.
    if (resourcePath.empty() || resourcePath.find("..") != std::string::npos || resourcePath[0] == '/') return "";
    for (auto& ext : extensions) {
        fs::path p = fs::path(rs().dir) / (resourcePath + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

bool Resources::readFile(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::shared_ptr<const Template> Resources::loadTemplate(const std::string& resourcePath) {
    auto& s = rs();
    if (auto it = s.templates.find(resourcePath); it != s.templates.end()) {
        it->second.lastUse = s.generation;
        return it->second.t;
    }
    std::string file = findFile(resourcePath, {".json"});
    if (file.empty()) {
        Log::line("Resource not found: \"" + resourcePath + "\".");
        return nullptr;
    }
    std::string text;
    if (!readFile(file, text)) {
        Log::line("Cannot read " + file + ".");
        return nullptr;
    }
    std::string err;
    Value v = Value::parseJson(text, &err);
    if (!err.empty()) {
        Log::line(file + ": " + err);
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->file = file;
    t->path = resourcePath;
    t->root = std::move(v);
    s.templates[resourcePath] = {t, s.generation};
    return t;
}

void Resources::clearCache() { rs().templates.clear(); }

void Resources::sceneLoaded() {
    auto& s = rs();
    // Kept: what the scene just left asked for while it ran, and what this load asked for. A
    // template still held elsewhere lives on with its holder; the next request reads it again.
    std::erase_if(s.templates, [&](const auto& e) { return e.second.lastUse < s.generation; });
    ++s.generation;
}

size_t Resources::cachedTemplates() { return rs().templates.size(); }

}  // namespace zentle
