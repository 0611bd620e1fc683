// Script verb "anymoves FIRST_SEED SEEDS MOVES [MODEL...]": a careless player first. Every level
// of the run (or the models named) is opened once per seed, played for a while with seeded random
// moves a player makes by mistake — wrong drops, drops on furniture, on the bars and the HUD, off
// the screen and far outside it, quick flicks, taps, taps on the hint, two drags in a row — and
// then played to its result screen by the solver. A level that can no longer be finished fails
// the line, naming the model, the seed and the moves that led there. The "Skip Level" tab (and
// everything else of the transition canvas) and the top bar's home control are never pressed:
// they would end the level.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "level/game_controller.h"
#include "level/level_verbs.h"
#include "level/transition_effect.h"
#include "mechanics/solve.h"
#include "platform/backend/script_verbs.h"
#include "platform/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"

namespace zentle {
namespace {

using namespace solve;

constexpr float kW = 1080, kH = 1920;

struct Tally {
    int levels = 0, plays = 0, moves = 0;
};

class Careless {
public:
    Careless(ScriptHost& host, GameController& gc, unsigned seed) : m_host(host), m_gc(&gc), m_rng(seed) {}

    /// One random move; false once the level no longer takes input (nothing more to spoil).
    bool move() {
        if (!m_gc || !m_gc->islvlPlaying || resultUp()) return false;
        const int kind = pick(100);
        if (kind < 30) dragItem(anywhere());
        else if (kind < 42) dragItem(onSomething(false));
        else if (kind < 52) dragItem(onSomething(true));
        else if (kind < 62) dragItem(offCanvas());
        else if (kind < 70) flick();
        else if (kind < 80) tapSomewhere();
        else if (kind < 85) tapHint();
        else if (kind < 93) twoDrags();
        else pressAndHold();
        return true;
    }
    const std::vector<std::string>& log() const { return m_log; }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    float between(float a, float b) { return std::uniform_real_distribution<float>(a, b)(m_rng); }

    bool resultUp() const {
        TransitionEffect* fx = TransitionEffect::instance.get();
        Object* panel = fx && fx->Panel ? fx->Panel->child(1) : nullptr;
        return panel && panel->activeInHierarchy();
    }

    /// Things a finger can take hold of: whatever answers a press or a drag in the level.
    std::vector<Object*> grabbable() {
        std::vector<Object*> out;
        Object* level = m_gc ? m_gc->CurrentLevel.get() : nullptr;
        if (!level) return out;
        for (Component* c : level->findAllInChildren<Component>())
            if ((dynamic_cast<IDragHandler*>(c) || dynamic_cast<IPointerDownHandler*>(c)) && alive(&c->object()) &&
                std::find(out.begin(), out.end(), &c->object()) == out.end())
                out.push_back(&c->object());
        return out;
    }
    /// The level's furniture (pictures) or its places (what takes a drop).
    std::vector<Object*> scenery(bool places) {
        std::vector<Object*> out;
        Object* level = m_gc ? m_gc->CurrentLevel.get() : nullptr;
        if (!level) return out;
        for (Component* c : level->findAllInChildren<Component>()) {
            const bool place = dynamic_cast<IDropHandler*>(c) != nullptr;
            if ((places ? place : dynamic_cast<Image*>(c) != nullptr) && alive(&c->object())) out.push_back(&c->object());
        }
        return out;
    }

    Vec2 anywhere() {
        switch (pick(4)) {
            case 0: return {between(0, kW), between(kH - 200, kH)};  // the top bar and the HUD
            case 1: return {between(0, kW), between(0, 160)};        // the bottom edge
            default: return {between(0, kW), between(0, kH)};
        }
    }
    Vec2 offCanvas() {
        const float far = pick(3) == 0 ? 20000.f : 400.f;
        switch (pick(4)) {
            case 0: return {-between(1, far), between(-far, kH + far)};
            case 1: return {kW + between(1, far), between(-far, kH + far)};
            case 2: return {between(-far, kW + far), -between(1, far)};
            default: return {between(-far, kW + far), kH + between(1, far)};
        }
    }
    Vec2 onSomething(bool places) {
        std::vector<Object*> all = scenery(places);
        if (all.empty()) return anywhere();
        Object* o = all[size_t(pick(int(all.size())))];
        auto c = screenCentreOf(*o);
        return c ? *c + Vec2{between(-30, 30), between(-30, 30)} : anywhere();
    }

