// Animation clip files: parsing and the cache.
#include <algorithm>
#include <map>
#include <mutex>

#include "platform/animation.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/texture.h"

namespace zentle {

namespace {

// Maps the spelling used in clip files to the enum. readTrack compares it exactly, case included,
// and lists the same names in its error text, so a new property needs an entry here, a case in
// readKeyValue and a mention there.
struct Named { const char* name; AnimProperty prop; };
constexpr Named kProperties[] = {
    {"position", AnimProperty::Position}, {"localPosition", AnimProperty::LocalPosition},
    {"angle", AnimProperty::Angle},       {"scale", AnimProperty::Scale},
    {"opacity", AnimProperty::Opacity},   {"sprite", AnimProperty::Sprite},
    {"active", AnimProperty::Active},
};

bool readNumbers(const Value& v, AnimationKey& key, int minN, int maxN, std::string& err) {
    if (v.isNumber() && minN <= 1) {
        key.value = {v.asFloat(), 0, 0};
        key.count = 1;
        return true;
    }
    if (!v.isArray() || int(v.size()) < minN || int(v.size()) > maxN) {
        err = "expected " + std::string(minN <= 1 ? "a number or " : "") + "a list of " + std::to_string(std::max(minN, 2)) +
              (maxN > std::max(minN, 2) ? " to " + std::to_string(maxN) : "") + " numbers, found " + describeFound(v);
        return false;
    }
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].isNumber()) {
            err = "expected a number at element " + std::to_string(i) + ", found " + describeFound(v[i]);
            return false;
        }
        key.value[int(i)] = v[i].asFloat();
    }
    key.count = int(v.size());
    return true;
}

bool readKeyValue(const Value& v, AnimProperty prop, AnimationKey& key, std::string& err) {
    switch (prop) {
        case AnimProperty::Position:
        case AnimProperty::LocalPosition: return readNumbers(v, key, 2, 3, err);
        case AnimProperty::Angle:
            // A list must give all three angles, so [0, 90] is refused. A lone number goes to
            // value.x with count 1, although it stands for degrees around z, so count has to be
            // looked at before value.
            if (v.isArray()) return readNumbers(v, key, 3, 3, err);
            return readNumbers(v, key, 1, 1, err);
        case AnimProperty::Scale: return readNumbers(v, key, 1, 3, err);
        case AnimProperty::Opacity: return readNumbers(v, key, 1, 1, err);
        case AnimProperty::Active:
            if (!v.isBool()) { err = "expected true or false, found " + describeFound(v); return false; }
            key.flag = v.asBool();
            return true;
        case AnimProperty::Sprite:
            // Null is a valid key and leaves key.sprite empty. A path that fails to load is an
            // error instead, so an empty sprite in a parsed clip was asked for by the file.
            if (v.isNull()) return true;
            if (!v.isString()) { err = "expected a sprite resource path, found " + describeFound(v); return false; }
            key.sprite = Sprite::load(v.asString());
            if (!key.sprite) { err = "no sprite \"" + v.asString() + "\""; return false; }
            return true;
    }
    return false;
}

// The property is read before the keys because it decides what a key value may look like. A
// missing path stays empty, which means the animator's own object. A false return can leave the
// track partly filled; parse then drops it with the clip.
bool readTrack(const Value& t, AnimationTrack& track, std::string& err) {
    if (!t.isObject()) { err = "expected a track object, found " + describeFound(t); return false; }
    for (auto& [k, _] : t.members())
        if (k != "path" && k != "property" && k != "keys") { err = k + ": unknown field (expected path, property or keys)"; return false; }
    if (const Value* p = t.find("path")) {
        if (!p->isString()) { err = "path: expected a string, found " + describeFound(*p); return false; }
        track.path = p->asString();
    }
    const Value* prop = t.find("property");
    if (!prop || !prop->isString()) { err = "property: expected a property name"; return false; }
    bool found = false;
    for (auto& n : kProperties)
        if (prop->asString() == n.name) { track.property = n.prop; found = true; }
    if (!found) {
        err = "property: expected position, localPosition, angle, scale, opacity, sprite or active, found \"" +
              prop->asString() + "\"";
        return false;
    }
    const Value* keys = t.find("keys");
    // At least one key is required, so a parsed track has a first and a last key to hold.
    if (!keys || !keys->isArray() || keys->size() == 0) { err = "keys: expected a non-empty list of [time, value]"; return false; }
    for (size_t i = 0; i < keys->size(); ++i) {
        const Value& k = (*keys)[i];
        std::string where = "keys[" + std::to_string(i) + "]";
        if (!k.isArray() || k.size() != 2 || !k[0].isNumber()) { err = where + ": expected [time, value], found " + describeFound(k); return false; }
        AnimationKey key;
        key.time = k[0].asFloat();
        std::string e;
        if (!readKeyValue(k[1], track.property, key, e)) { err = where + ": " + e; return false; }
        track.keys.push_back(std::move(key));
    }
    // Keys may come in any order in the file. The stable sort keeps file order among equal times:
    // keys at 1, 0.5 (A), 0.5 (B) become A, B, 1, so a jump written as two keys at one time
    // survives.
    std::stable_sort(track.keys.begin(), track.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return true;
}

}  // namespace

