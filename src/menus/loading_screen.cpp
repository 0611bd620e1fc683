#include "menus/loading_screen.h"

#include <algorithm>
#include <chrono>

#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services/analytics.h"
#include "platform/texture.h"
#include "platform/tween.h"
#include "platform/value.h"
#include "state/global_values.h"

namespace zentle {

namespace {
// Picture resource paths named anywhere in a scene file ("sprite": "Art/UI/button_green").
void collectSprites(const Value& v, std::vector<std::string>& out) {
    if (v.isObject()) {
        for (auto& [key, child] : v.members()) {
            if (key == "sprite" && child.isString() && !child.asString().empty()) out.push_back(child.asString());
            else collectSprites(child, out);
        }
    } else if (v.isArray()) {
        for (const Value& item : v.items()) collectSprites(item, out);
    }
}

// Reading ahead stops for the frame after this long, so the bar keeps moving.
constexpr double kReadAheadSecondsPerFrame = 0.008;

void createPersistent(const std::string& path, const char* what) {
    if (path.empty()) {
        Log::line(std::string("The loading scene names no ") + what + ".");
        return;
    }
    Object* o = Loader::instantiate(path, nullptr);
    if (!o) {
        Log::line(std::string("The ") + what + " \"" + path + "\" could not be created.");
        return;
    }
    Engine::get().dontDestroyOnLoad(o);
}

// The persistent objects in their order, from step `step` on (0: transition canvas, then the
// analytics service; 1: advertising; 2: sound); sets the flag that they exist.
void createPersistentFrom(int step, const std::string& trans, const std::string& ads, const std::string& sound) {
    if (step <= 0) {
        createPersistent(trans, "transition canvas");
        Analytics::get().initialize();
    }
    if (step <= 1) createPersistent(ads, "advertising object");
    if (step <= 2) createPersistent(sound, "sound object");
    GlobalValues::isPersistentObjectsCreated = true;
}

void beforeSceneLoad(const std::string& name) {
    if (GlobalValues::isPersistentObjectsCreated) return;
    if (Loading* loading = Loading::Instance.get()) {
        // A pass of the loading scene is making them: it makes the rest now.
        loading->finishPersistent();
        if (GlobalValues::isPersistentObjectsCreated) return;
    }
    // The loading scene makes them itself, one a frame.
    if (SceneManager::buildIndexOf(name) == 0) return;
    Log::line("Scene \"" + name + "\" opens before the loading scene made the persistent objects; they are made now.");
    createPersistentFrom(0, Loading::kTransCanvasTemplate, Loading::kAdsTemplate, Loading::kSoundTemplate);
}
}  // namespace

Loading::KeepGuard Loading::keepObjectsBeforeOtherScenes() {
    SceneManager::setBeforeLoad(beforeSceneLoad);
    KeepGuard g;
    g.m_on = true;
    return g;
}

Loading::KeepGuard::~KeepGuard() {
    if (m_on) SceneManager::setBeforeLoad(nullptr);
}

void Loading::finishPersistent() {
    if (!m_persistentDue) return;
    m_persistentDue = false;
    createPersistentFrom(m_persistentStep, TransCanvas, Ads, Sound);
    m_persistentStep = 3;
}

// Runs when the loading scene first becomes active.
void Loading::Awake() {
    Instance.reset(this);
    // The flag is process-wide: a second pass through this scene in the same run creates nothing.
    // The objects are made from the second frame on, so the scene is on screen first.
    m_persistentDue = !GlobalValues::isPersistentObjectsCreated;
    if (auto scene = Resources::loadTemplate("Scenes/ZentleLeft")) {
        collectSprites(scene->root, m_readAhead);
        std::sort(m_readAhead.begin(), m_readAhead.end());
        m_readAhead.erase(std::unique(m_readAhead.begin(), m_readAhead.end()), m_readAhead.end());
        std::reverse(m_readAhead.begin(), m_readAhead.end());  // taken from the back, in file order
    }
    m_readAheadTotal = m_readAhead.size();
    if (LoadingBar) LoadingBar->setFillAmount(0);
    tween::value(&object(), 0.f, 1.f, kFillSeconds).ease("linear").onUpdate(this, "LoadingEffect").onComplete(this, "AfterLoading");
}

void Loading::Update() {
    if (m_framesSeen++ == 0) return;  // the first frame only shows the scene
    if (m_persistentDue) {
        workStep();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (workStep())
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > kReadAheadSecondsPerFrame) break;
}

bool Loading::workStep() {
    if (m_persistentDue) {
        switch (m_persistentStep++) {
            case 0:
                createPersistent(TransCanvas, "transition canvas");
                Analytics::get().initialize();
                break;
            case 1: createPersistent(Ads, "advertising object"); break;
            default:
                createPersistentFrom(2, TransCanvas, Ads, Sound);
                m_persistentDue = false;
                break;
        }
        return true;
    }
    if (m_readAhead.empty()) return false;
    // A missing picture logs its line now and again when the scene names it; nothing else.
    if (auto sprite = Sprite::load(m_readAhead.back())) m_readAheadHeld.push_back(std::move(sprite));
    m_readAhead.pop_back();
    return true;
}

float Loading::workDone() const {
    const size_t persistentLeft = m_persistentDue ? size_t(3 - std::min(m_persistentStep, 3)) : 0;
    const size_t total = 3 + m_readAheadTotal;
    const size_t left = persistentLeft + m_readAhead.size();
    return 1.f - float(left) / float(total);
}

void Loading::LoadingEffect(float amount) {
    if (LoadingBar) LoadingBar->setFillAmount(std::min(amount, workDone()));
}

void Loading::AfterLoading() {
    while (workStep()) {
    }
    if (LoadingBar) LoadingBar->setFillAmount(1);
    SceneManager::loadScene("ZentleLeft");
}

void Loading::bind(Binder<Loading>& b) {
    b.field("LoadingBar", &Loading::LoadingBar)
        .field("Ads", &Loading::Ads)
        .field("Sound", &Loading::Sound)
        .field("TransCanvas", &Loading::TransCanvas);
    b.property<int>("gameStarted", [](Loading&, int v) { GlobalValues::gameStarted = v; });
    b.op("LoadingEffect", &Loading::LoadingEffect).op("AfterLoading", &Loading::AfterLoading);
}

ZENTLE_COMPONENT(Loading)

void LoadinScreen::Awake() { Instance.reset(this); }

void LoadinScreen::OnEnable() {
    if (loading)
        if (Object* picture = loading->child(0)) picture->setActive(true);
    Invoke("ActivateCanvas", 4.f);
}

// The picture's moment is over; the scene that shows it takes it from here.
void LoadinScreen::ActivateCanvas() {}

void LoadinScreen::bind(Binder<LoadinScreen>& b) {
    b.field("loading", &LoadinScreen::loading);
    b.op("ActivateCanvas", &LoadinScreen::ActivateCanvas);
}

ZENTLE_COMPONENT(LoadinScreen)

}  // namespace zentle
