/*
 * Turns a text script into commands that drive a running game through a ScriptHost. parseScript
 * splits the text into ScriptLines and runs each verb's check, so a mistake on the last line is
 * reported before the first line has run. ScriptRun then takes the lines one per step, looks the
 * verb up again and runs it with a ScriptCall. Both stages share the ScriptVerbs registry, so
 * verbs must be registered before parsing. Verb functions convert their words without testing them
 * again and rely on the check registered beside them. The first line that does not succeed ends
 * the run and sets its status.
 */
#include "app/script.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/number_text.h"

namespace zentle {
namespace {

using Args = std::vector<std::string>;

// Counting the carriage return as a blank lets scripts with Windows line ends parse like the
// others, since getline removes only the newline.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// Infinity and NaN are refused here because the range checks further down could not catch NaN: it
// is neither below 0 nor above the maximum.
bool parseFloat(const std::string& s, float& v) { return readFloat(s, v) && std::isfinite(v); }

// The whole word must be digits with an optional minus: "12x" stops before the end and is refused,
// as are "+5" and a number too large for a long.
bool parseInt(const std::string& s, long& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Keeps a value on one output line: a text of A, newline, B comes out as A\nB. Backslashes are
// doubled so that a real backslash followed by n stays distinct from a newline. Pass quotes as
// true when the result is placed between double quotes.
std::string escapeLine(const std::string& s, bool quotes) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c == '\\') out += "\\\\";
        else if (quotes && c == '"') out += "\\\"";
        else out += c;
    }
    return out;
}

// --- Argument checks ---------------------------------------------------------------------------

std::string countCheck(const Args& a, size_t min, size_t max, const char* usage) {
    if (a.size() < min || a.size() > max) return std::string("expected: ") + usage;
    return "";
}

// Tests the words from index from up to, but not including, to. Words that are not there are
// skipped, so an optional trailing number is tested only when given; countCheck judges the count.
std::string numbersCheck(const Args& a, size_t from, size_t to, const char* usage) {
    for (size_t i = from; i < to && i < a.size(); ++i) {
        float v;
        if (!parseFloat(a[i], v)) return "\"" + a[i] + "\" is not a number; expected: " + usage;
    }
    return "";
}

// Builds the check for a verb with a plain word count. For example, (2, 3, 2, 3) for dragobj means
// two or three words, of which only the third must be a number. The returned function keeps the
// usage pointer, not a copy of the text, so pass a string literal.
ScriptCheck fixed(size_t min, size_t max, size_t numFrom, size_t numTo, const char* usage) {
    return [=](const Args& a, const std::string&) {
        std::string e = countCheck(a, min, max, usage);
        return e.empty() ? numbersCheck(a, numFrom, numTo, usage) : e;
    };
}

// The longest stretch of game time one line may ask for: an hour. Longer is a typing slip
// ("wait 1e9") that would only hang the run.
constexpr float kMaxSeconds = 3600;
// 216000 frames. The frames check spells this number out in its message, and the wait and drag
// checks spell out 3600, so change the limits and the messages together.
constexpr long kMaxFrames = 3600L * 60;

// Gives 0 for a word that is not a number, with no error. Verbs use it on words their check has
// already accepted.
float num(const std::string& s) {
    float v = 0;
    parseFloat(s, v);
    return v;
}

// Reads words i and i + 1 without a bounds test; the verb's check must have made sure that both
// exist.
Vec2 point(const Args& a, size_t i) { return {num(a[i]), num(a[i + 1])}; }

// --- Objects -------------------------------------------------------------------------------------

ScriptResult findObject(const std::string& path, Object*& out) {
    out = Engine::get().findPath(path);
    if (!out) return ScriptResult::failed("no object at path " + path);
    return ScriptResult::ok();
}

// Finds where a touch on the object would land. An inactive object is refused even though its path
// resolves, so a script cannot seem to touch something the player could not. On failure out is
// left as it was.
ScriptResult centreOf(const std::string& path, Vec2& out) {
    Object* o = nullptr;
    if (auto r = findObject(path, o); r.status != ScriptResult::Status::Ok) return r;
    if (!o->activeInHierarchy()) return ScriptResult::failed(path + " is inactive, nothing to touch");
    auto c = screenCentreOf(*o);
    if (!c) return ScriptResult::failed(path + " has no place on screen (no screen rectangle, no camera sees it)");
    out = *c;
    return ScriptResult::ok();
}