// Each level puts its part of the location in front of the reason: readKeyValue gives the reason
// alone, readTrack adds "keys[0]: ", and here "tracks[1]." and the file name go before that. The
// first error ends the parse. Absent fields keep the struct's defaults, length 1 and no loop; name
// stays empty until load sets it.
std::shared_ptr<AnimationClip> AnimationClip::parse(const Value& root, const std::string& file, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = file + ": " + reason;
        return std::shared_ptr<AnimationClip>();
    };
    if (!root.isObject()) return fail("expected a clip object {\"length\", \"loop\", \"tracks\", \"events\"}");
    auto clip = std::make_shared<AnimationClip>();
    clip->file = file;
    for (auto& [k, v] : root.members()) {
        if (k == "length") {
            if (!v.isNumber() || v.asNumber() < 0) return fail("length: expected a number of seconds >= 0, found " + describeFound(v));
            clip->length = v.asFloat();
        } else if (k == "loop") {
            if (!v.isBool()) return fail("loop: expected true or false, found " + describeFound(v));
            clip->loop = v.asBool();
        } else if (k == "tracks") {
            if (!v.isArray()) return fail("tracks: expected a list, found " + describeFound(v));
            for (size_t i = 0; i < v.size(); ++i) {
                AnimationTrack t;
                std::string e;
                if (!readTrack(v[i], t, e)) return fail("tracks[" + std::to_string(i) + "]." + e);
                clip->tracks.push_back(std::move(t));
            }
        } else if (k == "events") {
            if (!v.isArray()) return fail("events: expected a list, found " + describeFound(v));
            for (size_t i = 0; i < v.size(); ++i) {
                const Value& ev = v[i];
                std::string where = "events[" + std::to_string(i) + "]";
                const Value* time = ev.find("time");
                const Value* op = ev.find("op");
                if (!ev.isObject() || !time || !time->isNumber()) return fail(where + ".time: expected a number of seconds");
                if (!op || !op->isString() || op->asString().empty()) return fail(where + ".op: expected an operation name");
                for (auto& [ek, _] : ev.members())
                    if (ek != "time" && ek != "op" && ek != "arg") return fail(where + "." + ek + ": unknown field (expected time, op or arg)");
                AnimationEvent e;
                e.time = time->asFloat();
                e.op = op->asString();
                if (const Value* a = ev.find("arg")) e.arg = *a;
                clip->events.push_back(std::move(e));
            }
        } else {
            return fail(k + ": unknown field (expected length, loop, tracks or events)");
        }
    }
    // Same rule as for keys: events sharing a time stay in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return clip;
}

namespace {
// Holds strong references, so a loaded clip stays in memory until clearCache. Failures are not
// stored; a bad path is tried and logged again at each load.
struct ClipCache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
};
ClipCache& clipCache() {
    static ClipCache c;
    return c;
}
}  // namespace

// The lock is not held while the file is read and parsed. Two threads missing the same path at
// once may both parse it; the later one replaces the entry, and the earlier clip stays valid for
// its holder.
std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& resourcePath) {
    auto& c = clipCache();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.clips.find(resourcePath); it != c.clips.end()) return it->second;
    }
    auto file = Resources::loadTemplate(resourcePath);  // logs when missing or not JSON
    if (!file) return nullptr;
    std::string err;
    auto clip = parse(file->root, file->file, &err);
    if (!clip) {
        Log::line(err);
        return nullptr;
    }
    clip->name = resourcePath;
    std::lock_guard lock(c.mutex);
    c.clips[resourcePath] = clip;
    return clip;
}

// Drops only the cache's references: clips held elsewhere live on, and the next load of a path
// parses it anew.
void AnimationClip::clearCache() {
    auto& c = clipCache();
    std::lock_guard lock(c.mutex);
    c.clips.clear();
}

}  // namespace zentle
