/*
 * Keeps at most one current tip and runs its balloon on a single signed timer. SetCurrentTip
 * starts the timer at zero, Update counts it up through the fade-in and the closing delay, and
 * OnClose turns it negative so that Update counts it back to zero and HideTip drops the tip. Load
 * has to run first, because it finds the widgets and fills the records the other methods look up.
 * The counters are a separate matter: ResetTips or a saved state fills them, and Reset then
 * compares and lowers them.
 */
#include "game/SpyGame/Dialogs/TipManager.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"
#include "game/SpyGame/Shell/DialogBase.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"

#include <algorithm>

namespace {

using Qorv::GUI::Widget;

// The widget that sent the event, or null.
const Widget* Sender(const Qorv::GUI::EventArgs& args)
{
    // The pointer form of the cast gives null for an event that carries no widget, so OnClose
    // treats such an event as a click outside the close button.
    const auto* widgetArgs = dynamic_cast<const Qorv::GUI::WidgetEventArgs*>(&args);
    return widgetArgs ? widgetArgs->widget : nullptr;
}

} // namespace

CTipManager::CTipManager() : aSerializeEntity(L"<TipManager>") {}

CTipManager::~CTipManager()
{
    // The handlers are bound to this object, so they must be cut off before it goes; the
    // connections are not deleted here because they belong to the widgets' events.
    for (Qorv::GUI::EventConnection* connection : mConnections)
        connection->Disconnect();
}

void CTipManager::Subscribe(Widget* widget, bool (CTipManager::*handler)(const Qorv::GUI::EventArgs&))
{
    // A widget absent from the layout is passed over, so mConnections holds no entry for it.
    if (widget)
        mConnections.push_back(
            widget->SubscribeEvent(L"Click", std::make_unique<Qorv::GUI::_memberBinder<CTipManager>>(this, handler)));
}

void CTipManager::Load(const std::wstring& path)
{
    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    mToolTip = DialogWidgets::Find(gui ? gui->GetRoot() : nullptr, L"ToolTip");
    mBalloon = DialogWidgets::Find(mToolTip, L"balloon");
    mText = DialogWidgets::Find(mToolTip, L"text");
    mClose = DialogWidgets::Find(mToolTip, L"close");
    mDontShow = DialogWidgets::Find(mToolTip, L"dont_show");
    // These three share one handler, which tells the close button from the rest by the event's
    // sender.
    Subscribe(mToolTip, &CTipManager::OnClose);
    Subscribe(mBalloon, &CTipManager::OnClose);
    Subscribe(mClose, &CTipManager::OnClose);
    Subscribe(mDontShow, &CTipManager::OnDontShow);
    if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr())
        mSound = static_cast<Qorv::aSound*>(resources->GetResource(L"show_tip", L"", Qorv::ResKind::Sound, false));
    for (int i = 0; i < 4; ++i)
        mStyles[i] = gui ? gui->GetStyle(L"tip_style" + std::to_wstring(i)) : nullptr;
    if (mBalloon) {
        mBalloonWidth = static_cast<int16_t>(mBalloon->GetWidth());
        mBalloonY = mBalloon->GetArea().y;
        mBalloonHeight = static_cast<int16_t>(mBalloon->GetHeight());
        mBalloonX = mBalloon->GetArea().x;
    }
    mTextY = mText ? mText->GetArea().y : 0;
    mDontShowY = mDontShow ? mDontShow->GetArea().y : 0;
    // Comes after the measuring above, because a new record takes mBalloonWidth as its default
    // width.
    ReadTips(path);
}

