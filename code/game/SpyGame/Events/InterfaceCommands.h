#pragma once
// The interface and map commands of the script language: the game panel and its pages, the task window,
// the survey and key-items screens, the map button and its flash, the locations of the global map, an item
// flown to the screen's top-left corner with a particle burst, and the end of the click penalty. All are immediate but
// MagickStarsToMap, which waits until its item has arrived. Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "game/SpyGame/Events/InventoryCommands.h"
#include "qorv/util/a_short_rect.h"

#include <string>

class CGlobalMap;
class CRoomBase;
class CSpyItem;
class GameDialogSet;

// The game panel commands: always valid; without a dialog set they do nothing.
class BasePlayGamGUIOp : public cEventsData::cBaseOp {
public:
    explicit BasePlayGamGUIOp(OperationContext& context);

protected:
    GameDialogSet* mDialogSet;
};

class HideGamePanel : public BasePlayGamGUIOp {
public:
    using BasePlayGamGUIOp::BasePlayGamGUIOp;
    void Execute() override;
    std::wstring GetName() const override { return L"HideGamePanel"; }
};

class ShowGamePanel : public BasePlayGamGUIOp {
public:
    using BasePlayGamGUIOp::BasePlayGamGUIOp;
    void Execute() override;
    std::wstring GetName() const override { return L"ShowGamePanel"; }
};

// The dynamic panel turns to its inventory page.
class ShowInventoryPanel : public BasePlayGamGUIOp {
public:
    using BasePlayGamGUIOp::BasePlayGamGUIOp;
    void Execute() override;
    std::wstring GetName() const override { return L"ShowInventoryPanel"; }
};

// The dynamic panel turns to its room-task page; nothing is hidden.
class HideInventoryPanel : public BasePlayGamGUIOp {
public:
    using BasePlayGamGUIOp::BasePlayGamGUIOp;
    void Execute() override;
    std::wstring GetName() const override { return L"HideInventoryPanel"; }
};

// The task window slides open.
class ShowTaskPanel : public BasePlayGamGUIOp {
public:
    using BasePlayGamGUIOp::BasePlayGamGUIOp;
    bool IsValid() const override { return mDialogSet != nullptr; }
    void Execute() override;
    std::wstring GetName() const override { return L"ShowTaskPanel"; }
};

class SetFlashForMap : public ShowTaskPanel {
public:
    using ShowTaskPanel::ShowTaskPanel;
    void Execute() override;
    std::wstring GetName() const override { return L"SetFlashForMap"; }
};

class RemFlashForMap : public ShowTaskPanel {
public:
    using ShowTaskPanel::ShowTaskPanel;
    void Execute() override;
    std::wstring GetName() const override { return L"RemFlashForMap"; }
};

class ShowSurveyDialog : public cEventsData::cBaseOp {
public:
    explicit ShowSurveyDialog(OperationContext& context);
    void Execute() override;
    std::wstring GetName() const override { return L"ShowSurveyDialog"; }

private:
    ScriptInvestigation* mInvestigation;
};

// ShowKeyItems([text]): only in a room's script; the room gathers its key items under the text (its own
// name when empty), then the investigation opens the key-items screen.
class ShowKeyItems : public cEventsData::cBaseOp {
public:
    explicit ShowKeyItems(OperationContext& context);
    bool IsValid() const override { return mInvestigation && mRoom; }
    void Execute() override;
    std::wstring GetName() const override { return L"ShowKeyItems"; }

private:
    ScriptInvestigation* mInvestigation;
    CRoomBase* mRoom;
    std::wstring mText;
};

// The map button is enabled only when the investigation has a global map; it does not start flashing.
class EnableMapButton : public BaseInvOp {
public:
    using BaseInvOp::BaseInvOp;
    void Execute() override;
    std::wstring GetName() const override { return L"EnableMapButton"; }
};

