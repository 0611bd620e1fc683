#pragma once
// Texture fields in scene files: a resource path to a PNG ("Coloring/3"), or null for none.
// A missing picture leaves the field empty and logs one line naming the file and field.
#include <memory>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/texture.h"

namespace zentle {

template <>
struct Codec<std::shared_ptr<Texture>> {
    static bool read(const Value& v, std::shared_ptr<Texture>& out, LoadContext& ctx, std::string& err) {
        if (v.isNull()) { out.reset(); return true; }
        if (!v.isString()) { err = "expected a texture resource path, found " + describeFound(v); return false; }
        if (v.asString().empty()) { out.reset(); return true; }
        out = Texture::load(v.asString());
        if (!out) Log::line(ctx.where() + ": no texture \"" + v.asString() + "\"");
        return true;
    }
};

}  // namespace zentle
