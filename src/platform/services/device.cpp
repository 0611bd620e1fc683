/*
 * Answers the game's questions about the app and its surroundings on the desktop, mostly by asking
 * the current engine. With no engine, quit() does nothing and dataDir() is empty.
 */
#include "platform/services/device.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/input.h"

#ifndef ZENTLE_VERSION
#define ZENTLE_VERSION "0.0.0"
#endif

namespace zentle {
namespace {

std::unique_ptr<Device>& slot() {
    static std::unique_ptr<Device> d;
    return d;
}

}  // namespace

Device& Device::get() {
    if (!slot()) slot() = std::make_unique<Device>();
    return *slot();
}

void Device::set(std::unique_ptr<Device> d) { slot() = std::move(d); }

std::string Device::version() const { return ZENTLE_VERSION; }

bool Device::isPackageInstalled(const std::string& name) const {
    // Goes through the virtual list, so an installed implementation only has to override
    // installedPackages().
    auto all = installedPackages();
    return std::find(all.begin(), all.end(), name) != all.end();
}

void Device::quit() {
    if (Engine* e = Engine::current()) e->requestQuit();
}

std::string Device::dataDir() const {
    Engine* e = Engine::current();
    // Analytics and Gallery take the empty string as a sign to write nothing.
    return e ? e->config().dataDir : std::string();
}

std::string Device::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value is passed over in favour of HOME; "/data" gives "/data/zentle".
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zentle";
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/zentle";
    return {};
}

bool Device::backKeyPressed() const { return Input::backPressed(); }

}  // namespace zentle
