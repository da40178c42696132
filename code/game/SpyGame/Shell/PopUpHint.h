#pragma once
// The game's tooltip: when the mouse rests on a widget that has a string "hint." + its name, the window
// "Hint" fades in near it with that text; moving away or pressing a button hides it. One instance for the
// whole run, reachable as a singleton. Main thread only.
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>
#include <string>

namespace Qorv {
class aSound;
namespace GUI {
class Widget;
}
} // namespace Qorv

class CPopUpHint : public Qorv::Templates::aSingleton<CPopUpHint> {
public:
    // States.
    enum State : int32_t { STATE_NOT_SET_UP = 0, STATE_HIDDEN = 1, STATE_SHOWN = 2 };
    static constexpr float kRestSeconds = 1.0f;
    static constexpr float kFadeInPerSecond = 5.0f;
    static constexpr int32_t kMinWidth = 300;

    CPopUpHint();
    virtual ~CPopUpHint();

    // The hint window's own visible flag.
    virtual bool IsVisible() const;
    // Finds the window "Hint" and its "text" (once).
    void Init();
    void Hide();
    void Update(float frameSeconds);
    // Shows the string resource `key` of `group` above (x, y), at least minWidth wide.
    void ShowFor(int32_t x, int32_t y, int32_t minWidth, const std::wstring& key, const std::wstring& group);

    int32_t GetState() const { return mState; }
    const Qorv::GUI::Widget* GetTarget() const { return mTarget; }
    float GetAlpha() const { return mAlpha; }

private:
    void HideWindow();

    Qorv::GUI::Widget* mWindow = nullptr; // "Hint"; owned by the GUI server
    Qorv::GUI::Widget* mTarget = nullptr;
    int32_t mState = STATE_NOT_SET_UP;
    Qorv::GUI::Widget* mText = nullptr;
    int32_t mInitialWidth = 0;
    int32_t mInitialHeight = 0;
    float mAlpha = 0.0f;
    int32_t mLastX = -1;
    int32_t mLastY = -1;
    float mRestTime = 0.0f;
    Qorv::aSound* mSound = nullptr; // "show_hint"; not owned
};