    /// A point on a grabbable thing that is not covered by the transition canvas.
    std::optional<Vec2> grabSomething(std::string* what) {
        std::vector<Object*> all = grabbable();
        if (all.empty()) return std::nullopt;
        Object* o = all[size_t(pick(int(all.size())))];
        auto p = grabPoint(*o, pressTaker);
        if (!p || overlayAt(*p)) return std::nullopt;
        *what = o->name;
        return p;
    }

    void note(const std::string& s) { m_log.push_back(s); }

public:
    static std::string at(Vec2 p) {
        std::ostringstream o;
        o << int(p.x) << "," << int(p.y);
        return o.str();
    }

private:
    void press(Vec2 p) {
        m_host.pointer(PointerPhase::Down, p);
        m_host.advanceFrames(1);
    }
    void slide(Vec2 from, Vec2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            m_host.pointer(PointerPhase::Move, Vec2::lerp(from, to, float(i) / float(frames)));
            m_host.advanceFrames(1);
        }
    }
    void release(Vec2 p, int settle) {
        m_host.pointer(PointerPhase::Up, p);
        m_host.advanceFrames(1 + settle);
    }

    void dragItem(Vec2 to, int settle = -1) {
        std::string what;
        auto from = grabSomething(&what);
        if (!from) {
            m_host.advanceFrames(10);
            note("wait");
            return;
        }
        press(*from);
        slide(*from, to, 6 + pick(20));
        release(to, settle >= 0 ? settle : 5 + pick(40));
        note("drag " + what + " " + at(*from) + " -> " + at(to));
    }
    void flick() {
        std::string what;
        auto from = grabSomething(&what);
        if (!from) return;
        const float a = between(0, 6.2832f), r = between(200, 1500);
        const Vec2 to = *from + Vec2{std::cos(a), std::sin(a)} * r;
        press(*from);
        slide(*from, to, 2);
        release(to, pick(3) == 0 ? 0 : 10);
        note("flick " + what + " " + at(*from) + " -> " + at(to));
    }
    /// Whether a tap at p would reach the home control.
    bool onHome(Vec2 p) const {
        Object* home = m_gc ? m_gc->HomeBtn.get() : nullptr;
        if (!home) return false;
        for (Object* o = Engine::get().system<EventSystem>().raycast(p); o; o = o->parent())
            if (o == home) return true;
        return false;
    }
    void tapSomewhere() {
        std::string what = "?";
        std::optional<Vec2> p = pick(2) == 0 ? grabSomething(&what) : std::optional<Vec2>(anywhere());
        if (!p || overlayAt(*p) || onHome(*p)) return;
        m_host.tap(*p);
        m_host.advanceFrames(pick(20));
        note("tap " + what + " " + at(*p));
    }
    void tapHint() {
        Object* hint = m_gc ? m_gc->HintBtn.get() : nullptr;
        auto p = hint && alive(hint) ? screenCentreOf(*hint) : std::nullopt;
        if (!p || overlayAt(*p)) return;
        m_host.tap(*p);
        m_host.advanceFrames(pick(60));
        note("tap the hint");
    }
    void twoDrags() {
        dragItem(anywhere(), 0);
        if (m_gc && m_gc->islvlPlaying) dragItem(pick(2) ? onSomething(true) : offCanvas(), 0);
    }
    void pressAndHold() {
        std::string what;
        auto from = grabSomething(&what);
        if (!from) return;
        press(*from);
        m_host.advanceFrames(20 + pick(60));
        release(*from, 5);
        note("hold " + what + " " + at(*from));
    }

