/*
 * Turns parsed scene and template entries into live object trees, all or nothing. LoaderBuilder
 * walks the entries recursively, attaching each object to its parent or scene before filling it
 * in, and gathers problems in a LoadContext instead of stopping at the first. Then finish runs the
 * deferred fixups, which need the complete tree, and either deletes all the roots or hands them to
 * the engine to be awakened. A nested template gets a context of its own, whose errors are copied
 * to the outer one, so a fault at any depth rejects the whole load.
 */
#include "platform/loader.h"

#include <functional>

#include "platform/drawable.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/scene.h"

namespace zentle {
namespace {

// Only template expansion raises this depth; plain children keep their parent's. A template named
// at depth 15 is still expanded, with its root at depth 16, and one named there is refused. This
// ends the recursion of a template that contains itself.
constexpr int kMaxTemplateDepth = 16;
// Objects in objects, counted across templates: building recurses, so the chain is bounded (a
// file alone cannot pass it; a chain of deep templates could).
constexpr int kMaxObjectDepth = 256;
// Kept outside LoaderBuilder because each template is built by a new builder, and the count has to
// carry on across them.
thread_local int t_objectDepth = 0;

// Returns false once the error is reported under key; the caller then leaves its own value alone.
// With allowScalarZ a bare number is a turn about z: "rot": 90 gives (0, 0, 90).
bool readVec(const Value& v, Vec3& out, LoadContext& ctx, const char* key, bool allowScalarZ) {
    std::string err;
    if (allowScalarZ && v.isNumber()) {
        out = {0, 0, v.asFloat()};
        return true;
    }
    if (!Codec<Vec3>::read(v, out, ctx, err)) {
        ctx.field = key;
        ctx.fail(err);
        ctx.field.clear();
        return false;
    }
    return true;
}

// A missing key counts as success and leaves out as it was, so the rectangle keeps its current
// value for it.
bool readVec2(const Value& rect, const char* key, Vec2& out, LoadContext& ctx) {
    const Value* v = rect.find(key);
    if (!v) return true;
    std::string err;
    if (!Codec<Vec2>::read(*v, out, ctx, err)) {
        ctx.field = std::string("rect.") + key;
        ctx.fail(err);
        ctx.field.clear();
        return false;
    }
    return true;
}

}  // namespace

class LoaderBuilder {
public:
    explicit LoaderBuilder(LoadContext& ctx) : m_ctx(ctx) {}

