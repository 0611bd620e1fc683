// The script verb `where PATH`: prints the object's on-screen centre in canvas units ("X Y", one
// decimal), inactive objects included, so that a driver outside the game (a real window moved by
// xdotool, say) can aim where `tapobj` and `dragobj` would.
#include <charconv>
#include <ostream>

#include "platform/backend/script_verbs.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "platform/number_text.h"

namespace zentle {
namespace {

std::string coord(float v) { return formatFloatFixed(v, 1); }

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
