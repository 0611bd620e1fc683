#pragma once
// Home: the home scene's controller. The title and Play button with their entrance and idle
// pulses, the bottom bar, the settings panel with the music and sound switches, the level-grid
// and mini-game panels (their cells are LevelSelection's), the exit question, rate, like and
// share. One per home scene, recorded in `instance`.
//
// One panel at a time: the open operations refuse while isPnlOpen holds, and closing clears it
// only when the shade's fade has finished (0.25 s). Every panel sits inside a parent whose Image
// is a full-screen black shade.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/texture.h"
#include "platform/tween.h"
#include "platform/value.h"

namespace zentle {

class Home : public Component {
public:
    static inline Handle<Home> instance;
    static constexpr float kShadeAlpha = 0.75f;
    static constexpr float kCloseFadeSeconds = 0.25f;

    std::shared_ptr<Sprite> icon;  // the picture the share button sends
    Ref<Object> PlayBtn;
    Ref<Transform> lowerBar;       // its children are the bottom-bar buttons
    Ref<Object> SettingPnl, ExitPnl, LevelPnl, MiniPnl;
    bool isPnlOpen = false;
    Ref<Object> CurPnl;            // the panel opened last
    Ref<Object> Title;
    std::vector<Ref<Object>> MusicIcon, SoundIcon;  // element 1: "on" picture, 0: "off" picture

    void LoadGameScene(std::string scene);
    void musicController();
    void soundController();
    void rateGame();
    void likeGame();
    void shareUs();
    void Exityes();
    void Exitno();
    void OpenSettingPnl();
    void OpenLevelPnl();
    void closeLevelPnl();
    void OpenMiniGamePnl();
    void closeMiniGamePnl();
    void SelectedSceneLoading(std::string sceneName);
    void openPanel(Object* panel);
    void closepanel(Object* panel);
    void LowerBar();
    void InitialSetting();
    /// Whether the device has that app installed; failures are logged and read as false.
    bool checkPackageAppIsPresent(const std::string& package);

    /// A panel is fading out (isPnlOpen still holds until it is gone).
    bool isClosing() const { return m_closing; }

    void Awake() override;
    void Update() override;
    static void bind(Binder<Home>& b);

private:
    Object* panelFrom(const Value& arg) const;
    void fadeShade(Object* shade, float from, float to, float seconds);
    void closeCurrent();
    TweenId m_shadeFade;
    std::function<void()> m_pendingClose;  // hides the panel whose close fade is running
    bool m_closing = false;
};

/// The stand-in of a challenge scene that is not built yet: its Home button goes back the way a
/// challenge's own home control does (through the transition canvas when there is one).
class ComingSoon : public Component {
public:
    void GoHome();
    static void bind(Binder<ComingSoon>& b);
};

}  // namespace zentle