    /// Builds one object entry (and its subtree) under parent or as a root of scene.
    Object* build(const Value& e, Object* parent, Scene* scene, int depth) {
        // The destructor lowers the count on every return path. A root built at the top counts as
        // level 1, so level 256 is accepted and 257 refused. An entry that names a template uses
        // two levels: one for itself and one for the template's root.
        struct Nesting {
            Nesting() { ++t_objectDepth; }
            ~Nesting() { --t_objectDepth; }
        } nesting;
        if (t_objectDepth > kMaxObjectDepth) {
            m_ctx.fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return nullptr;
        }
        if (!e.isObject()) {
            m_ctx.fail("expected an object entry, found " + describeFound(e));
            return nullptr;
        }
        Object* obj = nullptr;
        std::string name = "Object";
        if (const Value* n = e.find("name")) {
            if (!n->isString()) {
                m_ctx.field = "name";
                m_ctx.fail("expected a string, found " + describeFound(*n));
                m_ctx.field.clear();
            } else {
                name = n->asString();
            }
        }
        // Restored before returning, so that siblings don't see each other's names: under
        // "Canvas", two children report as "Canvas/A" and "Canvas/B", not "Canvas/A/B".
        const std::string savedPath = m_ctx.objectPath;
        if (const Value* t = e.find("template")) {
            // The template's object is complete at this point. The entry's other keys are applied
            // on top of it, and its components and children are added to those the template
            // brought.
            obj = buildFromTemplate(*t, parent, scene, depth);
            if (!obj) return nullptr;
            // Without a "name" in the entry the object keeps the name from the template, not the
            // "Object" default.
            if (e.has("name")) obj->name = name;
        } else {
            auto own = std::make_unique<Object>(name);
            obj = own.get();
            attach(std::move(own), parent, scene);
        }
        m_ctx.objectPath = savedPath.empty() ? obj->name : savedPath + "/" + obj->name;

        const Value* rectEntry = nullptr;
        for (auto& [key, v] : e.members()) {
            if (key == "name" || key == "template" || key == "components" || key == "children") continue;
            if (key == "tag") {
                if (v.isString()) obj->setTag(v.asString());
                else fieldError("tag", "expected a string, found " + describeFound(v));
            } else if (key == "layer") {
                if (v.isNumber()) obj->layer = v.asInt();
                else fieldError("layer", "expected a number, found " + describeFound(v));
            } else if (key == "active") {
                // Set directly on the field, so no activation runs while the tree is half built;
                // waking is left to finish.
                if (v.isBool()) obj->m_activeSelf = v.asBool();
                else fieldError("active", "expected true or false, found " + describeFound(v));
            } else if (key == "pos") {
                Vec3 p;
                if (readVec(v, p, m_ctx, "pos", false)) obj->m_localPos = p;
            } else if (key == "rot") {
                Vec3 r;
                if (readVec(v, r, m_ctx, "rot", true)) obj->m_localEuler = r;
            } else if (key == "scale") {
                Vec3 s{1, 1, 1};
                // Three forms are accepted: [2, 3] becomes (2, 3, 1), a bare 2 becomes (2, 2, 2),
                // and anything else is read as a full vector.
                if (v.isArray() && v.size() == 2) {
                    Vec2 s2;
                    std::string err;
                    if (Codec<Vec2>::read(v, s2, m_ctx, err)) obj->m_localScale = {s2.x, s2.y, 1};
                    else fieldError("scale", err);
                } else if (v.isNumber()) {
                    obj->m_localScale = {v.asFloat(), v.asFloat(), v.asFloat()};
                } else if (readVec(v, s, m_ctx, "scale", false)) {
                    obj->m_localScale = s;
                }
            } else if (key == "rect") {
                rectEntry = &v;  // after "pos", whatever the key order
            } else {
                fieldError(key, "unknown key (expected name, tag, layer, active, pos, rot, scale, rect, components, "
                                "children or template)");
            }
        }
        if (rectEntry) readRect(*rectEntry, *obj, e.has("pos"));
        // The transform fields were written directly, so world values derived from them are
        // invalidated here, before components and children are built.
        obj->invalidateWorld();

        if (const Value* comps = e.find("components")) {
            if (!comps->isArray()) fieldError("components", "expected a list, found " + describeFound(*comps));
            else
                for (size_t i = 0; i < comps->size(); ++i) buildComponent((*comps)[i], *obj, i);
        }
        if (const Value* kids = e.find("children")) {
            // Children take their scene from the parent, hence the null scene. The result can be
            // ignored: a child that fails has already recorded its error.
            if (!kids->isArray()) fieldError("children", "expected a list, found " + describeFound(*kids));
            else
                for (auto& k : kids->items()) build(k, obj, nullptr, depth);
        }
        m_ctx.objectPath = savedPath;
        return obj;
    }

private:
    void fieldError(const std::string& field, const std::string& reason) {
        m_ctx.field = field;
        m_ctx.fail(reason);
        m_ctx.field.clear();
    }

    // Exactly one owner takes the object: the parent, or the scene's root list. Without a parent,
    // scene must not be null.
    void attach(std::unique_ptr<Object> own, Object* parent, Scene* scene) {
        Object* raw = own.get();
        if (parent) {
            parent->adoptChild(std::move(own));
        } else {
            raw->setSceneRecursive(scene);
            scene->rootStorage().push_back(std::move(own));
        }
    }

