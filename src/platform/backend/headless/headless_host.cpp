#include "platform/backend/headless/headless_host.h"

#include <ostream>

#include "platform/backend/app_host.h"
#include "platform/render/sdl_renderer.h"

namespace zentle {

HeadlessHost::HeadlessHost(AppHost& app, std::ostream& out) : m_app(app), m_out(out) {
    m_target = std::make_unique<OffscreenTarget>(app.width(), app.height());
    app.setGrabber([this] { return renderFrame(); });
}

HeadlessHost::~HeadlessHost() { m_app.setGrabber(nullptr); }

void HeadlessHost::advanceFrames(int n) {
    // The engine's step moves the silent output's clips on too.
    for (int i = 0; i < n && !m_app.engine().quitRequested(); ++i) m_app.engine().step(kFrameSeconds);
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
