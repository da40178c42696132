#pragma once
// The help screen: the picture "help_screen" of "images:help/" shown in the GUI window "HelpScreen" until
// the player clicks. Owned by the gameplay controller. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <memory>

namespace Qorv {
class aImage;
}

class CHelpScreen : public CDialogBase {
public:
    CHelpScreen();
    ~CHelpScreen() override;

    void OneTimeInit() override;
    // Loads the help picture and shows it centred.
    void Show() override;
    // Drops the help picture.
    void Hide() override;
    // Runs the GUI server's update; true when the left mouse button was released this frame.
    bool Update(float frameSeconds);
    // Renders the whole GUI.
    void Draw();

private:
    void ReleasePicture();

    Qorv::GUI::Widget* mImageWidget = nullptr; // "helpImage"; owned by the GUI server
    std::unique_ptr<Qorv::aImage> mPicture;
};
