#pragma once
// Fields and operations by name, one explicit binding table per type.
//
// Scene and template files set fields by name; tweens, delayed calls and button bindings call
// operations by name. A component type opts in with a static bind function and a registration:
//
//   void GameController::bind(Binder<GameController>& b) {
//       b.field("mainCanvas", &GameController::mainCanvas).op("itemsAnimation", &GameController::itemsAnimation);
//   }
//   ZENTLE_COMPONENT(GameController)
//
// A plain struct used as a field type (an element of a list, say) binds the same way and needs
// no registration. A derived component binds its base's fields by calling Base::bindBase(b) from
// its own bind, where bindBase is a template over the binder type.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/value.h"

namespace zentle {

class Component;
class Object;

/// What a loader knows while it reads one file: where it is (for error messages) and how to
/// resolve object paths once the whole file has been created.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    /// Objects that paths are resolved against: the template root, or the scene's root objects.
    std::vector<Object*> roots;
    bool pathsFromRoot = false;  // templates: paths are relative to the single root
    std::vector<std::function<bool(std::string& error)>> fixups;
    std::vector<std::string> errors;

    Object* resolve(const std::string& path) const;
    void fail(const std::string& reason);
    std::string where() const;
};

/// Reads a field value from a file. Specialised per type; a type with a static bind(Binder<T>&)
/// reads as a map of its bound fields.
template <class T, class Enable = void>
struct Codec;

struct FieldInfo {
    std::string name;
    std::function<bool(void* self, const Value& v, LoadContext& ctx, std::string& error)> read;
};

struct OpInfo {
    std::string name;
    std::function<void(void* self, const Value& arg)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index index = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component*)> cast;  // Component* to the bound type's this
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    bool hasUpdate = false, hasLateUpdate = false;
    const FieldInfo* field(const std::string& n) const;
    const OpInfo* op(const std::string& n) const;
};

template <class T>
class Binder {
public:
    explicit Binder(std::vector<FieldInfo>& fields, std::vector<OpInfo>& ops) : m_fields(fields), m_ops(ops) {}

    template <class C, class M>
    Binder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>);
        m_fields.push_back({name, [member](void* self, const Value& v, LoadContext& ctx, std::string& err) {
                                return Codec<M>::read(v, static_cast<T*>(self)->*member, ctx, err);
                            }});
        return *this;
    }

    /// A field with a custom setter (for properties with side effects).
    template <class A>
    Binder& property(const char* name, std::function<void(T&, A)> set) {
        m_fields.push_back({name, [set](void* self, const Value& v, LoadContext& ctx, std::string& err) {
                                std::decay_t<A> tmp{};
                                if (!Codec<std::decay_t<A>>::read(v, tmp, ctx, err)) return false;
                                set(*static_cast<T*>(self), tmp);
                                return true;
                            }});
        return *this;
    }

    template <class C>
    Binder& op(const char* name, void (C::*fn)()) {
        m_ops.push_back({name, [fn](void* self, const Value&) { (static_cast<T*>(self)->*fn)(); }});
        return *this;
    }

    template <class C, class A>
    Binder& op(const char* name, void (C::*fn)(A)) {
        m_ops.push_back({name, [fn](void* self, const Value& arg) {
                             (static_cast<T*>(self)->*fn)(argFromValue<std::decay_t<A>>(arg));
                         }});
        return *this;
    }

    Binder& op(const char* name, std::function<void(T&, const Value&)> fn) {
        m_ops.push_back({name, [fn](void* self, const Value& arg) { fn(*static_cast<T*>(self), arg); }});
        return *this;
    }

    template <class A>
    static A argFromValue(const Value& v) {
        if constexpr (std::is_same_v<A, Value>) return v;
        else if constexpr (std::is_same_v<A, std::string>) return v.toText();
        else if constexpr (std::is_same_v<A, bool>) return v.isString() ? v.asString() == "true" : v.asBool();
        else if constexpr (std::is_arithmetic_v<A>) {
            if (v.isString()) return static_cast<A>(std::atof(v.asString().c_str()));
            return static_cast<A>(v.asNumber());
        } else {
            static_assert(sizeof(A) == 0, "unsupported operation argument type");
        }
    }

private:
    std::vector<FieldInfo>& m_fields;
    std::vector<OpInfo>& m_ops;
};

template <class T>
concept HasBind = requires(Binder<T>& b) { T::bind(b); };

class Registry {
public:
    /// Type by registered name; null when unknown.
    static const TypeInfo* find(const std::string& name);
    static const TypeInfo* find(std::type_index index);
    static void add(std::unique_ptr<TypeInfo> t);
    static std::vector<std::string> names();

    template <class T>
    static const TypeInfo& registerType(const char* name);
};

template <class T>
const TypeInfo& Registry::registerType(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    if (auto* t = find(std::type_index(typeid(T)))) return *t;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->index = std::type_index(typeid(T));
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->cast = [](Component* c) -> void* { return static_cast<T*>(c); };
    // Only types that really override the per-frame hooks go into the engine's frame lists.
    info->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    info->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    if constexpr (HasBind<T>) {
        Binder<T> b(info->fields, info->ops);
        T::bind(b);
    }
    const TypeInfo& ref = *info;
    add(std::move(info));
    return ref;
}

/// The type record of T, registering it under its C++ name if no registration ran yet (types
/// made only in code, such as test fixtures).
template <class T>
const TypeInfo& typeOf() {
    if (auto* t = Registry::find(std::type_index(typeid(T)))) return *t;
    return Registry::registerType<T>(typeid(T).name());
}

