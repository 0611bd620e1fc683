#pragma once
// The browser backend: the canvas of the page in place of a window, the main loop handed to the
// browser (one game frame per animation frame), the profile in IndexedDB, links in new tabs,
// saved pictures offered as downloads. The page (index.html and zentle_page.js) mounts the
// profile, takes its lock and then starts the game with its options.
#include <functional>
#include <iosfwd>
#include <memory>

#include "platform/backend/app_host.h"
#include "platform/backend/script_verbs.h"

namespace zentle {

/// Runs a script a line at a time on the browser's loop: step() runs one line and says whether
/// more are left; status() is its exit status once done.
struct WebScript {
    std::function<bool()> step;
    std::function<int()> status;
};

/// Makes the script's runner once the game has started (null when there is no script). host
/// drives the game; out and err are the page's console, a line at a time, "zentle: " first.
using WebScriptFactory = std::function<WebScript(ScriptHost& host, std::ostream& out, std::ostream& err)>;

/// Starts the game on the page's canvas and hands the loop to the browser; returns at once (the
/// game lives on in the page). Returns 0, or the exit status when the game could not start (the
/// reason is then shown in the page).
int runInBrowser(const AppOptions& options, WebScriptFactory script);

}  // namespace zentle