void CTipManager::ReadTips(const std::wstring& path)
{
    const Qorv::aFileSystem::aPath file(path);
    // With no readable file the fade and closing times stay as they were and no tip is added.
    if (!Qorv::aFileSystem::aFileSys::IsFileExist(file))
        return;
    Qorv::aFileSystem::aOptionsFile ini;
    if (!ini.Load(file))
        return;
    for (ini.FirstSection(); !ini.IsSectionsEnd(); ini.NextSection()) {
        const std::wstring section = ini.GetCurrentSectionName();
        if (section == L"General") { // exactly: "general" is a tip
            FadeTime = ini.GetCurrentFloat(L"FadeTime", kDefaultFadeTime);
            CloseAnywhereTime = ini.GetCurrentFloat(L"CloseAnywhereTime", kDefaultCloseAnywhereTime);
            continue;
        }
        // A name met again reuses its record, and each key falls back to the value already there:
        // a second section giving only "X" changes x and leaves y and the limits alone.
        auto [found, added] = mTips.try_emplace(section);
        TipRecord& tip = found->second;
        if (added) {
            tip.name = section;
            tip.width = mBalloonWidth;
        }
        tip.quarter = ini.GetCurrentInt(L"Quarter", tip.quarter);
        tip.x = ini.GetCurrentInt(L"X", tip.x);
        tip.y = ini.GetCurrentInt(L"Y", tip.y);
        tip.width = ini.GetCurrentInt(L"Width", tip.width);
        tip.timesPerLevel = ini.GetCurrentUInt(L"TimesPerLevel", tip.timesPerLevel);
        tip.levelsCount = ini.GetCurrentUInt(L"LevelsCount", tip.levelsCount);
    }
}

bool CTipManager::IsTipShown() const
{
    return mCurrent != nullptr;
}

void CTipManager::HideTip()
{
    // The timer is left as it is, since SetCurrentTip restarts it and Update does nothing without
    // a current tip.
    if (!mCurrent)
        return;
    DialogWidgets::SetVisible(mToolTip, false);
    mCurrent = nullptr;
}

bool CTipManager::CanTipBeClosed() const
{
    return DialogWidgets::IsVisible(mToolTip);
}

bool CTipManager::EndUnclosableTip()
{
    if (!mCurrent || CanTipBeClosed())
        return false;
    LogWindowNotAnswerable(L"ToolTip");
    HideTip();
    return true;
}

bool CTipManager::SetCurrentTip(const std::wstring& name)
{
    TipRecord* tip = FindTip(name);
    if (!tip)
        return false;
    // Points into the map, whose nodes stay in place when other tips are added; erasing this
    // record would leave the pointer dangling.
    mCurrent = tip;
    mTimer = 0.0f;
    if (mToolTip) {
        mToolTip->SetVisible(true);
        mToolTip->BringToFront();
    }
    // Starts transparent only if there is a fade-in for Update to carry out; otherwise the balloon
    // is opaque from the start.
    if (mBalloon)
        mBalloon->SetAlpha(FadeTime > 0.0f ? 0.0f : 1.0f);
    if (mSound)
        mSound->Play(false, false);
    return true;
}

const CTipManager::TipRecord* CTipManager::FindTip(const std::wstring& name) const
{
    const auto found = mTips.find(name);
    return found == mTips.end() ? nullptr : &found->second;
}

CTipManager::TipRecord* CTipManager::FindTip(const std::wstring& name)
{
    const auto found = mTips.find(name);
    return found == mTips.end() ? nullptr : &found->second;
}

// A fade time of 0 or below shows and hides the balloon at once.
void CTipManager::Update(float dt)
{
    if (!mCurrent || EndUnclosableTip())
        return;
    if (mTimer < 0.0f) {
        mTimer += dt;
        // The test of FadeTime also guards the division below against zero.
        if (mTimer >= 0.0f || FadeTime <= 0.0f) {
            HideTip();
            return;
        }
        if (mBalloon)
            mBalloon->SetAlpha(-mTimer / FadeTime);
        return;
    }
    // With a fade time of 0 the comparison fails for a timer of 0 or more, so nothing is divided
    // by zero.
    if (mBalloon)
        mBalloon->SetAlpha(mTimer < FadeTime ? mTimer / FadeTime : 1.0f);
    // The timer stops once it reaches the sum, which is the longest wait OnClose asks for.
    if (mTimer < FadeTime + CloseAnywhereTime)
        mTimer += dt;
}

