#pragma once
// CTipManager: the tips of "tips.ini" with their per-investigation counters, and the tip balloon
// ("ToolTip") with its fades, close and don't-show handlers. One instance (singleton), saved as the entity
// "<TipManager>". Main thread only.
//
// Nothing in the game makes a tip current yet (the investigation's tip check answers no): SetCurrentTip is
// the seam such an operation plugs into; the close, fade, don't-show, reset and save paths are complete.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Qorv {
class aSound;
}
namespace Qorv::GUI {
class EventConnection;
struct EventArgs;
class Style;
class Widget;
} // namespace Qorv::GUI

class CTipManager : public Qorv::aSerialize::aSerializeEntity, public Qorv::Templates::aSingleton<CTipManager> {
public:
    // One tip of "tips.ini" (a section other than "General") and its counters.
    struct TipRecord {
        std::wstring name;
        bool enabled = true;
        int32_t quarter = -1;
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0; // the layout width of "balloon" unless "Width" is given
        int32_t reserved = 0;
        uint32_t levelsCount = 0xFFFFFFFFu;
        int32_t levelsLeft = 0;
        uint32_t timesPerLevel = 0xFFFFFFFFu;
        int32_t timesLeft = 0;
    };

    // Used when section "General" or its keys are missing.
    static constexpr float kDefaultFadeTime = 0.5f;
    static constexpr float kDefaultCloseAnywhereTime = 2.0f;

    CTipManager();
    virtual ~CTipManager();
    CTipManager(const CTipManager&) = delete;
    CTipManager& operator=(const CTipManager&) = delete;

    // Finds the balloon widgets, binds their handlers and reads the tips file ("gamedata:tips.ini").
    void Load(const std::wstring& path);
    bool IsTipShown() const;
    void HideTip();
    // Whether the player can close the balloon: "ToolTip" is in the layouts and shown.
    bool CanTipBeClosed() const;
    // A shown tip whose balloon cannot be closed is put away at once, with one log line naming "ToolTip";
    // true when one was.
    bool EndUnclosableTip();
    void Update(float dt);
    // Times left back to times per level; with all also levels left and enabled.
    void ResetTips(bool all);
    // Hides the balloon; tips used in this investigation lose one level.
    void Reset();
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    // Makes the tip of that name current and shows the balloon fading in; false for an unknown name.
    bool SetCurrentTip(const std::wstring& name);
    // The record of that name, or null.
    const TipRecord* FindTip(const std::wstring& name) const;
    TipRecord* FindTip(const std::wstring& name);
    float GetTimer() const { return mTimer; }
    float GetFadeTime() const { return FadeTime; }
    float GetCloseAnywhereTime() const { return CloseAnywhereTime; }

private:
    bool OnClose(const Qorv::GUI::EventArgs& args);
    bool OnDontShow(const Qorv::GUI::EventArgs& args);
    void Subscribe(Qorv::GUI::Widget* widget, bool (CTipManager::*handler)(const Qorv::GUI::EventArgs&));
    void ReadTips(const std::wstring& path);
    static void SerializeCounters(Qorv::aSerialize::aSerializeUnit& unit, TipRecord& tip);

    Qorv::aSound* mSound = nullptr; // "show_tip"; owned by the resource manager
    Qorv::GUI::Style* mStyles[4] = {};
    Qorv::GUI::Widget* mToolTip = nullptr;
    Qorv::GUI::Widget* mBalloon = nullptr;
    Qorv::GUI::Widget* mText = nullptr;
    Qorv::GUI::Widget* mClose = nullptr;
    Qorv::GUI::Widget* mDontShow = nullptr;
    // Layout defaults as found at Load.
    int16_t mBalloonWidth = 0;
    int16_t mBalloonY = 0;
    int16_t mBalloonHeight = 0;
    int16_t mBalloonX = 0;
    int16_t mTextY = 0;
    int16_t mDontShowY = 0;
    float FadeTime = kDefaultFadeTime;
    float CloseAnywhereTime = kDefaultCloseAnywhereTime;
    std::map<std::wstring, TipRecord> mTips; // by section name, plain character order
    TipRecord* mCurrent = nullptr;
    float mTimer = 0.0f; // negative while fading out
    std::vector<Qorv::GUI::EventConnection*> mConnections; // owned by the widgets' events
};
