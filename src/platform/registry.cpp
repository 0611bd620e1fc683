/*
 * Keeps the program's table of bound types, reads vectors and colours from file values, and turns
 * object paths into pointers during loading. Registry::add takes ownership of a record and indexes
 * it by name and by C++ type, and both find overloads return pointers into that table. The codec
 * readers give only a reason in err, whereas LoadContext::fail puts the location in front itself.
 */
#include "platform/registry.h"

#include <map>

#include "platform/engine.h"
#include "platform/object.h"

namespace zentle {
namespace {
// The vector owns the records and the maps only point at them. Each record is a separate heap
// allocation, so its address survives growth of the vector.
struct Types {
    std::vector<std::unique_ptr<TypeInfo>> all;
    std::map<std::string, TypeInfo*> byName;
    std::map<std::type_index, TypeInfo*> byIndex;
};
// Built on first use, since ZENTLE_COMPONENT registers from static initialisers, whose order
// across source files is not fixed.
Types& types() {
    static Types t;
    return t;
}
}  // namespace

const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

const TypeInfo* Registry::find(const std::string& name) {
    auto& t = types();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index index) {
    auto& t = types();
    auto it = t.byIndex.find(index);
    return it == t.byIndex.end() ? nullptr : it->second;
}

void Registry::add(std::unique_ptr<TypeInfo> info) {
    auto& t = types();
    t.byName[info->name] = info.get();
    t.byIndex[info->index] = info.get();
    // Must come last, as the move leaves info null.
    t.all.push_back(std::move(info));
}

std::vector<std::string> Registry::names() {
    std::vector<std::string> out;
    for (auto& [n, _] : types().byName) out.push_back(n);
    return out;
}

std::string describeFound(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::String: return "\"" + v.asString() + "\"";
        case Value::Kind::Number:
        case Value::Kind::Bool: return v.toText();
        default: return Value::kindName(v.kind());
    }
}

// Needs room for maxN floats in out. A bad element stops the loop with earlier ones already
// written, so callers read into a local array and assign their result only on success.
static bool readFloats(const Value& v, float* out, size_t minN, size_t maxN, std::string& err) {
    if (!v.isArray() || v.size() < minN || v.size() > maxN) {
        err = "expected a list of " + std::to_string(minN) + (minN == maxN ? "" : " to " + std::to_string(maxN)) +
              " numbers, found " + describeFound(v);
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].isNumber()) {
            err = "expected a number at element " + std::to_string(i) + ", found " + describeFound(v[i]);
            return false;
        }
        out[i] = v[i].asFloat();
    }
    return true;
}

bool Codec<Vec2>::read(const Value& v, Vec2& out, LoadContext&, std::string& err) {
    float f[2] = {0, 0};
    if (!readFloats(v, f, 2, 2, err)) return false;
    out = {f[0], f[1]};
    return true;
}

bool Codec<Vec3>::read(const Value& v, Vec3& out, LoadContext&, std::string& err) {
    float f[3] = {0, 0, 0};
    if (!readFloats(v, f, 2, 3, err)) return false;
    out = {f[0], f[1], v.size() == 3 ? f[2] : 0.0f};
    return true;
}

bool Codec<Color>::read(const Value& v, Color& out, LoadContext&, std::string& err) {
    if (v.isString()) {
        const std::string& s = v.asString();
        // Testing the length first also keeps s[0] from being read on an empty string.
        bool ok = s.size() == 7 || s.size() == 9;
        for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i]));
        if (!ok || s[0] != '#') {
            err = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"";
            return false;
        }
        out = Color::hex(s.c_str());
        return true;
    }
    float f[4] = {1, 1, 1, 1};
    if (!readFloats(v, f, 3, 4, err)) return false;
    // Three numbers give an opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
    out = {f[0], f[1], f[2], v.size() == 4 ? f[3] : 1.0f};
    return true;
}

Object* LoadContext::resolve(const std::string& path) const {
    if (pathsFromRoot) {
        if (roots.empty()) return nullptr;
        return roots[0]->find(path);
    }
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (Object* r : roots)
        if (r->name == first) return slash == std::string::npos ? r : r->find(path.substr(slash + 1));
    // Not in this file: objects of other loaded scenes (kept objects included).
    if (Engine::current()) return Engine::get().findPath(path);
    return nullptr;
}

void LoadContext::fail(const std::string& reason) { errors.push_back(where() + ": " + reason); }

// Empty parts are skipped, giving "file: object path: field" at the fullest.
std::string LoadContext::where() const {
    std::string w = file;
    if (!objectPath.empty()) w += ": " + objectPath;
    if (!field.empty()) w += ": " + field;
    return w;
}

Object* resolveForField(LoadContext& ctx, const std::string& path, std::string& err) {
    Object* o = ctx.resolve(path);
    if (!o) err = "no object at path \"" + path + "\"";
    return o;
}

}  // namespace zentle
