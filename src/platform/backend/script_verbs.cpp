/*
 * Keeps the table of script verbs, builds taps and drags from pointer events and frames, and holds
 * helpers that locate objects, read their text and cut up a script line.
 */
#include "platform/backend/script_verbs.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/object.h"
#include "platform/world/camera.h"

#if __has_include("platform/ui/text.h")
#include "platform/ui/text.h"
#define ZENTLE_HAVE_TEXT 1
#endif

namespace zentle {
namespace {
std::map<std::string, ScriptVerbs::Entry>& verbs() {
    // Created on first use, because static initialisers in other files add verbs and their order
    // across files is not defined.
    static std::map<std::string, ScriptVerbs::Entry> v;
    return v;
}
}  // namespace

bool ScriptVerbs::add(const std::string& verb, ScriptVerb handler, ScriptCheck check) {
    verbs()[verb] = Entry{std::move(handler), std::move(check)};
    return true;
}

const ScriptVerbs::Entry* ScriptVerbs::find(const std::string& verb) {
    auto it = verbs().find(verb);
    return it == verbs().end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptVerbs::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : verbs()) out.push_back(k);
    return out;
}

void ScriptHost::tap(Vec2 p) {
    pointer(PointerPhase::Down, p);
    // A frame runs between press and release so that the game steps with the finger down.
    advanceFrames(1);
    pointer(PointerPhase::Up, p);
    advanceFrames(1);
}

void ScriptHost::drag(Vec2 from, Vec2 to, float seconds) {
    pointer(PointerPhase::Down, from);
    advanceFrames(1);
    // The default 0.3 s gives 18 moves, one per frame; zero or negative seconds still give one,
    // which lands on the end point.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds * 60.0f)));
    for (int i = 1; i <= steps; ++i) {
        pointer(PointerPhase::Move, Vec2::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        advanceFrames(1);
    }
    pointer(PointerPhase::Up, to);
    advanceFrames(1);
}

std::optional<Vec2> screenCentreOf(const Object& o) {
    if (o.rect()) {
        Vec3 c[4];
        o.rect()->worldCorners(c);
        // Corners 0 and 2 are taken as opposite, so their average is the middle.
        return Vec2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    if (const Camera* cam = Camera::main()) return cam->worldToScreenPoint(o.position()).xy();
    return std::nullopt;
}

std::optional<std::string> textOf([[maybe_unused]] const Object& o) {
#ifdef ZENTLE_HAVE_TEXT
    if (auto* t = o.get<Text>()) return t->text;
#endif
    return std::nullopt;
}

std::string ScriptCall::restAfter(size_t n) const {
    // With rest "name  hello there" and a first word ending at 4, n = 1 cuts there and trims to
    // "hello there". An n beyond the word count gives "".
    const size_t at = n == 0 ? 0 : (n <= wordEnds.size() ? wordEnds[n - 1] : rest.size());
    std::string t = rest.substr(std::min(at, rest.size()));
    const size_t b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
    return b == std::string::npos ? "" : t.substr(b, e - b + 1);
}

}  // namespace zentle
