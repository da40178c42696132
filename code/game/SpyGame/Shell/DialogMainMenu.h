#pragma once
// The main menu: the GUI window "MainMenu" with six buttons and the player's name over the animated title
// screen (water video, four particle layers, ambience, swaying tree). Reports the chosen button as its
// state; drawing "City" puts it back to 2 once a frame, so a command is seen by one frame's update.
// Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"
#include "game/SpyGame/Shell/TitleScreenAnimation.h"
#include "qorv/util/a_vector2.h"
#include "qorv_base/templates/a_uncopyable.h"

#include <array>
#include <memory>
#include <utility>

class GameDialogSet;

namespace Qorv {
class aAmbientSoundSystem;
class aParticlesGroup;
class aTheoraVideo;
} // namespace Qorv

class CDialogMainMenu : public CDialogBase, private Qorv::Templates::aUncopyable {
public:
    // Commands reported as the state (2 is "shown, nothing pending").
    enum Command : int32_t {
        CMD_SHOWN = 2,
        CMD_CREDITS = 4,
        CMD_PLAY = 5,
        CMD_OPTIONS = 6,
        CMD_CHANGE_PROFILE = 7,
        CMD_EXIT = 8,
        CMD_HELP = 10,
    };
    // Constructed in this state: the title resources are not queued yet.
    static constexpr int32_t STATE_RESOURCES_NOT_QUEUED = 3;

    CDialogMainMenu();
    ~CDialogMainMenu() override;

    // Starts the title ambience, then shows.
    void Show() override;
    // Stops the title ambience, then hides.
    void Hide() override;
    // Builds the menu and the title screen (once, after the start-up load); ends hidden.
    virtual void Build(GameDialogSet* gameDialogs);
    // Shows or hides Play, Options, ChangeProfile and Exit, then OnButtonsShown.
    virtual void ShowButtons(bool show);
    virtual void OnButtonsShown(bool shown);

    // Queues the title screen's resources with the start-up load (once).
    void QueueTitleResources();
    // Applies the current options' effects quality to the particle layers.
    void ApplyParticleQuality();
    // Puts the current profile's name into "UserName".
    void SetUserName();
    // Advances the title screen while the menu is visible.
    void Update(float frameSeconds);

    const TitleScreenAnimation& GetTitleAnimation() const { return mTree; }
    // A particle layer 0..3; null when the title screen has none.
    const Qorv::aParticlesGroup* GetLayer(int index) const;
    // The first and last texture column of the second water slice.
    std::pair<int32_t, int32_t> GetWaterColumns() const { return {mWater2First, mWater2Last}; }

private:
    void BuildTitleScreen();
    void ReadWater(Qorv::aFileSystem::aOptionsFile& settings);
    Qorv::aVector2 WindowOrigin() const;
    void RenderLayer(int index);
    // The drawing hooks of "City" (end), "LentaLayer" (begin) and "Logo" (begin).
    bool OnCityDrawn(const Qorv::GUI::EventArgs& args);
    bool OnLentaLayer(const Qorv::GUI::EventArgs& args);
    bool OnLogo(const Qorv::GUI::EventArgs& args);

    Qorv::GUI::Widget* mPlay = nullptr;
    Qorv::GUI::Widget* mOptions = nullptr;
    Qorv::GUI::Widget* mChangeProfile = nullptr;
    Qorv::GUI::Widget* mExit = nullptr;
    Qorv::GUI::Widget* mHelp = nullptr;
    Qorv::GUI::Widget* mCredits = nullptr;
    Qorv::GUI::Widget* mUserName = nullptr;
    Qorv::aAmbientSoundSystem* mAmbience = nullptr; // not owned
    GameDialogSet* mGameDialogs = nullptr;           // not owned
    // The layers are copies of the loaded groups: a group resource is driven through its copy.
    std::array<std::unique_ptr<Qorv::aParticlesGroup>, 4> mLayers;
    TitleScreenAnimation mTree;
    Qorv::aVector2 mWaterPos{0.0f, 0.0f};
    Qorv::aVector2 mWaterPos2{0.0f, 0.0f};
    int32_t mWater2First = 0;
    int32_t mWater2Last = 0;
    bool mHasSecondSlice = false; // only with a "water" section
    Qorv::aVector2 mWaterZoom{1.0f, 1.0f};
    std::unique_ptr<Qorv::aTheoraVideo> mWater;
    bool mWaterOpen = false;
};
