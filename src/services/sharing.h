#pragma once
// Sharing a picture: Sharing saves it as "screenshot.png" in the player's data folder (replacing
// the older one) and hands it to the share sheet with a line of text and the store link; Test
// saves it the same way and stops there (the make-up challenge keeps the picture only).
//
// The phone's share sheet has no desktop counterpart, so after the share sheet has the request
// Sharing opens SharePanel: a small panel of the game's own that shows the picture, where it was
// saved, and a button that opens that folder.
#include <functional>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zentle {

class Sharing : public Component {
public:
    static inline Handle<Sharing> sharing;

    std::string ScreenshotName = "screenshot.png";
    std::string url;  // the store link of the last share
    /// The template of the desktop share panel; empty = no panel.
    std::string sharePanel = "Persistent/SharePanel";

    /// Saves texture (the current frame when null) and, once the file is there, shares it.
    /// isFB is kept for the callers' sake; every share takes the same form.
    void ShareScreenshotWithText(std::shared_ptr<Texture> texture, bool isFB);

    /// The share text: the line, the link, a line break.
    static std::string shareText(const std::string& link);

    void Start() override;
    static void bind(Binder<Sharing>& b);

private:
    Routine shareWhenSaved(std::string path);
};

class Test : public Component {
public:
    std::string ScreenshotName = "screenshot.png";
    std::string url;

    /// Saves texture (the current frame when null); nothing is shared.
    void ShareScreenshotWithText(std::shared_ptr<Texture> texture);
    /// The file was found after the last save.
    bool saved() const { return m_saved; }

    static void bind(Binder<Test>& b);

private:
    Routine waitSaved(std::string path);
    bool m_saved = false;
};

/// The desktop face of the share sheet. Lives in the scene that opened it.
class SharePanel : public Component {
public:
    static inline Handle<SharePanel> instance;

    Ref<Image> Picture;
    Ref<Text> PathText;
    Ref<Object> FolderButton;  // hidden, with the note about the folder, where there is no file manager
    Ref<Object> Note;

    /// Opens the panel (from `templatePath`, once per scene) on the picture saved at `file`.
    static SharePanel* show(const std::string& templatePath, const std::string& file,
                            std::shared_ptr<Texture> picture);

    /// Opens the data folder in the desktop's file manager through the Launcher ("xdg-open" with
    /// the folder as its one argument, never a shell, never any other folder; only recorded
    /// under --headless).
    void OpenFolder();
    void Close();
    /// The back key's turn: closes the panel when it is open, and says whether it did (the back
    /// press is then used up; nothing under the panel should act on it).
    static bool closeOnBack();
    /// Replaces the folder opener (tests record instead of launching); null restores the Launcher.
    static void setFolderOpener(std::function<void(const std::string&)> opener);

    void Awake() override;
    static void bind(Binder<SharePanel>& b);
};

/// The path the pictures are saved at ("" when this run stores no files).
std::string sharedPicturePath(const std::string& name);
/// Deletes an older file at path and writes texture (the current frame when null) as PNG there.
bool saveSharedPicture(const std::string& path, const std::shared_ptr<Texture>& texture);

}  // namespace zentle