class DisableMapButton : public BaseInvOp {
public:
    using BaseInvOp::BaseInvOp;
    void Execute() override;
    std::wstring GetName() const override { return L"DisableMapButton"; }
};

// (location[, resetTarget[, new]]): the flags default to true. The map is the investigation's when the
// script loads; without one the line is dropped.
class cBaseMapOp : public cEventsData::cBaseOp {
public:
    explicit cBaseMapOp(OperationContext& context);
    bool IsValid() const override { return mMap && !mLocation.empty(); }

protected:
    CGlobalMap* mMap;
    std::wstring mLocation;
    bool mResetTarget;
    bool mNew;
};

class EnableRoomOnMap : public cBaseMapOp {
public:
    using cBaseMapOp::cBaseMapOp;
    void Execute() override;
    std::wstring GetName() const override { return L"EnableRoomOnMap"; }
};

class DisableRoomOnMap : public cBaseMapOp {
public:
    using cBaseMapOp::cBaseMapOp;
    void Execute() override;
    std::wstring GetName() const override { return L"DisableRoomOnMap"; }
};

// Loads like EnableRoomOnMap and does nothing.
class LockRoomOnMap : public cBaseMapOp {
public:
    using cBaseMapOp::cBaseMapOp;
    void Execute() override {}
    std::wstring GetName() const override { return L"LockRoomOnMap"; }
};

class UnLockRoomOnMap : public cBaseMapOp {
public:
    using cBaseMapOp::cBaseMapOp;
    void Execute() override {}
    std::wstring GetName() const override { return L"UnLockRoomOnMap"; }
};

// A waiting command that flies an item to a target rectangle and bursts the pick particles there.
class cBaseMakeStars : public cEventsData::cBaseWaitOp {
public:
    bool Update(float dt) override;
    // The target in screen coordinates; the base leaves it untouched.
    virtual void GetTargetRect(Qorv::aShortRect& rect) const;

protected:
    cBaseMakeStars(OperationContext& context, CSpyItem* item, CRoomBase* room);
    GameDialogSet* mDialogSet;
    CRoomBase* mRoom;
    CSpyItem* mItem;
    bool mStarted = false;
};

// MagickStarsToMap(item[, room]): the item plays its pick sound, flies to the screen's top-left corner
// shrinking to nothing, then is hidden in a burst of "PickAnim1" and "PickAnim2". The script waits for the arrival. In
// fast-forward it does nothing.
class MagickStarsToMap : public cBaseMakeStars {
public:
    explicit MagickStarsToMap(OperationContext& context);
    bool IsValid() const override { return mDialogSet && mRoom && mItem; }
    void GetTargetRect(Qorv::aShortRect& rect) const override;
    std::wstring GetName() const override { return L"MagickStarsToMap"; }
};

// A command that bursts the pick particles over a target rectangle.
class cBaseMakeExplosion : public cEventsData::cBaseOp {
public:
    void Execute() override;
    virtual void GetTargetRect(Qorv::aShortRect& rect) const;

protected:
    explicit cBaseMakeExplosion(OperationContext& context);
    CRoomBase* mRoom;
    GameDialogSet* mDialogSet;
};

// MagickExplosionOnMap([room]): the burst at the screen origin at once.
class MagickExplosionOnMap : public cBaseMakeExplosion {
public:
    explicit MagickExplosionOnMap(OperationContext& context) : cBaseMakeExplosion(context) {}
    bool IsValid() const override { return mRoom && mDialogSet; }
    void GetTargetRect(Qorv::aShortRect& rect) const override;
    std::wstring GetName() const override { return L"MagickExplosionOnMap"; }
};

// The click penalty of the running investigation ends; without one: "ResetMouseFreeze. Empty investigation
// ptr.".
class ResetMouseFreeze : public cEventsData::cBaseOp {
public:
    explicit ResetMouseFreeze(OperationContext&) {}
    void Execute() override;
    std::wstring GetName() const override { return L"ResetMouseFreeze"; }
};