// --- Verbs ---------------------------------------------------------------------------------------

ScriptResult verbWait(ScriptCall& c) {
    const double seconds = num(c.args[0]);
    const double start = Time::time();
    // Ten times the frames the wait needs at 60 a second, and at least 10. "wait 0.5" gets 30 * 10
    // = 300 frames. Without this limit a paused game, whose clock stands still, would keep the
    // loop going forever.
    const long budget = std::max(1L, std::lround(seconds * 60.0)) * 10;
    long frames = 0;
    // The small allowance stops rounding in the summed frame times from costing one extra frame.
    // "wait 0" runs no frame at all.
    while (Time::time() - start + 1e-6 < seconds) {
        // Leaving early still counts as success here; the next step of the run notices the quit
        // and reports it.
        if (Engine::get().quitRequested()) break;
        if (frames >= budget)
            return ScriptResult::failed("wait " + c.args[0] + ": the game clock advanced only " +
                                        std::to_string(Time::time() - start) + " s in " + std::to_string(frames) +
                                        " frames (time scale " + std::to_string(Time::timeScale()) + ")");
        c.host.advanceFrames(1);
        ++frames;
    }
    return ScriptResult::ok();
}

ScriptResult verbPointer(ScriptCall& c, PointerPhase phase) {
    // "release" takes no words, so the pointer goes up where it was last; reading a point from the
    // empty args would run past their end.
    const Vec2 p = phase == PointerPhase::Up ? c.host.lastPointer() : point(c.args, 0);
    c.host.pointer(phase, p);
    c.host.advanceFrames(1);
    return ScriptResult::ok();
}

ScriptResult verbLoad(ScriptCall& c) {
    const std::string& name = c.args[0];
    if (Resources::findFile("Scenes/" + name, {".json"}).empty())
        return ScriptResult::failed("load " + name + ": no such scene (no file Scenes/" + name + ".json)");
    // The file is looked for first so that a misspelt name gets its own message. After the request
    // one frame runs, and the load fails if the active scene does not carry the name by then.
    SceneManager::loadScene(name);
    c.host.advanceFrames(1);
    if (SceneManager::activeSceneName() != name)
        return ScriptResult::failed("load " + name + ": the active scene is " + SceneManager::activeSceneName());
    return ScriptResult::ok();
}

ScriptResult verbExpect(ScriptCall& c) {
    const std::string& what = c.args[0];
    if (what == "scene") {
        const std::string now = SceneManager::activeSceneName();
        if (now != c.args[1]) return ScriptResult::failed("expected scene " + c.args[1] + ", found " + now);
        return ScriptResult::ok();
    }
    // Numbers need not be spelled alike: for a value not stored as a string, 0.5 matches 0.50. The
    // tolerance is one millionth of the stored value, but at least 0.000001, so 1000 allows a
    // difference of 0.001. Strings must match exactly.
    if (what == "pref") {
        // The value is the rest of the line after the key.
        const std::string rest = c.restAfter(2);
        for (const PrefEntry& e : Prefs::allKeys()) {
            if (e.key != c.args[1]) continue;
            bool same = e.value == rest;
            float a, b;
            if (!same && e.type != "string" && parseFloat(e.value, a) && parseFloat(rest, b))
                same = std::fabs(a - b) <= 1e-6f * std::max(1.0f, std::fabs(a));
            if (!same)
                return ScriptResult::failed("expected pref " + e.key + " = " + rest + ", found " + e.value + " (" +
                                            e.type + ")");
            return ScriptResult::ok();
        }
        return ScriptResult::failed("expected pref " + c.args[1] + " = " + rest + ", found no such key");
    }
    // The remaining forms, active, inactive and text, name an object in their second word. One
    // that is missing fails all three, so "expect inactive" does not pass for an object that does
    // not exist.
    Object* o = nullptr;
    if (auto r = findObject(c.args[1], o); r.status != ScriptResult::Status::Ok)
        return ScriptResult::failed("expected " + what + " " + c.args[1] + ", found " + r.message);
    if (what == "active" || what == "inactive") {
        const bool want = what == "active";
        if (o->activeInHierarchy() != want)
            return ScriptResult::failed("expected " + c.args[1] + " " + what + ", found it " +
                                        (o->activeInHierarchy() ? "active" : "inactive"));
        return ScriptResult::ok();
    }
    // text: the rest of the line after the path
    std::string want = c.restAfter(2);
    // A text in double quotes keeps its blanks at either end (" Level 3").
    if (want.size() >= 2 && want.front() == '"' && want.back() == '"') want = want.substr(1, want.size() - 2);
    auto have = textOf(*o);
    if (!have) return ScriptResult::failed("expected text \"" + want + "\" at " + c.args[1] + ", found no Text there");
    if (*have != want)
        return ScriptResult::failed("expected text \"" + want + "\" at " + c.args[1] + ", found \"" + escapeLine(*have, true) +
                                    "\"");
    return ScriptResult::ok();
}

