#include "platform/backend/sdl/sdl_app.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <map>
#include <ostream>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/backend/sdl/sdl_mixer_output.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/render/sdl_renderer.h"

namespace zentle {
namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMaxStep = 0.1;  // after a stall, the game does not jump ahead further

// Touch fingers get the smallest free number; the mouse is finger 0 (a desktop has one or the
// other in practice).
class FingerIds {
public:
    int get(SDL_FingerID id) {
        if (auto it = m_ids.find(id); it != m_ids.end()) return it->second;
        int n = 0;
        for (bool taken = true; taken; ++n) {
            taken = false;
            for (auto& [k, v] : m_ids) taken |= v == n;
            if (!taken) break;
        }
        m_ids[id] = n;
        return n;
    }
    void release(SDL_FingerID id) { m_ids.erase(id); }

private:
    std::map<SDL_FingerID, int> m_ids;
};

class WindowLoop {
public:
    WindowLoop(AppHost& app, SDL_Window* w, SDL_Renderer* r) : m_app(app), m_window(w), m_renderer(r, true) {}
    ~WindowLoop() {
        // Quit before the device was ready: it is closed here, before the game and the window go.
        if (m_audioThread.joinable()) m_audioThread.join();
    }

    void run() {
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        updateSize();
        while (!m_quit && !m_app.engine().quitRequested()) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            pumpEvents();
            if (m_quit) break;
            if (m_minimised) {
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, kMaxStep);
            last = now;
            m_app.engine().step(dt);
            m_app.buildFrame(m_list);
            int pw = 0, ph = 0;
            SDL_GetRendererOutputSize(m_renderer.sdl(), &pw, &ph);
            // A still screen is drawn once: the same draw list at the same size is not drawn and
            // presented again, so an idle game does not keep a core busy. The game still steps.
            const uint64_t hash = m_list.contentHash() ^ (static_cast<uint64_t>(pw) << 48) ^
                                  (static_cast<uint64_t>(ph) << 32);
            if (m_mustPresent || hash != m_presentedHash) {
                m_renderer.collectGarbage();
                m_renderer.draw(m_list, pw, ph);
                SDL_RenderPresent(m_renderer.sdl());
                m_presentedHash = hash;
                m_mustPresent = false;
                if (!m_audioOpened) openAudioAfterFirstFrame();
            }
            takeAudioWhenReady();
            // Vsync usually blocks in present; when it does not (Xvfb, some drivers, or a frame
            // that was not presented) sleep the rest.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
            if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
        }
    }

private:
    // Opening the device can take a while (probing drivers, a missing sound card): it is opened on a
    // second thread once the first frame is on screen, so neither that frame nor the loading bar
    // waits for it. When it is ready, sounds that started before it play again from their start
    // through it. Nothing else calls SDL audio meanwhile.
    void openAudioAfterFirstFrame() {
        m_audioOpened = true;
        m_audioThread = std::thread([this] {
            m_mixer = SdlMixerOutput::open(&m_audioError);
            m_audioReady = true;
        });
    }

    void takeAudioWhenReady() {
        if (!m_audioReady || !m_audioThread.joinable()) return;
        m_audioThread.join();
        if (!m_mixer) {
            Log::line("Audio: " + m_audioError + "; playing silently.");
            return;
        }
        const auto playing = AudioSource::playingNow();
        Audio::setOutput(std::move(m_mixer));
        for (const auto& h : playing)
            if (h) h->play();
    }

    void updateSize() {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(m_renderer.sdl(), &pw, &ph);
        if (pw > 0 && ph > 0) m_app.setSize(pw, ph);
    }