    Object* buildFromTemplate(const Value& t, Object* parent, Scene* scene, int depth) {
        if (!t.isString()) {
            fieldError("template", "expected a resource path, found " + describeFound(t));
            return nullptr;
        }
        if (depth >= kMaxTemplateDepth) {
            fieldError("template", "templates nested deeper than " + std::to_string(kMaxTemplateDepth) +
                                       " (a template that contains itself?)");
            return nullptr;
        }
        auto tpl = Resources::loadTemplate(t.asString());
        if (!tpl) {
            fieldError("template", "no template \"" + t.asString() + "\"");
            return nullptr;
        }
        // The separate context makes errors name the template's own file, and makes its fixups
        // work on this copy's root instead of the outer roots. They run here, while sub still
        // exists.
        LoadContext sub;
        sub.file = tpl->file;
        sub.pathsFromRoot = true;
        LoaderBuilder b(sub);
        Object* root = b.build(tpl->root, parent, scene, depth + 1);
        if (root) sub.roots = {root};
        for (auto& fix : sub.fixups) {
            std::string err;
            if (!fix(err)) sub.errors.push_back(err);
        }
        for (auto& err : sub.errors) m_ctx.errors.push_back(err);
        return root;
    }

    /// Without its own "pos" a rectangle sits at its anchors (anchored position 0, as on any UI
    /// canvas), unless the entry placed it with a plain "pos".
    void readRect(const Value& v, Object& obj, bool entryHasPos) {
        if (!v.isObject()) {
            fieldError("rect", "expected an object, found " + describeFound(v));
            return;
        }
        RectTransform& r = obj.ensureRect();
        Vec2 anchor;
        // The shorthand goes first so that the specific keys can override it: anchor [0.5, 0.5]
        // with anchorMax [1, 0.5] leaves anchorMin at (0.5, 0.5) and anchorMax at (1, 0.5).
        if (v.has("anchor") && readVec2(v, "anchor", anchor, m_ctx)) r.anchorMin = r.anchorMax = anchor;
        readVec2(v, "anchorMin", r.anchorMin, m_ctx);
        readVec2(v, "anchorMax", r.anchorMax, m_ctx);
        readVec2(v, "pivot", r.pivot, m_ctx);
        readVec2(v, "size", r.sizeDelta, m_ctx);
        Vec2 pos{0, 0};
        // The position comes last because it is relative to the anchors set above. If "pos" can't
        // be read, the position is left alone and the error fails the load.
        if (v.has("pos")) {
            if (readVec2(v, "pos", pos, m_ctx)) r.setAnchoredPosition(pos);
        } else if (!entryHasPos) {
            r.setAnchoredPosition(pos);
        }
        for (auto& [k, _] : v.members())
            if (k != "anchor" && k != "anchorMin" && k != "anchorMax" && k != "pivot" && k != "size" && k != "pos")
                fieldError("rect." + k, "unknown key (expected anchor, anchorMin, anchorMax, pivot, pos or size)");
    }

    void buildComponent(const Value& c, Object& obj, size_t index) {
        if (!c.isObject()) {
            fieldError("components[" + std::to_string(index) + "]", "expected an object, found " + describeFound(c));
            return;
        }
        const Value* typeName = c.find("type");
        if (!typeName || !typeName->isString()) {
            fieldError("components[" + std::to_string(index) + "]", "missing \"type\"");
            return;
        }
        const TypeInfo* type = Registry::find(typeName->asString());
        if (!type) {
            fieldError("components[" + std::to_string(index) + "]", "unknown component type \"" + typeName->asString() + "\"");
            return;
        }
        if (!type->create) {
            fieldError(typeName->asString(), "component type cannot be created from a file");
            return;
        }
        auto comp = type->create();
        Component* raw = comp.get();
        // Ownership moves to the object before any field is read; raw stays valid because the
        // component itself doesn't move.
        obj.attach(std::move(comp), *type);
        // A canvas is laid out as soon as it is attached, so before the entry's children and their
        // rectangles are built.
        if (auto* canvas = dynamic_cast<CanvasRoot*>(raw)) canvas->applyLayout();
        // The field readers take an untyped pointer, so the type's own cast supplies it; a
        // Component pointer passed as void* need not be the address of the derived object.
        void* self = type->cast(raw);
        for (auto& [key, v] : c.members()) {
            if (key == "type") continue;
            if (key == "enabled") {
                if (v.isBool()) raw->m_enabledFromLoader(v.asBool());
                else fieldError(type->name + ".enabled", "expected true or false, found " + describeFound(v));
                continue;
            }
            const FieldInfo* f = type->field(key);
            if (!f) {
                fieldError(type->name + "." + key, "unknown field of " + type->name);
                continue;
            }
            // Set around the read so that errors raised inside it also name the component and
            // field.
            m_ctx.field = type->name + "." + key;
            std::string err;
            if (!f->read(self, v, m_ctx, err)) m_ctx.fail(err);
            m_ctx.field.clear();
        }
    }

