#pragma once
// Assets by resource path ("Zentle Left/3", "Level Images/3", "Sounds/BG"), looked up under the
// asset folder. A missing resource returns nothing and logs one line.
#include <memory>
#include <string>
#include <vector>

#include "platform/value.h"

namespace zentle {

/// A parsed template or scene file.
struct Template {
    std::string file;   // for error messages
    std::string path;   // resource path
    Value root;
};

class Resources {
public:
    static void setAssetDir(const std::string& dir);
    static const std::string& assetDir();
    /// The file for a resource path with one of the given extensions, or "" when none exists.
    static std::string findFile(const std::string& resourcePath, const std::vector<std::string>& extensions);
    /// A template file "<path>.json", parsed and cached. Null (and one log line) when missing or broken.
    static std::shared_ptr<const Template> loadTemplate(const std::string& resourcePath);
    /// Reads a whole file; false when it cannot be read.
    static bool readFile(const std::string& file, std::string& out);
    static void clearCache();
    /// After a scene load: templates that neither this load nor the scene just left asked for are
    /// dropped from the cache (parsed level and scene files add up over a long session).
    static void sceneLoaded();
    static size_t cachedTemplates();
};

}  // namespace zentle
