// The script verb `where PATH`: prints the object's on-screen centre in canvas units ("X Y", one
// decimal), inactive objects included, so that a driver outside the game (a real window moved by
// xdotool, say) can aim where `tapobj` and `dragobj` would.
#include <charconv>
#include <ostream>

#include "platform/backend/script_verbs.h"
#include "platform/engine.h"
#include "platform/object.h"

namespace zentle {
namespace {

std::string coord(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buf, end) : "0";
}

const bool kWhere = ScriptVerbs::add(
    "where",
    [](ScriptCall& c) {
        Object* o = Engine::get().findPath(c.args[0]);
        if (!o) return ScriptResult::failed("where: no object at path " + c.args[0]);
        auto p = screenCentreOf(*o);
        if (!p) return ScriptResult::failed("where: " + c.args[0] + " has no place on screen");
        c.host.out() << coord(p->x) << " " << coord(p->y) << "\n";
        c.host.out().flush();
        return ScriptResult::ok();
    },
    [](const std::vector<std::string>& a, const std::string&) {
        return a.size() == 1 ? std::string() : std::string("expected: where PATH");
    });

}  // namespace
}  // namespace zentle
