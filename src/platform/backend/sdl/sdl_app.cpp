#include "platform/backend/sdl/sdl_app.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <memory>
#include <cmath>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "platform/audio.h"
#include "platform/audio_source.h"
#include "platform/backend/finger_ids.h"
#include "platform/backend/sdl/sdl_mixer_output.h"
#include "platform/backend/sdl/session_recorder.h"
#include "platform/backend/sdl/window_place.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/frame_pacer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/device.h"
#include "platform/time.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define ZENTLE_HAVE_XLIB 1
#endif

namespace zentle {
namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMaxStep = 0.1;  // after a stall, the game does not jump ahead further
constexpr int kMaxRecordedStepsPerFrame = 6;  // the fixed clock of a recording catches up this far

// --- The window's place --------------------------------------------------------------------------

std::string profileDir(const AppOptions& options) {
    return options.profileDir.empty() ? Device::defaultDataDir() : options.profileDir;
}

std::vector<WindowRect> usableDisplayAreas() {
    std::vector<WindowRect> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Where the window opens: --size decides its size when given; otherwise the size and place it
// had when last closed. Either way it fits the screens there are now.
WindowPlace openingPlace(const AppOptions& options, std::string* problem) {
    WindowPlace place;
    place.rect = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    std::string error;
    std::optional<WindowPlace> saved;
    if (const std::string dir = profileDir(options); !dir.empty()) saved = loadWindowPlace(dir, &error);
    if (!error.empty()) *problem = "Window: " + error + "; opening at the default size.";
    const std::vector<WindowRect> displays = usableDisplayAreas();
    if (saved && !options.sizeGiven) {
        place = *saved;
        place.rect = fitWindow(place.rect, displays);
    } else if (!options.sizeGiven && !displays.empty()) {
        WindowRect r = fitWindow({displays.front().x, displays.front().y, options.width, options.height}, {displays.front()});
        place.rect.w = r.w, place.rect.h = r.h;
    }
    return place;
}

// The game's own icon, drawn from the SVG of ours that the build renders into the assets.
void setWindowIcon(SDL_Window* window) {
    const std::string file = (std::filesystem::path(Resources::assetDir()) / "icon" / "zentle.png").string();
    // Read as every picture of the game is: PNG only, through the bounded decoder.
    PixelImage image;
    std::string error;
    if (!PixelImage::loadPng(file, image, &error)) {
        Log::line("Window: no icon (" + error + ")");
        return;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                           image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        Log::line(std::string("Window: no icon (") + SDL_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The desktop matches a window to its menu entry and icon by this name.
void setWindowClass() {
#ifdef ZENTLE_APP_ID
    // SDL reads these from the environment; one the player set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", ZENTLE_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ZENTLE_APP_ID, 0);
#endif
    SDL_SetHint(SDL_HINT_APP_NAME, "Zentle");
}

// --- The window lost under the game -------------------------------------------------------------
//
// X reports a window destroyed by someone else as errors on later requests, and a lost display
// connection as a fatal I/O error after which Xlib ends the process. Both end the game here with
// one clear log line; preferences are on disk already, the window's place is written, a recording
// is closed with a note.

struct LostWindow {
    std::string dataDir;
    WindowPlace place;
    bool havePlace = false;
    SessionRecorder* recorder = nullptr;
    bool lost = false;
    std::string why;
};
LostWindow g_lost;

void saveOnLoss() {
    if (g_lost.havePlace && !g_lost.dataDir.empty()) saveWindowPlace(g_lost.dataDir, g_lost.place, nullptr);
    if (g_lost.recorder && g_lost.recorder->isOpen()) g_lost.recorder->note("the window was lost here: " + g_lost.why);
}

#ifdef ZENTLE_HAVE_XLIB
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using XIOErrorHandlerFn = int (*)(Display*);

int onXError(Display*, XErrorEvent* e) {
    // BadWindow (3), BadDrawable (9): the window, or what is drawn into it, is gone.
    if (!g_lost.lost) {
        g_lost.lost = true;
        g_lost.why = "X error " + std::to_string(int(e->error_code)) + " on request " + std::to_string(int(e->request_code)) +
                     " (resource " + std::to_string(static_cast<unsigned long>(e->resourceid)) + ")";
        Log::line("Window: the window was lost under the game (" + g_lost.why + "); closing with the profile saved.");
    }
    return 0;
}

[[noreturn]] int onXIOError(Display*) {
    g_lost.lost = true;
    g_lost.why = "the connection to the X display was lost";
    Log::line("Window: " + g_lost.why + "; the game ends with the profile saved.");
    saveOnLoss();
    std::_Exit(1);
}

// The window, to ask X whether it is still there before a frame is presented.
using XGetGeometryFn = int (*)(Display*, Drawable, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
struct XWindowCheck {
    SDL_Window* window = nullptr;  // its X window is looked up each time: SDL makes it anew for GL
    XGetGeometryFn getGeometry = nullptr;
};
XWindowCheck g_xWindow;

// Mesa's software renderer sizes the picture it sends from the window's geometry; asked of a
// window destroyed under the game, it goes on without a size and crashes inside Xlib. Asking
// first turns a destroyed window into the lost-window error above, and the frame is not presented.
bool windowStillThere() {
    if (g_lost.lost) return false;
    if (!g_xWindow.getGeometry || !g_xWindow.window) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(g_xWindow.window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    const int ok = g_xWindow.getGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth);
    return ok != 0 && !g_lost.lost;
}

// Xlib is the one SDL already loaded; nothing is linked for it.
void catchXErrors(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    auto setError = reinterpret_cast<XErrorHandlerFn (*)(XErrorHandlerFn)>(dlsym(xlib, "XSetErrorHandler"));
    auto setIOError = reinterpret_cast<XIOErrorHandlerFn (*)(XIOErrorHandlerFn)>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setError) setError(onXError);
    if (setIOError) setIOError(onXIOError);
    if (setError) {
        g_xWindow.window = window;
        g_xWindow.getGeometry = reinterpret_cast<XGetGeometryFn>(dlsym(xlib, "XGetGeometry"));
    }
    dlclose(xlib);  // still loaded by SDL: NOLOAD only counted one more reference
}
#else
void catchXErrors(SDL_Window*) {}
bool windowStillThere() { return !g_lost.lost; }
#endif

// --- Pausing ------------------------------------------------------------------------------------

// Only once the window loop has taken the opened device: before that, SDL_mixer belongs to the
// thread that opens it.
void pauseAudio(bool paused) {
    if (paused) Mix_Pause(-1), Mix_PauseMusic();
    else Mix_Resume(-1), Mix_ResumeMusic();
}

class WindowLoop {
public:
    WindowLoop(AppHost& app, SDL_Window* w, SDL_Renderer* r, SessionRecorder* recorder)
        : m_app(app), m_window(w), m_renderer(r, true), m_recorder(recorder) {
        m_place.fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        trackPlace();
    }

    ~WindowLoop() {
        // Quit before the device was ready: it is closed here, before the game and the window go.
        if (m_audioThread.joinable()) m_audioThread.join();
    }

    void run() {
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        double owed = 0;  // fixed-clock time not yet stepped (recording)
        updateSize();
        while (!m_quit && !m_app.engine().quitRequested() && !g_lost.lost) {
            const Uint64 frameStart = SDL_GetPerformanceCounter();
            pumpEvents();
            if (m_quit || g_lost.lost) break;
            if (paused()) {
                // The game clock stops and nothing advances; a window still on screen keeps
                // its picture when uncovered.
                if (m_mustPresent && !m_minimised) present(true);
                SDL_WaitEventTimeout(nullptr, 100);
                last = SDL_GetPerformanceCounter();
                owed = 0;
                continue;
            }
            const Uint64 now = SDL_GetPerformanceCounter();
            const double dt = std::clamp(static_cast<double>(now - last) / freq, 0.0, kMaxStep);
            last = now;
            if (m_recorder) {
                // The headless clock: whole 60 Hz frames, one input each, as the replay runs them.
                owed = std::min(owed + dt, kMaxRecordedStepsPerFrame * kFrameSeconds);
                for (int i = 0; owed >= kFrameSeconds && !m_app.engine().quitRequested(); ++i) {
                    owed -= kFrameSeconds;
                    if (auto in = m_recorder->nextFrame()) deliver(*in);
                    m_app.engine().step(kFrameSeconds);
                }
            } else {
                m_app.engine().step(dt);  // moves the silent output's clips on too, until the device is taken
            }
            present(false);
            takeAudioWhenReady();
            // Vsync usually blocks in present; when it does not (Xvfb, some drivers, or a frame
            // that was not presented) sleep the rest.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / freq;
            if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
        }
        if (!g_lost.lost) trackPlace();
        Log::line("Window: closed at frame " + std::to_string(Time::frameCount()));
    }

    const WindowPlace& place() const { return m_place; }

private:
    bool paused() const { return m_minimised || !m_focused; }

    // What the window is now, not what a queued event says it was: a window being mapped reports
    // shown, hidden and shown again before its first frame, and a window that is on screen is not
    // minimised.
    bool minimisedNow() const { return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0; }

    void present(bool sameFrame) {
        if (!sameFrame) m_app.buildFrame(m_list);
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(m_renderer.sdl(), &pw, &ph);
        // A still screen is drawn once (FramePacer), so an idle game does not keep a core busy.
        // The game still steps.
        if (m_mustPresent) m_pacer.invalidate();
        if (m_pacer.shouldPresent(m_list, pw, ph) && windowStillThere()) {
            m_renderer.collectGarbage();
            m_renderer.draw(m_list, pw, ph);
            SDL_RenderPresent(m_renderer.sdl());
            m_mustPresent = false;
            if (!m_audioOpened) openAudioAfterFirstFrame();
        }
    }

    // Opening the device can take a while (probing drivers, a missing sound card): it is opened on a
    // second thread once the first frame is on screen, so neither that frame nor the loading bar
    // waits for it. When it is ready, sounds that started before it play again from their start
    // through it. Nothing else calls SDL audio meanwhile: a pause or resume in that time only sets
    // the state, which is applied when the device is taken.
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
        m_audioTaken = true;
        for (const auto& h : playing)
            if (h) h->play();
        if (paused()) pauseAudio(true);
    }

    void updateSize() {
        int pw = 0, ph = 0;
        SDL_GetRendererOutputSize(m_renderer.sdl(), &pw, &ph);
        if (pw > 0 && ph > 0) m_app.setSize(pw, ph);
    }

    // The windowed size and place, to open there next time; not while fullscreen, maximised or
    // minimised, which are states over it.
    void trackPlace() {
        const Uint32 flags = SDL_GetWindowFlags(m_window);
        m_place.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
            // The window manager puts a new window's frame where it is asked to: the place kept is
            // the frame's, so that the window reopens where it was and does not creep by a title
            // bar each time.
            int top = 0, left = 0, bottom = 0, right = 0;
            if (SDL_GetWindowBordersSize(m_window, &top, &left, &bottom, &right) != 0) top = left = 0;
            SDL_GetWindowPosition(m_window, &m_place.rect.x, &m_place.rect.y);
            m_place.rect.x -= left;
            m_place.rect.y -= top;
            SDL_GetWindowSize(m_window, &m_place.rect.w, &m_place.rect.h);
        }
        g_lost.place = m_place;
        g_lost.havePlace = true;
    }

    void toggleFullscreen() {
        const bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (!full) trackPlace();
        if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::line(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
        // A held item stays where it is on the canvas through the switch: the pointer is put
        // back over it once the window has its new size (the switch leaves the pointer at the
        // same place in the window, which is another place on the canvas).
        else if (m_mouseHeld) m_pointerRefit = PointerRefit::AwaitingSize;
        m_place.fullscreen = !full;
        g_lost.place.fullscreen = !full;
        Log::line(full ? "Window: windowed" : "Window: fullscreen");
        m_mustPresent = true;
    }

    void setPaused(bool minimised, bool focused) {
        const bool was = paused();
        m_minimised = minimised;
        m_focused = focused;
        // Going away ends every press where it last was: the lift happens elsewhere, where the
        // game never sees it. What was held is let go by the game's own rules.
        if (!was && paused()) endPresses();
        if (was == paused()) return;
        const bool sound = m_audioTaken;  // before that nothing plays through SDL_mixer; see takeAudioWhenReady
        if (sound) pauseAudio(paused());
        Log::line(std::string(paused() ? "Window: paused" : "Window: resumed") + " at frame " + std::to_string(Time::frameCount()) +
                  (m_minimised ? " (minimised)" : !m_focused ? " (out of focus)" : "") +
                  (sound ? (paused() ? ", sound paused" : ", sound resumed") : ""));
        if (!paused()) m_mustPresent = true;
    }

    void endPresses() {
        if (m_mouseHeld) {
            m_mouseHeld = false;
            pointer(PointerPhase::Up, m_lastPointer);
        }
        m_pointerRefit = PointerRefit::Idle;
        for (int id : m_fingers.releaseAll()) {
            const auto at = m_fingerAt.find(id);
            const Vec2 p = at != m_fingerAt.end() ? at->second : m_lastPointer;
            if (id == 0) pointer(PointerPhase::Up, p);
            else if (!m_recorder) Input::pushPointer({id, PointerPhase::Up, p});
        }
        m_fingerAt.clear();
    }

    // The window has its new size after a fullscreen switch with an item held: the pointer goes
    // to where the item is held, and motion from before the move is not taken.
    void refitPointer() {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        const Vec2 px = Letterbox::fit(ww, wh).toPixels(m_lastPointer);
        m_refitTarget = {std::round(px.x), std::round(px.y)};
        m_refitUntil = SDL_GetTicks() + 500;
        m_pointerRefit = PointerRefit::AwaitingMotion;
        SDL_WarpMouseInWindow(m_window, int(m_refitTarget.x), int(m_refitTarget.y));
    }

    // Motion while the pointer is being put back is the switch's, not the player's: dropped until
    // the pointer is seen where it was put (or half a second went by).
    bool motionDuringRefit(int x, int y) {
        if (m_pointerRefit == PointerRefit::Idle) return false;
        if (m_pointerRefit == PointerRefit::AwaitingMotion &&
            ((std::abs(float(x) - m_refitTarget.x) <= 2 && std::abs(float(y) - m_refitTarget.y) <= 2) ||
             SDL_TICKS_PASSED(SDL_GetTicks(), m_refitUntil))) {
            m_pointerRefit = PointerRefit::Idle;
            return false;
        }
        return true;
    }

    Vec2 windowToCanvas(float x, float y) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(m_window, &ww, &wh);
        return Letterbox::fit(ww, wh).toCanvas({x, y});
    }

    // Finger 0 goes through the recorder when recording, so the game gets what the replay will.
    void pointer(PointerPhase phase, Vec2 p) {
        m_lastPointer = p;
        if (m_recorder) m_recorder->pointer(phase, p);
        else Input::pushPointer({0, phase, p});
    }

    void backKey() {
        if (m_recorder) m_recorder->backKey();
        else Input::pushKey("back");
    }

    void deliver(const SessionRecorder::Input& in) {
        using K = SessionRecorder::Input::Kind;
        switch (in.kind) {
            case K::Press: Input::pushPointer({0, PointerPhase::Down, in.position}); break;
            case K::Move: Input::pushPointer({0, PointerPhase::Move, in.position}); break;
            case K::Release: Input::pushPointer({0, PointerPhase::Up, in.position}); break;
            case K::Back: Input::pushKey("back"); break;
        }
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
                            trackPlace();
                            m_mustPresent = true;
                            if (m_pointerRefit == PointerRefit::AwaitingSize && m_mouseHeld) refitPointer();
                            break;
                        case SDL_WINDOWEVENT_MOVED: trackPlace(); break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN: setPaused(minimisedNow(), m_focused); break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                        case SDL_WINDOWEVENT_SHOWN:
                            setPaused(minimisedNow(), m_focused);
                            m_mustPresent = true;
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: setPaused(m_minimised, false); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: setPaused(m_minimised, true); break;
                        case SDL_WINDOWEVENT_EXPOSED: m_mustPresent = true; break;
                        default: break;
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || paused()) break;
                    m_mouseHeld = true;
                    pointer(PointerPhase::Down, windowToCanvas(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID || !m_mouseHeld || paused()) break;
                    if (motionDuringRefit(e.motion.x, e.motion.y)) break;
                    pointer(PointerPhase::Move, windowToCanvas(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseHeld) break;
                    m_mouseHeld = false;
                    // Let go before the pointer was put back: where the item is held.
                    const bool refitting = m_pointerRefit != PointerRefit::Idle;
                    m_pointerRefit = PointerRefit::Idle;
                    pointer(PointerPhase::Up, refitting ? m_lastPointer : windowToCanvas(float(e.button.x), float(e.button.y)));
                    break;
                }
                case SDL_MOUSEWHEEL:
                    if (e.wheel.which == SDL_TOUCH_MOUSEID || paused()) break;
                    if (m_recorder) m_recorder->note("wheel (not replayed)");
                    Input::pushWheel(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    if (paused() && e.type != SDL_FINGERUP) break;
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(m_window, &ww, &wh);
                    const Vec2 p = windowToCanvas(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
                    const int id = m_fingers.get(e.tfinger.fingerId);
                    const PointerPhase phase = e.type == SDL_FINGERDOWN   ? PointerPhase::Down
                                               : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                                        : PointerPhase::Move;
                    if (id == 0) pointer(phase, p);
                    else if (!m_recorder) Input::pushPointer({id, phase, p});
                    m_fingerAt[id] = p;
                    if (e.type == SDL_FINGERUP) {
                        m_fingers.release(e.tfinger.fingerId);
                        m_fingerAt.erase(id);
                    }
                    break;
                }
                case SDL_KEYDOWN: {
                    if (e.key.repeat) break;
                    const SDL_Keycode k = e.key.keysym.sym;
                    if (k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
                        toggleFullscreen();
                        break;
                    }
                    if (paused()) break;
                    if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) backKey();
                    break;
                }
                default: break;
            }
        }
    }

    AppHost& m_app;
    SDL_Window* m_window;
    SdlRenderer m_renderer;
    SessionRecorder* m_recorder;
    DrawList m_list;
    FingerIds m_fingers;
    WindowPlace m_place;
    bool m_quit = false, m_minimised = false, m_focused = true, m_mouseHeld = false;
    Vec2 m_lastPointer{540, 960};          // finger 0's last place on the canvas
    std::map<int, Vec2> m_fingerAt;        // touch fingers down, by the game's number
    enum class PointerRefit { Idle, AwaitingSize, AwaitingMotion } m_pointerRefit = PointerRefit::Idle;
    Vec2 m_refitTarget;                    // window pixels the pointer was put at
    Uint32 m_refitUntil = 0;
    bool m_mustPresent = true;  // the window's contents were lost or never drawn
    bool m_audioOpened = false;
    std::thread m_audioThread;
    std::atomic<bool> m_audioReady{false};
    std::unique_ptr<SdlMixerOutput> m_mixer;  // set by the audio thread, taken when ready
    bool m_audioTaken = false;                 // the device is open and ours: SDL_mixer may be called
    std::string m_audioError;
    FramePacer m_pacer;
};

// A recording needs a known seed: the one given, or one drawn now and written into it.
uint64_t recordingSeed(uint64_t given) {
    if (given != 0) return given;
    std::random_device rd;
    const uint64_t s = (uint64_t(rd()) << 32) ^ rd() ^
                       static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return s % 1000000000 + 1;
}

// Closing the terminal the game runs from (SIGHUP) closes it as SIGTERM does: the hang-up is
// passed on as SIGTERM, which SDL turns into a quit event, and the window loop ends through its
// normal close (the window's place saved, a recording finished). A hang-up ignored when the game
// started (nohup) stays ignored.
extern "C" void onHangUp(int) {
    const int saved = errno;
    kill(getpid(), SIGTERM);
    errno = saved;
}

void closeOnHangUp() {
    struct sigaction old {};
    if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction hangUp {};
    hangUp.sa_handler = onHangUp;
    sigemptyset(&hangUp.sa_mask);
    hangUp.sa_flags = SA_RESTART;
    sigaction(SIGHUP, &hangUp, nullptr);
}

// SDL falls back to a driver that shows nothing when there is no display; a game nobody can see
// is not started unless that driver was asked for.
bool noDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // also SDL_VIDEODRIVER from the environment
    if (!driver || (asked && *asked)) return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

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

int runWindow(const AppOptions& givenOptions, std::ostream& err) {
    AppOptions options = givenOptions;
    SessionRecorder recorder;
    if (!options.recordFile.empty()) options.seed = recordingSeed(options.seed);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    setWindowClass();  // before the start thread: it sets environment variables
    int status = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string placeProblem;  // logged once the profile's log is open
    {
        AppHost app(options);
        BackgroundStart start(app);
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            err << "zentle: cannot start SDL video: " << SDL_GetError() << "\n";
            return 1;  // the start is joined and the game gone before this returns
        }
        if (noDisplay()) {
            err << "zentle: there is no display to open the game's window on; to run the game without one, use "
                   "zentle --headless --script FILE\n";
            SDL_Quit();
            return 1;
        }
        closeOnHangUp();
        const WindowPlace opening = openingPlace(options, &placeProblem);
        Uint32 windowFlags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opening.fullscreen && !options.sizeGiven) windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow("Zentle", opening.rect.x, opening.rect.y, opening.rect.w, opening.rect.h, windowFlags);
        if (window) catchXErrors(window);
        if (!window) {
            err << "zentle: cannot open a window: " << SDL_GetError() << "\n";
            status = 1;
        } else if (!(renderer = openRenderer(window))) {
            err << "zentle: cannot create a renderer: " << SDL_GetError() << "\n";
            status = 1;
        } else if (!start.wait()) {
            err << "zentle: " << start.error() << "\n";
            status = 2;
        } else if (std::string recordError; !options.recordFile.empty() && [&] {
                       int pw = 0, ph = 0;
                       SDL_GetRendererOutputSize(renderer, &pw, &ph);
                       return !recorder.open(options.recordFile, options.seed, options.scene, pw, ph, &recordError);
                   }()) {
            err << "zentle: " << recordError << "\n";
            status = 2;
        } else {
            g_lost.dataDir = app.dataDir();
            g_lost.recorder = recorder.isOpen() ? &recorder : nullptr;
            if (!placeProblem.empty()) Log::line(placeProblem);
            setWindowIcon(window);
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer, &info);
            Log::line(std::string("Window: renderer ") + (info.name ? info.name : "?") +
                      ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync (frames capped by delay)"));
            if (recorder.isOpen()) Log::line("Window: recording the session to " + options.recordFile);
            WindowLoop loop(app, window, renderer, recorder.isOpen() ? &recorder : nullptr);
            loop.run();
            std::string placeError;
            if (!saveWindowPlace(app.dataDir(), g_lost.lost ? g_lost.place : loop.place(), &placeError))
                Log::line("Window: " + placeError);
            if (recorder.isOpen()) {
                if (g_lost.lost) recorder.note("the window was lost here: " + g_lost.why);
                std::string prefs;
                auto escape = [](const std::string& t) {  // as `print prefs` writes it
                    std::string o;
                    for (char c : t) {
                        if (c == '\n') o += "\\n";
                        else if (c == '\t') o += "\\t";
                        else if (c == '\r') o += "\\r";
                        else if (c == '\\') o += "\\\\";
                        else o += c;
                    }
                    return o;
                };
                for (const PrefEntry& e : Prefs::allKeys()) prefs += escape(e.key) + "\t" + e.type + "\t" + escape(e.value) + "\n";
                recorder.finish(SceneManager::activeSceneName(), prefs);
            }
            if (g_lost.lost) status = 1;
        }
        g_lost.recorder = nullptr;
        // The game's start is over (joined) and the game and its audio go before the window and
        // the mixer.
        start.wait();
    }
    Audio::setOutput(nullptr);
    if (g_lost.lost) {
        // Tearing down a window that is no longer there only draws more X errors, reported by
        // SDL's own handler once it is back in place; the process ends anyway.
        Log::line("Window: closed after the window was lost");
        return status;
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}

}  // namespace zentle
