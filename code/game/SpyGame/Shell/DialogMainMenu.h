#pragma once
// The main menu: the GUI window "MainMenu" with six buttons and the player's name over the animated title
// screen (water video, four particle layers, ambience, swaying tree). Reports the chosen button as its
// state. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"
#include "qorv_base/templates/a_uncopyable.h"

class GameDialogSet;

class CDialogMainMenu : public CDialogBase, private Qorv::Templates::aUncopyable {
public:
    // Commands reported as the state (2 is "shown, nothing pending").
    enum Command : int32_t {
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
};