// Only pref and text may run on to the end of the line, as their last part can hold blanks. The
// text itself may be left out, but a pref needs its value.
std::string checkExpect(const Args& a, const std::string&) {
    const char* usage = "expect scene NAME | pref KEY VALUE | active PATH | inactive PATH | text PATH TEXT";
    if (a.empty()) return std::string("expected: ") + usage;
    const std::string& w = a[0];
    if (w == "scene" || w == "active" || w == "inactive") return countCheck(a, 2, 2, usage);
    if (w == "pref") return countCheck(a, 3, SIZE_MAX, usage);
    if (w == "text") return countCheck(a, 2, SIZE_MAX, usage);
    return "unknown expectation \"" + w + "\"; expected: " + usage;
}

ScriptResult verbPrint(ScriptCall& c) {
    std::ostream& out = c.host.out();
    if (c.args[0] == "scene") {
        out << SceneManager::activeSceneName() << "\n";
    } else if (c.args[0] == "prefs") {
        // Past this point the word can only be tree, as checkPrint lets nothing else through: with
        // a path it prints that object and its children, without one every root of every loaded
        // scene.
        out << formatPrefs();
    } else if (c.args.size() == 2) {
        Object* o = nullptr;
        if (auto r = findObject(c.args[1], o); r.status != ScriptResult::Status::Ok) return r;
        out << formatTree(*o);
    } else {
        for (Scene* s : SceneManager::loadedScenes())
            for (Object* r : s->roots()) out << formatTree(*r);
    }
    out.flush();
    return ScriptResult::ok();
}

std::string checkPrint(const Args& a, const std::string&) {
    const char* usage = "print scene | print prefs | print tree [PATH]";
    if (a.empty()) return std::string("expected: ") + usage;
    if (a[0] == "scene" || a[0] == "prefs") return countCheck(a, 1, 1, usage);
    if (a[0] == "tree") return countCheck(a, 1, 2, usage);
    return "unknown thing to print \"" + a[0] + "\"; expected: " + usage;
}

// Run this only after the word has passed as a number, since num would turn a bad word into 0 and
// let it through.
std::string checkDragSeconds(const std::string& word) {
    const float s = num(word);
    if (s < 0) return "the drag time must not be negative, not " + word;
    if (s > kMaxSeconds) return "the drag time must be at most 3600 seconds, not " + word;
    return "";
}

// A verb that is already registered keeps its function and check. This makes repeated registration
// harmless, and lets a verb added earlier under the same name take the place of the built-in one.
void addIfAbsent(const std::string& verb, ScriptVerb run, ScriptCheck check) {
    if (!ScriptVerbs::find(verb)) ScriptVerbs::add(verb, std::move(run), std::move(check));
}

}  // namespace

// Writes one line per object, parents before children, indented two blanks a level. Inactive
// objects are listed too, with their children. The tag is shown only when it is set to something
// other than "Untagged".
std::string formatTree(const Object& o, int depth) {
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += o.name;
    if (!o.activeSelf()) line += " [inactive]";
    if (o.tag() != "Untagged" && !o.tag().empty()) line += " tag=" + o.tag();
    if (auto t = textOf(o)) line += " text=\"" + escapeLine(*t, true) + "\"";
    line += "\n";
    for (size_t i = 0; i < o.childCount(); ++i) line += formatTree(*o.child(i), depth + 1);
    return line;
}

