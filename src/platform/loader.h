#pragma once
// Creates objects from scene and template files, through the registry.
//
// Object entries: {"name", "tag", "layer", "active", "pos", "rot", "scale",
//   "rect": {"anchorMin", "anchorMax", "anchor" (both), "pivot", "pos", "size"},
//   "components": [{"type": "...", "enabled": true, <fields>}], "children": [...],
//   "template": "<resource path>" (this entry is a copy of that template, its own keys applied on top)}
// Scene files: {"name": "...", "objects": [<object entries>]}.
//
// Every error names the file, the object path and the field. Objects are created first, then
// references are resolved, then the new objects wake (parents first) — all before the call returns.
#include <string>
#include <vector>

#include "platform/resources.h"

namespace zentle {

class Object;
class Scene;

struct LoadResult {
    std::vector<Object*> roots;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

class Loader {
public:
    /// Copies a template under parent (null: a root of the active scene). Null on errors, which are
    /// logged.
    static Object* instantiate(const Template& t, Object* parent);
    static Object* instantiate(const std::string& resourcePath, Object* parent);
    /// Copies a template, reporting every error instead of only logging.
    static LoadResult instantiateChecked(const Template& t, Object* parent);
    /// Fills a scene from a scene file's parsed content.
    static LoadResult loadScene(const Template& file, Scene& scene);
};

}  // namespace zentle
