#include "platform/backend/web/web_app.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/backend/finger_ids.h"
#include "platform/backend/sdl/sdl_mixer_output.h"
#include "platform/backend/web/web_services.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene.h"
#include "platform/time.h"

// The page's side (zentle_page.js): what the game tells it and asks of it.
EM_JS(void, zentle_page_line, (const char* line), { Module.zentlePage.line(UTF8ToString(line)); });
EM_JS(void, zentle_page_error, (const char* text), { Module.zentlePage.showError(UTF8ToString(text)); });
EM_JS(void, zentle_page_first_frame, (), { Module.zentlePage.firstFrame(); });
EM_JS(void, zentle_page_hidden, (int hidden), { Module.zentlePage.hidden(!!hidden); });
EM_JS(char*, zentle_page_gate_pref, (const char* scene), {
    var key = Module.zentlePage.gatePref(UTF8ToString(scene));
    return key ? stringToNewUTF8(key) : 0;
});
EM_JS(int, zentle_page_scene_ready, (const char* scene, const char* from, int prefValue), {
    return Module.zentlePage.sceneReady(UTF8ToString(scene), UTF8ToString(from), prefValue) ? 1 : 0;
});

namespace zentle {
namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMaxStep = 0.1;  // after a stall (a hidden tab), the game does not jump ahead

// Lines written to it go to the page's console, "zentle: " first.
class ConsoleBuf : public std::streambuf {
protected:
    int overflow(int c) override {
        if (c == EOF) return 0;
        if (c == '\n') flushLine();
        else m_line += char(c);
        return c;
    }
    int sync() override {
        if (!m_line.empty()) flushLine();
        return 0;
    }

private:
    void flushLine() {
        zentle_page_line(("zentle: " + m_line).c_str());
        m_line.clear();
    }
    std::string m_line;
};

class WebLoop;

// What a script line does to the game in the browser: frames on the fixed 60 Hz clock, the finger,
// screenshots into the page's memory.
class WebScriptHost : public ScriptHost {
public:
    WebScriptHost(AppHost& app, std::ostream& out) : m_app(app), m_out(out) {}
    void advanceFrames(int n) override {
        // The engine's step moves the silent output's clips on too.
        for (int i = 0; i < n && !m_app.engine().quitRequested(); ++i) m_app.engine().step(kFrameSeconds);
    }
    bool screenshot(const std::string& file, std::string* error) override { return m_app.grab().savePng(file, error); }
    std::ostream& out() override { return m_out; }

protected:
    void sendPointer(PointerPhase phase, Vec2 canvasPos) override { Input::pushPointer({0, phase, canvasPos}); }

private:
    AppHost& m_app;
    std::ostream& m_out;
};

class WebLoop {
public:
    WebLoop(std::unique_ptr<AppHost> app, SDL_Window* window, SDL_Renderer* renderer)
        : m_app(std::move(app)), m_window(window), m_renderer(renderer, true), m_out(&m_outBuf), m_err(&m_errBuf) {}

    void setScript(const WebScriptFactory& factory) {
        if (!factory) return;
        m_scriptHost = std::make_unique<WebScriptHost>(*m_app, m_out);
        m_script = factory(*m_scriptHost, m_out, m_err);
        m_scripted = static_cast<bool>(m_script.step);
    }

    AppHost& app() { return *m_app; }

    static void frameThunk(void* self) { static_cast<WebLoop*>(self)->frame(); }

private:
    void frame() {
        pumpEvents();
        if (m_hidden) return;
        const double now = emscripten_get_now() / 1000.0;
        if (m_scripted && m_firstFrame) {
            // One line a frame; the frames a line asks for run on the fixed clock within it.
            const bool more = m_script.step();
            present();
            if (!more) {
                m_scripted = false;
                m_out << "exit " << m_script.status() << std::endl;
            }
            m_last = now;
            return;
        }
        const double dt = m_last < 0 ? kFrameSeconds : std::clamp(now - m_last, 0.0, kMaxStep);
        m_last = now;
        m_app->engine().step(dt);  // the engine's step moves the silent output's clips on too
        present();
    }

    void present() {
        m_app->buildFrame(m_list);
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(m_renderer.sdl(), &pw, &ph);
        if (pw != m_app->width() || ph != m_app->height()) m_app->setSize(pw, ph);
        // A still screen is drawn once, and an idle game's guides at the idle rate (FramePacer):
        // the page keeps showing the canvas's last picture, so an idle tab costs only the step.
        if (!m_pacer.shouldPresent(m_list, pw, ph)) return;
        m_renderer.collectGarbage();
        m_renderer.draw(m_list, pw, ph);
        SDL_RenderPresent(m_renderer.sdl());
        if (!m_firstFrame) {
            m_firstFrame = true;
            zentle_page_first_frame();
            openAudio();
        }
    }

    // The device opens at once (there are no threads here); the browser starts its sound on the
    // first touch, click or key.
    void openAudio() {
        std::string error;
        auto mixer = SdlMixerOutput::open(&error);
        if (!mixer) {
            Log::line("Audio: " + error + "; playing silently.");
            return;
        }
        const auto playing = AudioSource::playingNow();
        Audio::setOutput(std::move(mixer));
        for (const auto& h : playing)
            if (h) h->play();
    }

