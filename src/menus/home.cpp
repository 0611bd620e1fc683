/*
 * Runs the home screen: entrance animations, sound and music switches, and panels shown over a
 * dark shade. A button or the back key reaches openPanel or closepanel, and both go through
 * fadeShade, which keeps a single shade fade going. isPnlOpen, m_closing, CurPnl and
 * m_pendingClose carry the state between them: a close is finished by its fade's completion, or by
 * the next fade if that comes first. The grid panels also schedule and cancel pop-ins on
 * LevelSelection by name, so their open and close calls must stay paired.
 */
#include "menus/home.h"

#include <exception>

#include "level/transition_effect.h"
#include "menus/level_selection.h"
#include "services/sharing.h"
#include "services/sounds_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/services/ads.h"
#include "platform/services/device.h"
#include "platform/services/links.h"
#include "platform/services/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite_field.h"

namespace zentle {

namespace {
// An index past the end or an empty reference is ignored, so a scene may leave out either picture.
void setShown(const std::vector<Ref<Object>>& icons, size_t i, bool on) {
    if (i < icons.size() && icons[i]) icons[i]->setActive(on);
}
// A missing picture reads as off, which the two switches below then store as 0.
bool shown(const std::vector<Ref<Object>>& icons, size_t i) {
    return i < icons.size() && icons[i] && icons[i]->activeSelf();
}
}  // namespace

// The entrance starts as soon as the home screen exists.
void Home::Awake() {
    instance.reset(this);
    // The bar follows the Play button's pop: 0.2 s of delay plus 0.5 s of scaling bring LowerBar
    // in after about 0.7 s.
    if (PlayBtn) tween::scale(PlayBtn.get(), 1.f, 0.5f).delay(0.2f).ease("spring").onComplete(this, "LowerBar");
    if (Title) tween::scale(Title.get(), 1.f, 1.f).ease("spring");
    InitialSetting();
}

// Buttons start 0.2 s apart: child 0 at once, child 1 after 0.2 s, child 2 after 0.4 s.
void Home::LowerBar() {
    if (lowerBar)
        for (size_t i = 0; i < lowerBar->childCount(); ++i)
            tween::scale(lowerBar->child(i), 1.f, 0.3f).delay(0.2f * float(i)).ease("spring");
    if (PlayBtn) tween::scale(PlayBtn.get(), 1.1f, 1.f).ease("spring").loop(LoopType::PingPong);
    if (Title) tween::scale(Title.get(), 1.2f, 2.f).ease("spring").loop(LoopType::PingPong);
}

// Sets only the pictures. A setting never stored counts as on, and picture 0 is derived from
// picture 1 so that the two do not show together.
void Home::InitialSetting() {
    setShown(SoundIcon, 1, Prefs::getInt("IsSoundOn", 1) != 0);
    setShown(SoundIcon, 0, !shown(SoundIcon, 1));
    setShown(MusicIcon, 1, Prefs::getInt("IsMusicOn", 1) != 0);
    setShown(MusicIcon, 0, !shown(MusicIcon, 1));
}

// The active flag of picture 1 is the switch itself. With music on, a press hides picture 1, shows
// picture 0, calls music(true) and stores 0: the argument is the inverse of the stored value.
void Home::musicController() {
    setShown(MusicIcon, 1, !shown(MusicIcon, 1));
    setShown(MusicIcon, 0, !shown(MusicIcon, 1));
    const bool on = shown(MusicIcon, 1);
    if (SoundsManager* s = SoundsManager::controller.get()) s->music(!on);
    Prefs::setInt("IsMusicOn", on ? 1 : 0);
}

void Home::soundController() {
    setShown(SoundIcon, 1, !shown(SoundIcon, 1));
    setShown(SoundIcon, 0, !shown(SoundIcon, 1));
    const bool on = shown(SoundIcon, 1);
    if (SoundsManager* s = SoundsManager::controller.get()) s->sound(!on);
    Prefs::setInt("IsSoundOn", on ? 1 : 0);
}

// Back closes the topmost thing first: an ad, then the share panel, then the open panel.
void Home::Update() {
    if (!Device::get().backKeyPressed()) return;
    // A full-screen ad lies over everything: back closes it (with no reward) and nothing else.
    if (Ads& ads = Ads::get(); ads.isShowing()) {
        ads.closeEarly();
        return;
    }
    if (SharePanel::closeOnBack()) return;
    // During a close fade the panel is still active, so back lands in closeCurrent, which ignores
    // it. An open exit panel is CurPnl too, so a second back closes it.
    if (CurPnl && CurPnl->activeInHierarchy()) closeCurrent();
    else if (!(ExitPnl && ExitPnl->activeInHierarchy())) openPanel(ExitPnl.get());
}

// Back closes the open panel the way its own close button would, so the grid's cells are put
// back to scale 0 and pop again on the next opening.
void Home::closeCurrent() {
    Object* p = CurPnl.get();
    if (!p || m_closing) return;
    LevelSelection* ls = LevelSelection::instance.get();
    closepanel(p);
    if (ls && p == LevelPnl.get()) {
        ls->CancelInvoke("CellAnim");
        ls->OnClosePnl();
    }
    if (ls && p == MiniPnl.get()) {
        ls->CancelInvoke("MiniCellAnim");
        ls->OnCloseMiniPnl();
    }
}

void Home::fadeShade(Object* shade, float from, float to, float seconds) {
    // A close cut short by another fade still hides its panel.
    if (m_pendingClose) {
        // Moved out first because finish itself clears m_pendingClose, and a std::function must
        // not be destroyed while it is running.
        auto finish = std::move(m_pendingClose);
        m_pendingClose = nullptr;
        if (tween::isRunning(m_shadeFade)) finish();
    }
    if (m_shadeFade) tween::stop(m_shadeFade);
    Image* img = shade ? shade->get<Image>() : nullptr;
    if (!img) return;
    img->color = Color{0, 0, 0, from};
    Handle<Image> h(img);
    m_shadeFade = tween::value(shade, from, to, seconds).ease("linear").onUpdate([h](float a) {
        if (h) h->color.a = a;
    });
}

void Home::openPanel(Object* panel) {
    if (!panel) {
        Log::line("Home.openPanel: no panel.");
        return;
    }
    Object* shade = panel->parent();
    // Comes before the flags and setActive calls: if it finishes a pending close, that hides the
    // old panel and clears isPnlOpen, which would undo them if run later.
    fadeShade(shade, 0, kShadeAlpha, 2);
    isPnlOpen = true;
    m_closing = false;
    if (SoundsManager* s = SoundsManager::controller.get()) s->panelSound();
    CurPnl.reset(panel);
    if (shade) shade->setActive(true);
    panel->setActive(true);
    // Every opening pops the panel from nothing.
    panel->setLocalScale({0, 0, 0});
    tween::scale(panel, 1.f, 1.f).ease("spring");
}

// Hides nothing at once when there is a fade: isPnlOpen and both objects stay as they are until it
// ends, so the open methods refuse meanwhile. m_closing drops a second request in that time.
void Home::closepanel(Object* panel) {
    if (!panel || m_closing) return;  // one close fade at a time
    if (SoundsManager* s = SoundsManager::controller.get()) s->panelSound();
    m_closing = true;
    Object* shade = panel->parent();
    Handle<Object> hp(panel), hs(shade);
    Handle<Home> self(this);
    // Tests each handle by itself, so a panel or shade that goes away during the fade does not
    // stop the flags from being cleared.
    auto done = [self, hp, hs] {
        if (hs) hs->setActive(false);
        if (hp) hp->setActive(false);
        if (self) {
            self->isPnlOpen = false;
            self->m_closing = false;
            self->m_pendingClose = nullptr;
        }
    };
    fadeShade(shade, kShadeAlpha, 0, kCloseFadeSeconds);
    // With no fade to wait for, nothing would ever call done, so it runs here.
    if (!m_shadeFade) {
        done();
        return;
    }
    // Kept in two places: the fade calls its copy on completion, and fadeShade calls this one if a
    // new fade cuts in.
    m_pendingClose = done;
    tween::Builder(m_shadeFade).onComplete(done);
}

void Home::OpenSettingPnl() {
    if (isPnlOpen) return;
    openPanel(SettingPnl.get());
    SoundsManager::clickIfAny();
}

// The cells start popping 0.5 s after the opening, while the panel's own 1 s scaling is still
// going on.
void Home::OpenLevelPnl() {
    if (isPnlOpen) return;
    SoundsManager::clickIfAny();
    openPanel(LevelPnl.get());
    if (LevelSelection* ls = LevelSelection::instance.get()) ls->Invoke("CellAnim", 0.5f);
}

void Home::closeLevelPnl() {
    SoundsManager::clickIfAny();
    // Tested here as well as in closepanel, so that a second press leaves the cells and the timer
    // alone.
    if (m_closing) return;
    closepanel(CurPnl.get());
    // A close before the cells' pop-in is due keeps them from popping in on a closed panel.
    if (LevelSelection* ls = LevelSelection::instance.get()) {
        ls->CancelInvoke("CellAnim");
        ls->OnClosePnl();
    }
}

void Home::OpenMiniGamePnl() {
    if (isPnlOpen) return;
    SoundsManager::clickIfAny();
    openPanel(MiniPnl.get());
    if (LevelSelection* ls = LevelSelection::instance.get()) ls->Invoke("MiniCellAnim", 1.f);
}

void Home::closeMiniGamePnl() {
    SoundsManager::clickIfAny();
    if (m_closing) return;
    closepanel(CurPnl.get());
    if (LevelSelection* ls = LevelSelection::instance.get()) {
        ls->CancelInvoke("MiniCellAnim");
        ls->OnCloseMiniPnl();
    }
}

void Home::Exityes() {
    SoundsManager::clickIfAny();
    Device::get().quit();
}

void Home::Exitno() {
    SoundsManager::clickIfAny();
    if (m_closing) return;
    closepanel(CurPnl.get());
}

void Home::LoadGameScene(std::string scene) {
    SoundsManager::clickIfAny();
    SceneManager::loadScene(scene);
}

void Home::SelectedSceneLoading(std::string sceneName) { SceneManager::loadScene(sceneName); }

bool Home::checkPackageAppIsPresent(const std::string& package) {
    try {
        for (const std::string& p : Device::get().installedPackages())
            if (p == package) return true;
    } catch (const std::exception& e) {
        Log::line(std::string("Error Message : ") + e.what());
    }
    return false;
}

// Only the configured https pages may be opened (the link service refuses anything else), so
// the store and social apps' own link schemes are not used: their pages open on the web.
void Home::rateGame() {
    SoundsManager::clickIfAny();
    // The answer only decides whether a line is logged; the same page opens either way.
    const bool storeApp = checkPackageAppIsPresent("com.android.vending") || checkPackageAppIsPresent("com.google.market");
    if (storeApp) Log::line("Home.rateGame: the store app is installed; opening the store page.");
    Links::open(Settings::storeUrl());
}

void Home::likeGame() {
    SoundsManager::clickIfAny();
    if (checkPackageAppIsPresent("com.facebook.katana")) Log::line("Home.likeGame: the social app is installed; opening its page.");
    Links::open(Settings::socialUrl());
}

void Home::shareUs() {
    SoundsManager::clickIfAny();
    Sharing* s = Sharing::sharing.get();
    if (!s) {
        Log::line("Sharing component is missing!");
        return;
    }
    s->ShareScreenshotWithText(icon ? icon->texture : nullptr, false);
}

// Turns an operation's text argument into an object: by path through the engine first, then by
// name through the scene's roots and what lies below them, the first match winning. Anything but
// non-empty text gives null, which openPanel logs and closepanel ignores.
Object* Home::panelFrom(const Value& arg) const {
    if (!arg.isString() || arg.asString().empty()) return nullptr;
    Engine& e = Engine::get();
    if (Object* o = e.findPath(arg.asString())) return o;
    if (Scene* s = object().scene())
        for (Object* r : s->roots()) {
            if (r->name == arg.asString()) return r;
            if (Object* o = r->findDeep(arg.asString())) return o;
        }
    return nullptr;
}

// LowerBar must keep matching the string in Awake. The two panel operations need lambdas because
// their argument arrives as a Value and has to pass through panelFrom.
void Home::bind(Binder<Home>& b) {
    b.field("icon", &Home::icon)
        .field("PlayBtn", &Home::PlayBtn)
        .field("lowerBar", &Home::lowerBar)
        .field("SettingPnl", &Home::SettingPnl)
        .field("ExitPnl", &Home::ExitPnl)
        .field("LevelPnl", &Home::LevelPnl)
        .field("MiniPnl", &Home::MiniPnl)
        .field("CurPnl", &Home::CurPnl)
        .field("Title", &Home::Title)
        .field("MusicIcon", &Home::MusicIcon)
        .field("SoundIcon", &Home::SoundIcon)
        .op("LoadGameScene", &Home::LoadGameScene)
        .op("musicController", &Home::musicController)
        .op("soundController", &Home::soundController)
        .op("rateGame", &Home::rateGame)
        .op("likeGame", &Home::likeGame)
        .op("shareUs", &Home::shareUs)
        .op("Exityes", &Home::Exityes)
        .op("Exitno", &Home::Exitno)
        .op("OpenSettingPnl", &Home::OpenSettingPnl)
        .op("OpenLevelPnl", &Home::OpenLevelPnl)
        .op("closeLevelPnl", &Home::closeLevelPnl)
        .op("OpenMiniGamePnl", &Home::OpenMiniGamePnl)
        .op("closeMiniGamePnl", &Home::closeMiniGamePnl)
        .op("SelectedSceneLoading", &Home::SelectedSceneLoading)
        .op("LowerBar", &Home::LowerBar)
        .op("openPanel", std::function<void(Home&, const Value&)>([](Home& h, const Value& a) { h.openPanel(h.panelFrom(a)); }))
        .op("closepanel", std::function<void(Home&, const Value&)>([](Home& h, const Value& a) { h.closepanel(h.panelFrom(a)); }));
}

ZENTLE_COMPONENT(Home)

void ComingSoon::GoHome() {
    // Returns right after handing over, so that the scene is not also loaded directly below.
    if (TransitionEffect* t = TransitionEffect::instance.get()) {
        t->GoHome();
        return;
    }
    SoundsManager::clickIfAny();
    SceneManager::loadScene("Home");
}

void ComingSoon::bind(Binder<ComingSoon>& b) { b.op("GoHome", &ComingSoon::GoHome); }

ZENTLE_COMPONENT(ComingSoon)

}  // namespace zentle
