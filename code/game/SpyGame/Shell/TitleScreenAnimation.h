#pragma once
// The swaying tree of the main menu's title screen: the elements of "gamedata:TitleScreen/Images/
// layout.list", each an image that swings around its own pivot with random amplitudes and periods.
// Main thread only.
#include "qorv/util/a_vector2.h"

namespace Qorv::aFileSystem {
class aOptionsFile;
}

struct TitleScreenAnimation {
    TitleScreenAnimation();
    TitleScreenAnimation(const TitleScreenAnimation&) = delete;
    TitleScreenAnimation& operator=(const TitleScreenAnimation&) = delete;
    ~TitleScreenAnimation();

    // Reads "layout.list" and the elements' sections of the title screen's settings file.
    void Load(Qorv::aFileSystem::aOptionsFile& settings);
    void Update(float frameSeconds);
    // Draws every element relative to the origin (the menu window's absolute position).
    void Draw(const Qorv::aVector2& origin);
};