    ScriptHost& m_host;
    Handle<GameController> m_gc;
    std::mt19937 m_rng;
    std::vector<std::string> m_log;
};

bool parseCount(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size() && v >= 0;
}

/// The model numbers of the run, in play order.
std::vector<int> runModels() {
    std::vector<int> out;
    for (int m = 0; m <= 50; ++m)
        if (int i = levelIndexOfModel(m); i >= 0) out.push_back(m);
    std::stable_sort(out.begin(), out.end(), [](int a, int b) { return levelIndexOfModel(a) < levelIndexOfModel(b); });
    return out;
}

ScriptResult anyMoves(ScriptCall& c) {
    int first = 0, seeds = 0, moves = 0;
    parseCount(c.args[0], first);
    parseCount(c.args[1], seeds);
    parseCount(c.args[2], moves);
    std::vector<int> models;
    for (size_t i = 3; i < c.args.size(); ++i) {
        int m = -1;
        parseCount(c.args[i], m);
        models.push_back(m);
    }
    if (models.empty()) models = runModels();
    Tally tally;
    for (int model : models) {
        const int index = levelIndexOfModel(model);
        if (index < 0) return ScriptResult::failed("anymoves: no level in the run uses model " + std::to_string(model));
        ++tally.levels;
        for (int seed = first; seed < first + seeds; ++seed) {
            openLevel(index);
            c.host.advanceFrames(2);
            GameController* gc = GameController::Instance.get();
            if (!gc || gc->Cur_level != model) return ScriptResult::failed("anymoves: model " + std::to_string(model) + " did not open");
            if (TransitionEffect* fx = TransitionEffect::instance.get(); fx && fx->resultShown())
                return ScriptResult::failed("anymoves: model " + std::to_string(model) + " opened under the result screen of the level before");
            Handle<GameController> handle(gc);
            // Moves start while the level is still coming in: taps during transitions count too.
            c.host.advanceFrames(30 + int(unsigned(seed * 7 + model) % 90));
            Careless player(c.host, *gc, unsigned(seed) * 1009u + unsigned(model));
            int made = 0;
            while (made < moves && handle && player.move()) ++made;
            tally.moves += made;
            ++tally.plays;
            if (!handle) return ScriptResult::failed("anymoves: model " + std::to_string(model) + " seed " + std::to_string(seed) + ": the level went away during the moves");
            const ScriptResult r = solve::playLevel(c.host, 120, false);
            if (r.status != ScriptResult::Status::Ok) {
                std::string msg = "anymoves: model " + std::to_string(model) + " seed " + std::to_string(seed) + " after " +
                                  std::to_string(made) + " moves: " + r.message + "\n  the moves were:";
                for (const std::string& m : player.log()) msg += "\n    " + m;
                msg += "\n  and where the level's things were left:";
                if (GameController* g = GameController::Instance.get(); g && g->CurrentLevel)
                    for (Component* k : g->CurrentLevel->findAllInChildren<Component>())
                        if (dynamic_cast<IDragHandler*>(k) && alive(&k->object()))
                            if (auto p = screenCentreOf(k->object())) msg += "\n    " + k->object().path() + " at " + Careless::at(*p);
                return ScriptResult::failed(msg);
            }
            c.host.out() << "anymoves: model " << model << " seed " << seed << ": " << made << " moves, solved\n";
            // On to the next one as a player would: Next on the result screen (it has grown in
            // after 3.75 s), then the level grid's choice.
            c.host.advanceFrames(4 * 60);
            if (Object* next = Engine::get().findPath("TransitionCanvas/Panel/Result/NextBtn"); next && alive(next))
                if (auto p = screenCentreOf(*next)) c.host.tap(*p);
            c.host.advanceFrames(2);
        }
    }
    c.host.out() << "anymoves: " << tally.levels << " levels, " << tally.plays << " plays, " << tally.moves
                 << " random moves; every level was finished afterwards\n";
    return ScriptResult::ok();
}

const bool kAnyMovesVerb = ScriptVerbs::add(
    "anymoves", anyMoves, [](const std::vector<std::string>& args, const std::string&) -> std::string {
        const char* usage = "anymoves FIRST_SEED SEEDS MOVES [MODEL...]";
        if (args.size() < 3) return std::string("expected: ") + usage;
        int v = 0;
        for (size_t i = 0; i < 3; ++i)
            if (!parseCount(args[i], v)) return "FIRST_SEED, SEEDS and MOVES must be whole numbers 0 or more, not \"" + args[i] + "\"";
        for (size_t i = 3; i < args.size(); ++i)
            if (!parseCount(args[i], v) || v > 50) return "MODEL must be a model number 0..50, not \"" + args[i] + "\"";
        return "";
    });

}  // namespace
}  // namespace zentle