// ---- Codecs for the basic field types ------------------------------------------------------------

std::string describeFound(const Value& v);

template <>
struct Codec<bool> {
    static bool read(const Value& v, bool& out, LoadContext&, std::string& err) {
        if (v.isBool()) { out = v.asBool(); return true; }
        if (v.isNumber()) { out = v.asNumber() != 0; return true; }
        err = "expected true or false, found " + describeFound(v);
        return false;
    }
};

template <class T>
struct Codec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(const Value& v, T& out, LoadContext&, std::string& err) {
        if (!v.isNumber()) { err = "expected a number, found " + describeFound(v); return false; }
        out = static_cast<T>(v.asNumber());
        return true;
    }
};

template <>
struct Codec<std::string> {
    static bool read(const Value& v, std::string& out, LoadContext&, std::string& err) {
        if (v.isString()) { out = v.asString(); return true; }
        if (v.isNumber()) { out = v.toText(); return true; }
        if (v.isNull()) { out.clear(); return true; }
        err = "expected a string, found " + describeFound(v);
        return false;
    }
};

/// A field that keeps the raw value (operation arguments in bindings).
template <>
struct Codec<Value> {
    static bool read(const Value& v, Value& out, LoadContext&, std::string&) {
        out = v;
        return true;
    }
};

template <>
struct Codec<Vec2> {
    static bool read(const Value& v, Vec2& out, LoadContext&, std::string& err);
};
template <>
struct Codec<Vec3> {
    static bool read(const Value& v, Vec3& out, LoadContext&, std::string& err);
};
template <>
struct Codec<Color> {
    static bool read(const Value& v, Color& out, LoadContext&, std::string& err);
};

/// Enums read from a number or, when the enum has an ADL function zentleEnumNames(E) returning
/// its names in order, from a name.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(const Value& v, E& out, LoadContext&, std::string& err) {
        if (v.isNumber()) { out = static_cast<E>(v.asInt()); return true; }
        if constexpr (requires { zentleEnumNames(E{}); }) {
            if (v.isString()) {
                const auto names = zentleEnumNames(E{});
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == v.asString()) { out = static_cast<E>(i); return true; }
                std::string all;
                for (auto& n : names) all += (all.empty() ? "" : ", ") + std::string(n);
                err = "expected one of " + all + ", found \"" + v.asString() + "\"";
                return false;
            }
        }
        err = "expected an enum value, found " + describeFound(v);
        return false;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static bool read(const Value& v, std::vector<T>& out, LoadContext& ctx, std::string& err) {
        if (!v.isArray()) { err = "expected a list, found " + describeFound(v); return false; }
        out.clear();
        out.resize(v.size());  // sized once, so fix-ups may keep element addresses
        for (size_t i = 0; i < v.size(); ++i) {
            std::string e;
            if (!Codec<T>::read(v[i], out[i], ctx, e)) {
                err = "element " + std::to_string(i) + ": " + e;
                return false;
            }
        }
        return true;
    }
};

/// References to objects and components are paths inside the same file, resolved after the whole
/// file has been created. A component reference names the object that carries it.
Object* resolveForField(LoadContext& ctx, const std::string& path, std::string& err);
template <class T>
T* componentOf(Object* o);  // defined with Object

template <class T>
struct Codec<Handle<T>> {
    static bool read(const Value& v, Handle<T>& out, LoadContext& ctx, std::string& err) {
        if (v.isNull()) { out.reset(); return true; }
        if (!v.isString()) { err = "expected an object path, found " + describeFound(v); return false; }
        std::string path = v.asString();
        Handle<T>* target = &out;
        std::string where = ctx.where();
        ctx.fixups.push_back([target, path, where, &ctx](std::string& e) {
            Object* o = resolveForField(ctx, path, e);
            if (!o) { e = where + ": " + e; return false; }
            if constexpr (std::is_same_v<T, Object>) {
                target->reset(o);
            } else {
                T* c = componentOf<T>(o);
                if (!c) { e = where + ": object \"" + path + "\" has no " + typeid(T).name(); return false; }
                target->reset(c);
            }
            return true;
        });
        return true;
    }
};

/// Plain structs with a bind function read as a map of their fields.
template <class T>
struct Codec<T, std::enable_if_t<HasBind<T> && !std::is_base_of_v<Component, T>>> {
    static bool read(const Value& v, T& out, LoadContext& ctx, std::string& err) {
        if (!v.isObject()) { err = "expected an object, found " + describeFound(v); return false; }
        static const auto table = [] {
            std::pair<std::vector<FieldInfo>, std::vector<OpInfo>> t;
            Binder<T> b(t.first, t.second);
            T::bind(b);
            return t;
        }();
        for (auto& [k, val] : v.members()) {
            const FieldInfo* f = nullptr;
            for (auto& fi : table.first)
                if (fi.name == k) f = &fi;
            if (!f) { err = "unknown field \"" + k + "\""; return false; }
            std::string e;
            if (!f->read(&out, val, ctx, e)) { err = k + ": " + e; return false; }
        }
        return true;
    }
};

}  // namespace zentle

#define ZENTLE_CONCAT_INNER(a, b) a##b
#define ZENTLE_CONCAT(a, b) ZENTLE_CONCAT_INNER(a, b)
/// Registers a component type under its own name for scene files.
#define ZENTLE_COMPONENT(T) \
    static const ::zentle::TypeInfo& ZENTLE_CONCAT(zentle_registered_, __LINE__) = ::zentle::Registry::registerType<T>(#T);
