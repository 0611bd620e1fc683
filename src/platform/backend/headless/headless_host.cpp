#include "platform/backend/headless/headless_host.h"

#include <signal.h>

#include <csignal>
#include <ostream>

#include "platform/backend/app_host.h"
#include "platform/render/sdl_renderer.h"

namespace zentle {

namespace {
// SIGTERM and SIGHUP close a headless game the way they close the window: the frame in progress
// ends, the game quits and its close path runs (nothing of the player's is lost).
volatile std::sig_atomic_t g_quitSignal = 0;
extern "C" void onQuitSignal(int) { g_quitSignal = 1; }

class QuitSignalWatch : public System {
public:
    int order() const override { return -1000; }
    void frameStart() override {
        if (g_quitSignal)
            if (Engine* e = Engine::current()) e->requestQuit();
    }
};

struct sigaction g_previousTerm, g_previousHup;
}  // namespace

HeadlessHost::HeadlessHost(AppHost& app, std::ostream& out) : m_app(app), m_out(out) {
    m_target = std::make_unique<OffscreenTarget>(app.width(), app.height());
    app.setGrabber([this] { return renderFrame(); });
    g_quitSignal = 0;
    struct sigaction sa {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, &g_previousTerm);
    sigaction(SIGHUP, &sa, &g_previousHup);
    app.engine().addSystem(std::make_unique<QuitSignalWatch>());
}

HeadlessHost::~HeadlessHost() {
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGHUP, &g_previousHup, nullptr);
    m_app.setGrabber(nullptr);
}

void HeadlessHost::advanceFrames(int n) {
    // The engine's step moves the silent output's clips on too.
    for (int i = 0; i < n && !m_app.engine().quitRequested(); ++i) {
        if (g_quitSignal) {
            m_app.engine().requestQuit();
            break;
        }
        m_app.engine().step(kFrameSeconds);
    }
}

void HeadlessHost::sendPointer(PointerPhase phase, Vec2 canvasPos) { Input::pushPointer({0, phase, canvasPos}); }

PixelImage HeadlessHost::renderFrame() {
    DrawList list;
    m_app.buildFrame(list);
    m_target->render(list);
    return m_target->read();
}

bool HeadlessHost::screenshot(const std::string& file, std::string* error) {
    if (!m_target->ok()) {
        if (error) *error = "no offscreen renderer (see the log)";
        return false;
    }
    return renderFrame().savePng(file, error);
}

}  // namespace zentle
