#pragma once
// The verbs of the headless script ("tap 540 960", "expect scene Home"), by name. The built-in
// verbs are added by the script interpreter; game code adds its own the same way, from a static
// initialiser in its own file:
//
//   static const bool kSolve = ScriptVerbs::add("solve", [](ScriptCall& c) {
//       if (c.args.size() != 0) return ScriptResult::error("solve takes no arguments");
//       ...; c.host.advanceFrames(1);
//       return ScriptResult::ok();
//   });
//
// A handler runs between frames. It drives the game only through the host (frames, the finger,
// screenshots) and the engine's own API; what it prints goes to host.out().
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace zentle {

class Object;

/// What a verb can do to the running game. The headless backend implements it.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    /// Runs n frames on the fixed 60 Hz clock.
    virtual void advanceFrames(int n) = 0;
    /// Finger 0, in reference-canvas units; seen by the game in the next frame.
    void pointer(PointerPhase phase, Vec2 canvasPos) {
        m_lastPointer = canvasPos;
        sendPointer(phase, canvasPos);
    }
    /// Where finger 0 was last put (the centre of the canvas before any).
    Vec2 lastPointer() const { return m_lastPointer; }
    /// Writes a PNG of what a player sees now; false and *error on failure.
    virtual bool screenshot(const std::string& file, std::string* error) = 0;
    virtual std::ostream& out() = 0;

    // Gestures built on the above.
    /// Press, one frame, release, one frame.
    void tap(Vec2 p);
    /// Press, moves in per-frame steps over seconds, release, one frame.
    void drag(Vec2 from, Vec2 to, float seconds = 0.3f);

protected:
    virtual void sendPointer(PointerPhase phase, Vec2 canvasPos) = 0;

private:
    Vec2 m_lastPointer{540, 960};
};

/// An object's on-screen centre in reference-canvas units: the middle of its screen rectangle, or
/// its position seen through the main camera; nullopt when neither applies.
std::optional<Vec2> screenCentreOf(const Object& o);
/// Finds the Text component of an object (nullopt when it has none).
std::optional<std::string> textOf(const Object& o);

struct ScriptResult {
    enum class Status { Ok, Failed, Error };
    Status status = Status::Ok;
    std::string message;
    static ScriptResult ok() { return {}; }
    /// Something the script expected does not hold (exit 1).
    static ScriptResult failed(std::string m) { return {Status::Failed, std::move(m)}; }
    /// The line itself is wrong: unknown words, missing or extra arguments (exit 2).
    static ScriptResult error(std::string m) { return {Status::Error, std::move(m)}; }
};

struct ScriptCall {
    std::string verb;
    std::vector<std::string> args;  // the words after the verb; "a b" in double quotes is one word
    std::string rest;               // everything after the verb, as written (trimmed)
    std::string file;
    int line = 0;
    ScriptHost& host;
    std::vector<size_t> wordEnds;  // where each word ends in rest

    /// The rest of the line after the first n words, trimmed (for texts that may hold blanks).
    std::string restAfter(size_t n) const;
};

using ScriptVerb = std::function<ScriptResult(ScriptCall&)>;
/// Checks a line's arguments before the script runs: "" when they are fine, else what is wrong.
using ScriptCheck = std::function<std::string(const std::vector<std::string>& args, const std::string& rest)>;

class ScriptVerbs {
public:
    struct Entry {
        ScriptVerb run;
        ScriptCheck check;  // may be empty: the handler checks when it runs
    };
    /// Adds or replaces a verb. Returns true, for use in static initialisers.
    static bool add(const std::string& verb, ScriptVerb handler, ScriptCheck check = {});
    static const Entry* find(const std::string& verb);
    static std::vector<std::string> names();
};

}  // namespace zentle