// One line per entry: key, type and value with tabs between. Tabs inside a key or value are
// escaped, so the columns can still be told apart.
std::string formatPrefs() {
    std::string out;
    for (const PrefEntry& e : Prefs::allKeys()) out += escapeLine(e.key, false) + "\t" + e.type + "\t" + escapeLine(e.value, false) + "\n";
    return out;
}

// Must run before any script is parsed, as an unregistered verb is refused as unknown. It may be
// called again at no harm: ScriptRun and checkScriptFile both call it each time.
void addBuiltinScriptVerbs() {
    addIfAbsent("wait", verbWait, [](const Args& a, const std::string& r) {
        std::string e = fixed(1, 1, 0, 1, "wait SECONDS")(a, r);
        if (e.empty() && num(a[0]) < 0) e = "SECONDS must not be negative";
        if (e.empty() && num(a[0]) > kMaxSeconds) e = "SECONDS must be at most 3600, not " + a[0];
        return e;
    });
    addIfAbsent(
        "frames",
        [](ScriptCall& c) {
            long n = 0;
            parseInt(c.args[0], n);
            // The cast to int cannot overflow, because the check limits N to 0 through 216000.
            c.host.advanceFrames(static_cast<int>(n));
            return ScriptResult::ok();
        },
        [](const Args& a, const std::string&) {
            std::string e = countCheck(a, 1, 1, "frames N");
            long n = 0;
            if (e.empty() && (!parseInt(a[0], n) || n < 0))
                e = "\"" + a[0] + "\" is not a whole number of frames; expected: frames N";
            if (e.empty() && n > kMaxFrames) e = "frames: N must be at most 216000 (an hour at 60 Hz), not " + a[0];
            return e;
        });
    addIfAbsent("press", [](ScriptCall& c) { return verbPointer(c, PointerPhase::Down); }, fixed(2, 2, 0, 2, "press X Y"));
    addIfAbsent("move", [](ScriptCall& c) { return verbPointer(c, PointerPhase::Move); }, fixed(2, 2, 0, 2, "move X Y"));
    addIfAbsent("release", [](ScriptCall& c) { return verbPointer(c, PointerPhase::Up); }, fixed(0, 0, 0, 0, "release"));
    addIfAbsent(
        "tap",
        [](ScriptCall& c) {
            c.host.tap(point(c.args, 0));
            return ScriptResult::ok();
        },
        fixed(2, 2, 0, 2, "tap X Y"));
    addIfAbsent(
        "drag",
        [](ScriptCall& c) {
            c.host.drag(point(c.args, 0), point(c.args, 2), c.args.size() > 4 ? num(c.args[4]) : 0.3f);
            return ScriptResult::ok();
        },
        [](const Args& a, const std::string& r) {
            std::string e = fixed(4, 5, 0, 5, "drag X1 Y1 X2 Y2 [SECONDS]")(a, r);
            return e.empty() && a.size() > 4 ? checkDragSeconds(a[4]) : e;
        });
    addIfAbsent(
        "tapobj",
        [](ScriptCall& c) {
            Vec2 p;
            if (auto r = centreOf(c.args[0], p); r.status != ScriptResult::Status::Ok) return r;
            c.host.tap(p);
            return ScriptResult::ok();
        },
        fixed(1, 1, 0, 0, "tapobj PATH"));
    // Both centres are taken before the drag starts, so a target that moves during the drag is not
    // followed. Without a third word the drag lasts 0.3 seconds.
    addIfAbsent(
        "dragobj",
        [](ScriptCall& c) {
            Vec2 a, b;
            if (auto r = centreOf(c.args[0], a); r.status != ScriptResult::Status::Ok) return r;
            if (auto r = centreOf(c.args[1], b); r.status != ScriptResult::Status::Ok) return r;
            c.host.drag(a, b, c.args.size() > 2 ? num(c.args[2]) : 0.3f);
            return ScriptResult::ok();
        },
        [](const Args& a, const std::string& r) {
            std::string e = fixed(2, 3, 2, 3, "dragobj PATH TO_PATH [SECONDS]")(a, r);
            return e.empty() && a.size() > 2 ? checkDragSeconds(a[2]) : e;
        });
    addIfAbsent(
        "key",
        [](ScriptCall& c) {
            // The key is queued first and a frame is run after it, so the game has had a frame
            // with the key before the next line.
            Input::pushKey(c.args[0]);
            c.host.advanceFrames(1);
            return ScriptResult::ok();
        },
        [](const Args& a, const std::string&) {
            std::string e = countCheck(a, 1, 1, "key back");
            if (e.empty() && a[0] != "back") e = "unknown key \"" + a[0] + "\"; expected: key back";
            return e;
        });
    addIfAbsent("load", verbLoad, fixed(1, 1, 0, 0, "load SCENE"));
    addIfAbsent(
        "screenshot",
        [](ScriptCall& c) {
            std::string err;
            // A single word is used with its quotes removed. With several words the whole rest of
            // the line is the file name, so "screenshot my shot.png" works without quotes.
            if (!c.host.screenshot(c.args.size() == 1 ? c.args[0] : c.rest, &err)) return ScriptResult::failed("screenshot: " + err);
            return ScriptResult::ok();
        },
        [](const Args& a, const std::string&) { return a.empty() ? std::string("expected: screenshot FILE") : ""; });
    addIfAbsent("expect", verbExpect, checkExpect);
    addIfAbsent("print", verbPrint, checkPrint);
}