    Vec2 windowToCanvas(float x, float y) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        return Letterbox::fit(ww, wh).toCanvas({x, y});
    }

    void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    m_quit = true;
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            updateSize();
                            m_mustPresent = true;
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN: m_minimised = true; break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                        case SDL_WINDOWEVENT_SHOWN:
                            m_minimised = false;
                            m_mustPresent = true;
                            break;
                        case SDL_WINDOWEVENT_EXPOSED: m_mustPresent = true; break;
                        default: break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    m_mouseHeld = true;
                    Input::pushPointer({0, PointerPhase::Down, windowToCanvas(float(e.button.x), float(e.button.y))});
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseHeld) break;
                    Input::pushPointer({0, PointerPhase::Move, windowToCanvas(float(e.motion.x), float(e.motion.y))});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseHeld) break;
                    m_mouseHeld = false;
                    Input::pushPointer({0, PointerPhase::Up, windowToCanvas(float(e.button.x), float(e.button.y))});
                    break;
                case SDL_MOUSEWHEEL:
                    if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                    Input::pushWheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(m_window, &ww, &wh);
                    const Vec2 p = windowToCanvas(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
                    const int id = m_fingers.get(e.tfinger.fingerId);
                    const PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                               : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                        : PointerPhase::Move;
                    Input::pushPointer({id, phase, p});
                    if (e.type == SDL_FINGERUP) m_fingers.release(e.tfinger.fingerId);
                    break;
                }
                case SDL_KEYDOWN:
                    if (e.key.repeat) break;
                    if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                        e.key.keysym.sym == SDLK_AC_BACK)
                        Input::pushKey("back");
                    break;
                default: break;
            }
        }
    }

    AppHost& m_app;
    SDL_Window* m_window;
    SdlRenderer m_renderer;
    DrawList m_list;
    FingerIds m_fingers;
    bool m_quit = false, m_minimised = false, m_mouseHeld = false;
    bool m_mustPresent = true;  // the window's contents were lost or never drawn
    bool m_audioOpened = false;
    std::thread m_audioThread;
    std::atomic<bool> m_audioReady{false};
    std::unique_ptr<SdlMixerOutput> m_mixer;  // set by the audio thread, taken when ready
    std::string m_audioError;
    uint64_t m_presentedHash = 0;
};
// The game loads its first scene on a second thread while this one starts SDL video and opens the
// window and its renderer (display connection, driver, context: a good part of the start-up). Nothing else touches the game until
// the thread is joined, and the game's start makes no SDL video call.
class BackgroundStart {
public:
    explicit BackgroundStart(AppHost& app) : m_thread([this, &app] { m_started = app.start(&m_error); }) {}
    ~BackgroundStart() { wait(); }
    BackgroundStart(const BackgroundStart&) = delete;
    BackgroundStart& operator=(const BackgroundStart&) = delete;
    bool wait() {
        if (m_thread.joinable()) m_thread.join();
        return m_started;
    }
    const std::string& error() const { return m_error; }

private:
    bool m_started = false;
    std::string m_error;
    std::thread m_thread;  // last: starts once the fields above exist
};

SDL_Renderer* openRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}
}  // namespace

int runWindow(const AppOptions& options, std::ostream& err) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    int status = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    {
        AppHost app(options);
        BackgroundStart start(app);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            err << "zentle: cannot start SDL video: " << SDL_GetError() << "\n";
            return 1;  // the start is joined and the game gone before this returns
        }
        window = SDL_CreateWindow("Zentle", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            err << "zentle: cannot open a window: " << SDL_GetError() << "\n";
            status = 1;
        } else if (!(renderer = openRenderer(window))) {
            err << "zentle: cannot create a renderer: " << SDL_GetError() << "\n";
            status = 1;
        } else if (!start.wait()) {
            err << "zentle: " << start.error() << "\n";
            status = 2;
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            Log::line(std::string("Window: renderer ") + (info.name ? info.name : "?") +
                      ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync (frames capped by delay)"));
            WindowLoop loop(app, window, renderer);
            loop.run();
        }
        // The game's start is over (joined) and the game and its audio go before the window and
        // the mixer.
        start.wait();
    }
    Audio::setOutput(nullptr);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace zentle
