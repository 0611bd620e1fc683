#pragma once
// The headless backend: a fixed 60 Hz clock, input from a script, and an offscreen software
// renderer at the --size of the run for screenshots (the same renderer the window uses).
#include <iosfwd>
#include <memory>

#include "platform/backend/script_verbs.h"

namespace zentle {

class AppHost;
class OffscreenTarget;
struct PixelImage;

class HeadlessHost : public ScriptHost {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    /// The app must have started; out receives what the script prints.
    HeadlessHost(AppHost& app, std::ostream& out);
    ~HeadlessHost() override;

    void advanceFrames(int n) override;
    bool screenshot(const std::string& file, std::string* error) override;
    std::ostream& out() override { return m_out; }

    /// What a player sees now, at the run's size.
    PixelImage renderFrame();
    AppHost& app() { return m_app; }

protected:
    void sendPointer(PointerPhase phase, Vec2 canvasPos) override;

private:
    AppHost& m_app;
    std::ostream& m_out;
    std::unique_ptr<OffscreenTarget> m_target;
};

}  // namespace zentle
