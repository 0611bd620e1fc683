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
    std::map<std::string, std::shared_ptr<const Template>> templates;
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
    if (auto it = s.templates.find(resourcePath); it != s.templates.end()) return it->second;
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
    s.templates[resourcePath] = t;
    return t;
}

void Resources::clearCache() { rs().templates.clear(); }

}  // namespace zentle