    LoadContext& m_ctx;
};

namespace {

// Removes the objects directly from their owner, without the engine's destroy queue. The loop over
// the store must stop after the erase, which invalidates its iterator.
void deleteBuilt(const std::vector<Object*>& roots, Scene* scene) {
    for (Object* r : roots) {
        if (r->parent()) {
            r->parent()->releaseChild(r);  // unique_ptr returned and dropped
        } else if (scene) {
            auto& store = scene->rootStorage();
            for (auto it = store.begin(); it != store.end(); ++it)
                if (it->get() == r) { store.erase(it); break; }
        }
    }
}

// Fixups run first because their errors count too. A single error, such as one misspelled key in a
// scene of 40 objects, deletes every root and returns an empty roots list with all the messages.
LoadResult finish(LoadContext& ctx, std::vector<Object*> roots, Scene* scene) {
    for (auto& fix : ctx.fixups) {
        std::string err;
        if (!fix(err)) ctx.errors.push_back(err);
    }
    LoadResult r;
    r.errors = ctx.errors;
    if (!r.errors.empty()) {
        deleteBuilt(roots, scene);
        return r;
    }
    r.roots = roots;
    // Waking starts only when every root is built and fixed up, so code that runs on waking finds
    // the other roots in place. With no current engine the objects are returned without being
    // awakened.
    for (Object* o : roots)
        if (Engine::current()) Engine::get().awaken(o);
    return r;
}

}  // namespace

// With no parent the copy becomes a root of the active scene, which needs a current engine. The
// copy is awake by the time a successful result returns.
LoadResult Loader::instantiateChecked(const Template& t, Object* parent) {
    LoadContext ctx;
    ctx.file = t.file;
    ctx.pathsFromRoot = true;
    Scene* scene = parent ? parent->scene() : Engine::get().activeScenePtr();
    if (!parent && !scene) {
        LoadResult r;
        r.errors.push_back(t.file + ": no scene is loaded to put the copy in");
        return r;
    }
    LoaderBuilder b(ctx);
    Object* root = b.build(t.root, parent, scene, 0);
    std::vector<Object*> roots;
    if (root) roots.push_back(root);
    // Must be set before finish, since the fixups run there.
    ctx.roots = roots;
    return finish(ctx, roots, scene);
}

// For callers that need only the object: errors go to the log, and any error means null, as finish
// has already removed the partial copy.
Object* Loader::instantiate(const Template& t, Object* parent) {
    LoadResult r = instantiateChecked(t, parent);
    for (auto& e : r.errors) Log::line(e);
    return r.roots.empty() ? nullptr : r.roots[0];
}

Object* Loader::instantiate(const std::string& resourcePath, Object* parent) {
    auto t = Resources::loadTemplate(resourcePath);
    return t ? instantiate(*t, parent) : nullptr;
}

// The file's overall shape is checked before anything is built, so a failure there leaves the
// scene untouched. After that, a bad entry doesn't stop the loop: the rest are still built, so one
// load reports the problems of all entries together.
LoadResult Loader::loadScene(const Template& file, Scene& scene) {
    LoadContext ctx;
    ctx.file = file.file;
    LoadResult bad;
    if (!file.root.isObject()) {
        bad.errors.push_back(file.file + ": expected a scene object {\"name\", \"objects\"}");
        return bad;
    }
    const Value* objs = file.root.find("objects");
    if (!objs || !objs->isArray()) {
        bad.errors.push_back(file.file + ": objects: expected a list of object entries");
        return bad;
    }
    for (auto& [k, _] : file.root.members())
        if (k != "name" && k != "objects") bad.errors.push_back(file.file + ": " + k + ": unknown key (expected name or objects)");
    if (!bad.errors.empty()) return bad;
    LoaderBuilder b(ctx);
    std::vector<Object*> roots;
    for (auto& e : objs->items())
        if (Object* o = b.build(e, nullptr, &scene, 0)) roots.push_back(o);
    ctx.roots = roots;
    return finish(ctx, roots, &scene);
}

}  // namespace zentle