// Stops at the first bad line with "FILE:LINE: reason" in error, which must not be null. When it
// returns false, out still holds the good lines before the bad one, so callers should not run
// them.
bool parseScript(const std::string& text, const std::string& file, std::vector<ScriptLine>& out, std::string* error) {
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the numbers in messages match those in an
        // editor.
        ++number;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptLine sl;
        sl.number = number;
        size_t i = 0;
        while (i < line.size() && !isSpace(line[i])) ++i;
        sl.verb = line.substr(0, i);
        const std::string after = trim(line.substr(i));
        // Words, up to a word that starts a comment (none for the text of `expect text`).
        std::vector<std::string> words;
        std::vector<size_t> ends;
        size_t restEnd = after.size();
        {
            size_t p = 0;
            while (p < after.size()) {
                while (p < after.size() && isSpace(after[p])) ++p;
                if (p >= after.size()) break;
                // From the third word of "expect text PATH ..." on, '#' and quotes are plain
                // characters: "expect text HUD/Score #1" expects #1. The path is still read as an
                // ordinary word and may be quoted.
                const bool textLine = sl.verb == "expect" && !words.empty() && words[0] == "text" && words.size() >= 2;
                // A '#' counts only where a word begins, so a#b stays one word. In "tap 10 20 #
                // start" the words end at 20 and the rest of the line becomes "10 20".
                if (after[p] == '#' && !textLine) {
                    restEnd = p;
                    break;
                }
                size_t q = p;
                if (after[p] == '"' && !textLine) {
                    // A quoted word may hold blanks: object names such as "Right Channel".
                    q = after.find('"', p + 1);
                    if (q == std::string::npos) {
                        *error = file + ":" + std::to_string(number) + ": unterminated quote";
                        return false;
                    }
                    words.push_back(after.substr(p + 1, q - p - 1));
                    ++q;
                } else {
                    while (q < after.size() && !isSpace(after[q])) ++q;
                    words.push_back(after.substr(p, q - p));
                }
                // The end lies past the closing quote, so it measures the line as typed, not the
                // word: "Right Channel" in quotes ends at 15, though the word has 13 characters.
                ends.push_back(q);
                p = q;
            }
        }
        sl.args = std::move(words);
        // The ends are offsets into after, and they hold for rest as well because both begin at
        // the same character. For "expect pref level 3" they are 4, 10 and 12, so what follows the
        // second word starts at offset 10.
        sl.wordEnds = std::move(ends);
        sl.rest = trim(after.substr(0, restEnd));
        const ScriptVerbs::Entry* e = ScriptVerbs::find(sl.verb);
        if (!e) {
            *error = file + ":" + std::to_string(number) + ": unknown command \"" + sl.verb + "\"";
            return false;
        }
        if (e->check) {
            const std::string why = e->check(sl.args, sl.rest);
            if (!why.empty()) {
                *error = file + ":" + std::to_string(number) + ": " + sl.verb + ": " + why;
                return false;
            }
        }
        out.push_back(std::move(sl));
    }
    return true;
}

