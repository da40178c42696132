#pragma once
// The game's tooltip: when the mouse rests on a widget that has a string "hint." + its name, the window
// "Hint" fades in near it with that text; moving away or pressing a button hides it. One instance for the
// whole run, reachable as a singleton. Main thread only.
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>
#include <string>

class CPopUpHint : public Qorv::Templates::aSingleton<CPopUpHint> {
public:
    // States.
    enum State : int32_t { STATE_NOT_SET_UP = 0, STATE_HIDDEN = 1, STATE_SHOWN = 2 };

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
};