bool CTipManager::OnClose(const Qorv::GUI::EventArgs& args)
{
    if (!mCurrent || mTimer < 0.0f)
        return true;
    const Widget* sender = Sender(args);
    // The close button works as soon as the timer has left zero; at exactly zero the negated timer
    // would still be zero and the fade-in would simply go on. Elsewhere the click must wait: with
    // the defaults 0.5 and 2.0 it counts from 0.5 seconds when the close button is hidden and from
    // 2.5 when it is visible.
    const bool closable =
        sender && sender == mClose
            ? mTimer > 0.0f
            : mTimer >= FadeTime + (DialogWidgets::IsVisible(mClose) ? CloseAnywhereTime : 0.0f);
    if (!closable)
        return true;
    if (FadeTime <= 0.0f) {
        HideTip();
        return true;
    }
    // Closed at 0.2 of a 0.5 second fade, the timer becomes -0.2, so the alpha stays 0.4 and the
    // balloon is gone 0.2 seconds later. Without the minimum, a tip shown for 2.5 seconds would
    // start from an alpha of 5.
    mTimer = -std::min(mTimer, FadeTime); // fades out from the alpha it has
    return true;
}

bool CTipManager::OnDontShow(const Qorv::GUI::EventArgs&)
{
    // Clicks are ignored before the first step of the fade-in and during the fade-out.
    if (!mCurrent || mTimer <= 0.0f)
        return true;
    Profile& profile = Profile::GetCurrent();
    profile.SetTipsEnabled(!profile.IsTipsEnabled());
    // The setting has just been flipped, so the check mark shows exactly when tips are now off; a
    // second click turns them on again. The tip itself stays up.
    DialogWidgets::SetVisible(DialogWidgets::Find(mDontShow, L"dont_show_auto_check"), !profile.IsTipsEnabled());
    return true;
}

void CTipManager::ResetTips(bool all)
{
    for (auto& [name, tip] : mTips) {
        // An unset limit of 0xFFFFFFFF becomes -1. Reset makes the same cast, so an untouched tip
        // still compares equal there.
        tip.timesLeft = static_cast<int32_t>(tip.timesPerLevel);
        if (!all)
            continue;
        tip.levelsLeft = static_cast<int32_t>(tip.levelsCount);
        tip.enabled = true;
    }
}

void CTipManager::Reset()
{
    HideTip();
    for (auto& [name, tip] : mTips) {
        // A full counter means the tip was not used. With 3 times per level, a tip at 1 time and 2
        // levels left goes to 3 and 1, however many times it was used. The counters must have been
        // filled beforehand, since a new record starts them at 0.
        if (tip.timesLeft == static_cast<int32_t>(tip.timesPerLevel))
            continue;
        tip.timesLeft = static_cast<int32_t>(tip.timesPerLevel);
        --tip.levelsLeft;
    }
}

void CTipManager::SerializeCounters(Qorv::aSerialize::aSerializeUnit& unit, TipRecord& tip)
{
    const Qorv::aSerialize::aSerializeUnitPtr child = unit.GetChildSystem(L"");
    if (!child)
        return;
    // The order and sizes of these fields are the saved format, shared by reading and writing;
    // changing them breaks existing saves.
    std::uint8_t leading = 0; // written as 0, ignored on reading
    child->SerializeBytes(&leading, 1);
    Qorv::aSerialize::SerializeFlag(*child, tip.enabled);
    child->SerializeBytes(&tip.timesLeft, sizeof tip.timesLeft);
    child->SerializeBytes(&tip.levelsLeft, sizeof tip.levelsLeft);
    child->Finish();
}

// A saved tip that "tips.ini" no longer has is read into a throwaway record, so the stream stays aligned.
void CTipManager::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    if (unit.IsWriting()) {
        unit.SerializeCount(mTips.size(), 1);
        for (auto& [name, tip] : mTips) {
            // Copied because the map's key is const while SerializeString needs a string it may
            // write to.
            std::wstring key = name;
            unit.SerializeString(key);
            SerializeCounters(unit, tip);
        }
        return;
    }
    if (!unit.IsReading())
        return;
    const std::size_t count = unit.SerializeCount(0, 1);
    for (std::size_t i = 0; i < count; ++i) {
        std::wstring name;
        unit.SerializeString(name);
        TipRecord throwaway;
        // Tips are matched by name, not by position, so a tip missing from the save keeps the
        // counters it has.
        TipRecord* tip = FindTip(name);
        SerializeCounters(unit, tip ? *tip : throwaway);
    }
}