// A script that does not parse throws nothing: the error goes to err, the status becomes 2 and no
// lines are kept, so the owner reads the outcome from status().
ScriptRun::ScriptRun(const std::string& text, std::string file, ScriptHost& host, std::ostream& err)
    : m_file(std::move(file)), m_host(host), m_err(err) {
    addBuiltinScriptVerbs();
    std::string error;
    if (!parseScript(text, m_file, m_lines, &error)) {
        m_err << error << "\n";
        m_status = 2;
        m_next = m_lines.size();
        m_lines.clear();
    }
}

// Runs one line and returns true while more remain, so a caller can loop over it or call it once a
// frame. Lines are taken in order, and none is run twice, because m_next moves on before the verb
// runs.
bool ScriptRun::step() {
    if (done()) return false;
    const ScriptLine& l = m_lines[m_next++];
    // Tested before each line, so a quit caused by the last line is not reported. The status keeps
    // the value it had.
    if (Engine::get().quitRequested()) {
        m_err << m_file << ":" << l.number << ": the game quit; the rest of the script was not run\n";
        m_next = m_lines.size();
        return false;
    }
    ScriptCall call{l.verb, l.args, l.rest, m_file, l.number, m_host, l.wordEnds};
    // The lookup needs no null test, as parseScript accepted only lines whose verb it found.
    const ScriptResult r = ScriptVerbs::find(l.verb)->run(call);
    if (r.status != ScriptResult::Status::Ok) {
        m_err << m_file << ":" << l.number << ": " << r.message << "\n";
        // A failed verb gives 1; any other result that is not Ok gives 2. Moving m_next to the end
        // skips the lines that are left.
        m_status = r.status == ScriptResult::Status::Failed ? 1 : 2;
        m_next = m_lines.size();
        return false;
    }
    return !done();
}

int runScriptText(const std::string& text, const std::string& file, ScriptHost& host, std::ostream& err) {
    ScriptRun run(text, file, host, err);
    while (run.step()) {}
    return run.status();
}

// Sets text only when it returns true; otherwise the reason has already been written to err.
bool readScriptFile(const std::string& file, std::string& text, std::ostream& err) {
    std::error_code ec;
    // Tested first because on some systems a folder can be opened like a file and fails only on
    // reading. The error code form does not throw for a missing path, which is then reported by
    // the open below.
    if (std::filesystem::is_directory(file, ec)) {
        err << file << ": is a folder, not a script file\n";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << file << ": cannot read the script\n";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        err << file << ": cannot read the script\n";
        return false;
    }
    text = ss.str();
    return true;
}

// Checks a script without a host, so nothing is run. Returns 0 when each line parses and 2 when
// the file cannot be read or a line is refused.
int checkScriptFile(const std::string& file, std::ostream& err) {
    addBuiltinScriptVerbs();
    std::string text;
    if (!readScriptFile(file, text, err)) return 2;
    std::vector<ScriptLine> lines;
    std::string error;
    if (!parseScript(text, file, lines, &error)) {
        err << error << "\n";
        return 2;
    }
    return 0;
}

// The result is never null. If the file cannot be read, the run is built from empty text, so it
// has no lines, and its status is set to 2; callers can step it as usual.
std::unique_ptr<ScriptRun> ScriptRun::openFile(const std::string& file, ScriptHost& host, std::ostream& err) {
    std::string text;
    const bool read = readScriptFile(file, text, err);
    auto run = std::make_unique<ScriptRun>(text, file, host, err);
    if (!read) run->m_status = 2;
    return run;
}

int runScriptFile(const std::string& file, ScriptHost& host, std::ostream& err) {
    std::string text;
    if (!readScriptFile(file, text, err)) return 2;
    return runScriptText(text, file, host, err);
}

}  // namespace zentle