    void setHidden(bool hidden) {
        if (hidden == m_hidden) return;
        m_hidden = hidden;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        const bool sound = Mix_QuerySpec(&freq, &format, &channels) != 0;
        if (sound) {
            if (hidden) Mix_Pause(-1), Mix_PauseMusic();
            else Mix_Resume(-1), Mix_ResumeMusic();
        }
        Log::line(std::string(hidden ? "Page: hidden, paused" : "Page: shown, resumed") + " at frame " +
                  std::to_string(Time::frameCount()) + (sound ? (hidden ? ", sound paused" : ", sound resumed") : ""));
        m_last = -1;
        if (!hidden) m_pacer.invalidate();
        zentle_page_hidden(hidden ? 1 : 0);
    }

    Vec2 windowToCanvas(float x, float y) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        return Letterbox::fit(ww, wh).toCanvas({x, y});
    }

    void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // A script drives the finger itself; what the page gets meanwhile is dropped.
            const bool input = !m_scripted && !m_hidden;
            switch (e.type) {
                case SDL_WINDOWEVENT:
                    // Only the tab's visibility pauses: a canvas that loses focus keeps playing.
                    if (e.window.event == SDL_WINDOWEVENT_HIDDEN) setHidden(true);
                    else if (e.window.event == SDL_WINDOWEVENT_SHOWN) setHidden(false);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !input) break;
                    m_mouseHeld = true;
                    Input::pushPointer({0, PointerPhase::Down, windowToCanvas(float(e.button.x), float(e.button.y))});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseHeld || !input) break;
                    Input::pushPointer({0, PointerPhase::Move, windowToCanvas(float(e.motion.x), float(e.motion.y))});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseHeld) break;
                    m_mouseHeld = false;
                    Input::pushPointer({0, PointerPhase::Up, windowToCanvas(float(e.button.x), float(e.button.y))});
                    break;
                case SDL_MOUSEWHEEL:
                    if (e.wheel.which == SDL_TOUCH_MOUSEID || !input) break;
                    Input::pushWheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    if (!input && e.type != SDL_FINGERUP) break;
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(m_window, &ww, &wh);
                    const Vec2 p = windowToCanvas(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
                    const int id = m_fingers.get(e.tfinger.fingerId);
                    const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                               : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                        : PointerPhase::Move;
                    Input::pushPointer({id, phase, p});
                    if (e.type == SDL_FINGERUP) m_fingers.release(e.tfinger.fingerId);
                    break;
                }
                case SDL_KEYDOWN: {
                    if (e.key.repeat || !input) break;
                    const SDL_Keycode k = e.key.keysym.sym;
                    if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) Input::pushKey("back");
                    break;
                }
                default: break;
            }
        }
    }

    std::unique_ptr<AppHost> m_app;
    SDL_Window* m_window;
    SdlRenderer m_renderer;
    DrawList m_list;
    FramePacer m_pacer;
    FingerIds m_fingers;
    ConsoleBuf m_outBuf, m_errBuf;
    std::ostream m_out, m_err;
    std::unique_ptr<WebScriptHost> m_scriptHost;
    WebScript m_script;
    bool m_scripted = false;
    bool m_hidden = false, m_mouseHeld = false, m_firstFrame = false;
    double m_last = -1;
};

// Holds a scene's load while the files it needs are still on their way; the page fetches them
// and shows its loading bar meanwhile.
bool sceneReady(const std::string& scene) {
    int prefValue = 0;
    if (char* key = zentle_page_gate_pref(scene.c_str())) {
        prefValue = Prefs::getInt(key, 0);
        std::free(key);
    }
    return zentle_page_scene_ready(scene.c_str(), SceneManager::activeSceneName().c_str(), prefValue) != 0;
}

WebLoop* g_loop = nullptr;

}  // namespace

// What the page (and a test driving it) may ask of the running game between frames.
extern "C" {
/// 1 when the object at path is active in its scene, 0 when inactive, -1 when there is none.
EMSCRIPTEN_KEEPALIVE int zentle_object_active(const char* path) {
    if (!g_loop || !path) return -1;
    Object* o = g_loop->app().engine().findPath(path);
    return o ? (o->activeInHierarchy() ? 1 : 0) : -1;
}
/// The active scene's name (the page copies it at once).
EMSCRIPTEN_KEEPALIVE const char* zentle_active_scene() {
    static std::string name;
    name = g_loop ? SceneManager::activeSceneName() : std::string();
    return name.c_str();
}
}

int runInBrowser(const AppOptions& options, WebScriptFactory script) {
    installWebServices();
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const std::string why = std::string("cannot start SDL video: ") + SDL_GetError();
        zentle_page_error(why.c_str());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Zentle", 0, 0, options.width, options.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        const std::string why = std::string("cannot draw on the page: ") + SDL_GetError();
        zentle_page_error(why.c_str());
        return 1;
    }
    // The game starts here, inline: there are no threads to start it beside the window.
    auto app = std::make_unique<AppHost>(options);
    std::string error;
    if (!app->start(&error)) {
        // As the desktop says it, on the page instead of the terminal.
        zentle_page_error(("zentle: " + error).c_str());
        return 2;
    }
    app->engine().setSceneLoadGate(sceneReady);
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    if (pw > 0 && ph > 0) app->setSize(pw, ph);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::line(std::string("Page: renderer ") + (info.name ? info.name : "?") + ", canvas " + std::to_string(pw) + "x" +
              std::to_string(ph));
    // The loop outlives this function: the browser calls it for every animation frame.
    auto* loop = g_loop = new WebLoop(std::move(app), window, renderer);
    loop->setScript(script);
    emscripten_set_main_loop_arg(&WebLoop::frameThunk, loop, 0, 0);
    return 0;
}

}  // namespace zentle
