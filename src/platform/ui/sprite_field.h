#pragma once
// Sprite fields in scene files: a resource path ("Items/ring_gold"), or null for no picture.
// A missing picture leaves the field empty and logs one line naming the file and field, so one
// absent drawing never stops a whole level from loading.
#include <memory>

#include "platform/log.h"
#include "platform/registry.h"
#include "platform/texture.h"

namespace zentle {

template <>
struct Codec<std::shared_ptr<Sprite>> {
    static bool read(const Value& v, std::shared_ptr<Sprite>& out, LoadContext& ctx, std::string& err) {
        if (v.isNull()) { out.reset(); return true; }
        if (!v.isString()) { err = "expected a sprite resource path, found " + describeFound(v); return false; }
        if (v.asString().empty()) { out.reset(); return true; }
        out = Sprite::load(v.asString());
        if (!out) Log::line(ctx.where() + ": no sprite \"" + v.asString() + "\"");
        return true;
    }
};

}  // namespace zentle
