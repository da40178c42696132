/*
 * Drives the sliding strip of the game panel, which shows either the inventory or the room task
 * list. Init must come first: it finds the widgets and takes the layout position as the open one.
 * After that Update, or UpdateSlideOnly in blocked modes, runs Slide once a frame; Slide moves
 * mCurrentY between mShownY and mHiddenY by the slide state, and PlaceWindow carries that value
 * over to the window. SetTab switches the content and reopens a closed strip. The room task list
 * decides which tab opens and, while it has entries, keeps the strip from hiding itself.
 */
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"

#include "game/SpyGame/Dialogs/GamePanel/DialogTaskPanel.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelInvestigation.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelWidgets.h"
#include "game/SpyGame/Personages/Inventory.h"
#include "game/SpyGame/Personages/PersonageMan.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomScript.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <vector>

namespace {

using Qorv::GUI::Widget;
using Binder = Qorv::GUI::_memberBinder<CGamePanelDynamic>;

// The strip's top rows that stay on screen while the panel rests.
constexpr float kHiddenY = -8.0f;

template <class T>
void Value(Qorv::aSerialize::aSerializeUnit& unit, T& value)
{
    Qorv::aSerialize::SerializePlain(unit, value);
}

// Whether segment p1-p2 crosses segment q1-q2 (both parameters within 0..1; parallel never crosses).
bool SegmentsCross(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x, float q2y)
{
    // Solves p1 + t*r = q1 + u*s by cross products. For p (0,0)-(0,10) and q (-5,5)-(5,5) the
    // denominator is -100 and t and u both come to 0.5, so they cross midway.
    const float rx = p2x - p1x, ry = p2y - p1y;
    const float sx = q2x - q1x, sy = q2y - q1y;
    const float denominator = rx * sy - ry * sx;
    // Also the case of a point: a mouse that has not moved gives r = (0,0) and crosses nothing.
    if (denominator == 0.0f)
        return false;
    const float t = ((q1x - p1x) * sy - (q1y - p1y) * sx) / denominator;
    const float u = ((q1x - p1x) * ry - (q1y - p1y) * rx) / denominator;
    return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

// The y after a step of dt towards the target at speed (pixels per second). A step that brings it no
// nearer (a speed that is NaN, 0 or below, or too small to change the float) lands on the target at once:
// a slide ends whatever "MoveSpeed" and "MoveVelocity" are.
float StepTowards(float current, float target, float speed, float dt)
{
    // Written as a negated comparison so that a NaN dt also leaves the position as it is.
    if (!(dt > 0.0f) || current == target)
        return current;
    const float direction = target < current ? -1.0f : 1.0f;
    const float next = current + direction * dt * speed;
    const bool nearer = direction < 0.0f ? next < current : next > current;
    // The step may overshoot the target; Slide pulls the value back to the end position after each
    // call.
    return nearer ? next : target;
}

// The name of the task's current item is its key; RefreshRoomTasks hands it to EraseRoomTask.
std::wstring KeyOf(const CGroupItemsTask& task)
{
    return task.GetCurrentItem().name;
}

} // namespace

CGamePanelDynamic::CGamePanelDynamic()
    : mTaskSettings(std::make_unique<QE_Settings::TASK_PANEL::Settings>()),
      mTaskPanel(std::make_unique<CDialogTaskPanel>())
{
}

// Defined here because the header only forward-declares CDialogTaskPanel, and unique_ptr needs the
// complete type to delete it. The task panel is declared after mTaskSettings and so is destroyed
// before the settings it points to.
CGamePanelDynamic::~CGamePanelDynamic() = default;

void CGamePanelDynamic::Init(Widget* gamePanelWindow, CGamePanelStatic* staticPanel)
{
    mSlideState = SLIDE_BEFORE_INIT;
    mStaticPanel = staticPanel;
    if (m_state != STATE_NOT_SET_UP)
        return;
    QE_Settings::DYNAMIC_PANEL::GetSettings(mSettings);

    // The layout is to provide the panel's widgets: a missing one is left null, unnamed, and every use
    // checks it.
    m_widget = GamePanel::Find(gamePanelWindow, L"GamePanelDynamic");
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        BindEvent(m_widget, L"EndRender", std::make_unique<Binder>(this, &CGamePanelDynamic::OnShown));
    }
    mInventoryPanel = GamePanel::Find(m_widget, L"InventoryPanel");
    mInventoryArea = GamePanel::Find(m_widget, L"InventoryArea");
    mArrowLeft = GamePanel::Find(m_widget, L"ArrowLeft");
    mArrowRight = GamePanel::Find(m_widget, L"ArrowRight");
    mInventoryCells = GamePanel::Find(m_widget, L"InventoryCells");
    mInventoryActive = false;
    if (mInventoryPanel) {
        mInventoryPanel->SetNotifyRender(true);
        BindEvent(mInventoryPanel, L"EndRender",
                  std::make_unique<Binder>(this, &CGamePanelDynamic::OnDrawInventory));
    }
    BindCommand(mArrowLeft, L"Click", CMD_ARROW_LEFT);
    BindCommand(mArrowRight, L"Click", CMD_ARROW_RIGHT);
    mTabInv = GamePanel::Find(m_widget, L"TabInv");
    BindCommand(mTabInv, L"Click", CMD_TAB_INVENTORY);

    // The settings are filled before the panel's Init, which receives a pointer to them; they have
    // to live as long as the panel does.
    QE_Settings::TASK_PANEL::GetSettings(*mTaskSettings);
    mTaskPanel->Init(GamePanel::Find(m_widget, L"ItemsTask"), mTaskSettings.get());
    mTaskPanel->Connect(this, [](CGamePanelDynamic*, CDialogTaskPanel*, int, void*) {});

    mInventory = nullptr;
    mTab = TAB_NONE;
    // The layout's own position becomes the open position, so it has to be read before anything
    // moves the window. Only y differs between the two ends: the strip slides vertically.
    mShownX = m_widget ? m_widget->GetX() : 0.0f;
    mShownY = m_widget ? m_widget->GetY() : 0.0f;
    mHiddenX = mShownX;
    mHiddenY = kHiddenY;
    mCurrentX = mHiddenX;
    mCurrentY = mHiddenY;
    mLastMouseX = -1;
    mLastMouseY = -1;
    mSlideState = SLIDE_SHOWN;
    OneTimeInit();
}

void CGamePanelDynamic::SetAlpha(float alpha)
{
    if (m_widget)
        m_widget->SetAlpha(alpha);
    mTaskPanel->SetAlpha(alpha);
}

void CGamePanelDynamic::ShowArrows(bool left, bool right)
{
    GamePanel::SetVisible(mArrowLeft, left);
    GamePanel::SetVisible(mArrowRight, right);
}

void CGamePanelDynamic::SetInventoryActive(bool active)
{
    mInventoryActive = active;
}

// True in every state but SLIDE_SHOWN, so a resting hidden panel, a held one and one before Init
// count as sliding too.
bool CGamePanelDynamic::IsSliding() const
{
    return mSlideState != SLIDE_SHOWN;
}

bool CGamePanelDynamic::IsMouseOnArrows() const
{
    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    const Widget* hovered = gui ? gui->GetMouseOverWidget() : nullptr;
    // The null check on hovered comes first because a missing arrow is null as well, and two nulls
    // would otherwise compare as a hit.
    return hovered && (hovered == mArrowLeft || hovered == mArrowRight);
}

void CGamePanelDynamic::SetTab(int32_t tab)
{
    // Done before the comparison below, so asking for the tab that is already current still
    // reopens a closed strip.
    if (mSlideState == SLIDE_HIDDEN || mSlideState == SLIDE_CLOSING)
        mSlideState = SLIDE_OPENING;
    if (tab == mTab)
        return;
    mHideTimer = 0.0f;
    if (tab == TAB_INVENTORY) {
        GamePanel::SetVisible(mInventoryPanel, true);
        GamePanel::SetEnabled(mTabInv, false);
        GamePanel::SetVisible(mTabInv, true);
        mTaskPanel->Hide();
    } else if (tab == TAB_TASKS) {
        GamePanel::SetVisible(mInventoryPanel, false);
        GamePanel::SetVisible(mTabInv, false);
        mTaskPanel->Show();
        mHold = false;
    }
    // A value that is neither tab is stored as it is and leaves the widgets alone.
    mTab = tab;
}

void CGamePanelDynamic::ShowInventoryTab()
{
    SetTab(TAB_INVENTORY);
}

void CGamePanelDynamic::ShowTasksTab()
{
    SetTab(TAB_TASKS);
}

void CGamePanelDynamic::SetAutoHide(bool autoHide)
{
    mAutoHide = autoHide;
}

void CGamePanelDynamic::ResetHideTimer()
{
    mHideTimer = 0.0f;
}

void CGamePanelDynamic::SetHold(bool hold)
{
    if (!hold) {
        mHold = false;
        return;
    }
    // A hold is refused on the task tab, and SetTab drops an existing one when it switches there,
    // so the two do not go together.
    if (mTab != TAB_TASKS) {
        mHold = true;
        mPulseTimer = 0.0f;
    }
}

// The list is kept as a raw pointer and not owned: it has to stay alive until it is replaced here
// or dropped by ClearRoomTaskList. A list with entries brings up the task tab, an empty one the
// inventory tab.
void CGamePanelDynamic::SetRoomTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup)
{
    // The same list again means its content may have changed: its rows are rebuilt, while the tab,
    // the slide and the text group stay as they were.
    if (taskList && taskList == mRoomTaskList) {
        OnChangeRoomTaskList(false);
        return;
    }
    if (mRoomTaskList)
        mTaskPanel->RemoveTaskList(mRoomTaskList);
    mRoomTaskList = taskList;
    if (!taskList)
        return;
    mTaskPanel->AddTaskList(taskList, textGroup);
    if (!taskList->empty()) {
        if (mTab != TAB_TASKS)
            SetTab(TAB_TASKS);
        return;
    }
    if (mTab == TAB_INVENTORY)
        return;
    const int32_t oldTab = mTab;
    SetTab(TAB_INVENTORY);
    // SetTab has just set a closed strip to opening. When the task tab gives way to an empty list
    // the strip is put away at once instead; coming from TAB_NONE it stays as SetTab left it.
    if (oldTab == TAB_TASKS)
        SnapHidden();
}

void CGamePanelDynamic::OnChangeRoomTaskList(bool reuseRows)
{
    if (!mRoomTaskList) {
        Qorv::Log::LogError(L"CGamePanelDynamic::OnChangeRoomTaskList(). Error, there is no current task list!");
        return;
    }
    mTaskPanel->OnChangeTaskList(mRoomTaskList, reuseRows);
}

// Drops the pointer and the panel's rows together, so neither refers to the old list. The tab
// stays, but Slide now treats the list as empty and may let the strip hide.
void CGamePanelDynamic::ClearRoomTaskList()
{
    mRoomTaskList = nullptr;
    mTaskPanel->ClearTaskLists();
}

// Every frame each shown task that is done runs the script's "OnCrossOutTask" again; a script that must act
// once guards itself.
void CGamePanelDynamic::RefreshRoomTasks()
{
    if (m_state == STATE_NOT_SET_UP || !HasRoomTasks())
        return;
    std::vector<std::wstring> crossed;
    // The count is taken before any script runs, while the loop reads the size anew on each pass:
    // entries added by a script do not prolong the pass beyond the first count of shown tasks, and
    // a list that shrinks is not indexed past its end.
    const std::size_t count = mRoomTaskList->size();
    std::size_t shown = 0;
    for (std::size_t i = 0; i < mRoomTaskList->size() && shown < count; ++i) {
        const CGroupItemsTask& task = (*mRoomTaskList)[i];
        if (!task.GetWorkingReplaceFlag())
            continue;
        ++shown;
        if (task.GetOpenCount() != 0)
            continue;
        // The key is copied before the script call, and the task reference is not used after it.
        crossed.push_back(KeyOf(task));
        // The script's standard "Room OnCrossOutTask" block.
        if (CRoomBase* room = GamePanel::CurrentRoom())
            room->GetScript().OnCrossOutTask();
    }
    PanelInvestigation* investigation = GamePanel::Investigation();
    CRoomBase* room = GamePanel::CurrentRoom();
    cPersonageMan* personages = cPersonageMan::GetInstance();
    if (crossed.empty() || !investigation || !room || !personages || !investigation->IsFindAllMode())
        return;
    // Erasing waits until the walk over the list is finished, so the loop above does not lose
    // entries under its index. Each crossed name leads to one AddOneISpyTask call.
    for (const std::wstring& name : crossed) {
        personages->SetRoom(room->GetRoomName());
        personages->EraseRoomTask(name);
        personages->AddOneISpyTask();
    }
}

bool CGamePanelDynamic::HasRoomTasks() const
{
    return mRoomTaskList && !mRoomTaskList->empty();
}

// Needs the inventory tab button to be visible. SetTab hides that button on the task tab, so there
// the mouse does not count as being over the strip.
bool CGamePanelDynamic::HitTest(int x, int y) const
{
    if (!m_widget || !m_widget->IsVisible(false) || !mTabInv || !mTabInv->IsVisible(false))
        return false;
    // By the region masks only: the layout gives both widgets one (without, nothing is hit).
    if (GamePanel::MaskTest(mTabInv, x, y))
        return true;
    return GamePanel::MaskTest(m_widget, x, y);
}

void CGamePanelDynamic::OnIdleMouse()
{
    if (mSlideState != SLIDE_SHOWN)
        return;
    const Qorv::aInputServer* input = GamePanel::Input();
    if (input) {
        const auto mouse = input->GetMousePoint();
        if (HitTest(mouse.x, mouse.y))
            return;
    }
    // Puts the timer exactly at its limit. Slide closes only beyond the limit, so the next frame
    // with a positive dt starts the closing, provided auto-hide is on and the mouse is still off
    // the strip.
    if (mRoomTaskList && mRoomTaskList->empty())
        mHideTimer = mSettings.WaitCloseTime;
}

// Ends with the inventory tab selected, the strip at its hidden position, auto-hide on and no
// hold. The room task list is not touched.
void CGamePanelDynamic::Reset()
{
    if (mSlideState == SLIDE_HIDDEN || mSlideState == SLIDE_CLOSING)
        mSlideState = SLIDE_OPENING;
    if (mTab != TAB_INVENTORY) {
        mHideTimer = 0.0f;
        GamePanel::SetVisible(mInventoryPanel, true);
        GamePanel::SetEnabled(mTabInv, false);
        GamePanel::SetVisible(mTabInv, true);
        mTaskPanel->Hide();
        mTab = TAB_INVENTORY;
    }
    SnapHidden();
    mAutoHide = true;
    mHold = false;
    mPulseTimer = 0.0f;
}

// Skips the animation: state, position and window change together, so the next Slide finds a strip
// at rest.
void CGamePanelDynamic::SnapHidden()
{
    mSlideState = SLIDE_HIDDEN;
    mCurrentX = mHiddenX;
    mCurrentY = mHiddenY;
    PlaceWindow();
    mHideTimer = 0.0f;
}

void CGamePanelDynamic::PlaceWindow()
{
    if (!m_widget)
        return;
    const auto y = Qorv::Math::SaturatingCast<int16_t>(mCurrentY);
    // The window stands on whole pixels while mCurrentY keeps the fraction. A slow slide therefore
    // still gains ground in frames where the window does not move, and the layout work below is
    // saved.
    if (m_widget->GetY() == y)
        return;
    // The window moves first, since the inventory layout and the task list have to follow its new
    // position.
    m_widget->SetPosition(m_widget->GetX(), y);
    if (mInventory)
        mInventory->UpdateLayout();
    mTaskPanel->OnWindowMoved();
}

void CGamePanelDynamic::Update(float dt)
{
    if (!m_widget || !m_widget->IsVisible(false))
        return;
    mTaskPanel->Update(dt);
    Slide(dt, false);
    if (m_state == CMD_TAB_INVENTORY)
        ShowInventoryTab();
    else if (m_state == CMD_TAB_TASKS)
        ShowTasksTab();
    mPulseTimer += dt;
    if (mPulseTimer >= 1.0f)
        mPulseTimer = 0.0f;
}

// Passes forced, which takes the mouse out of play: the strip may time out and close under the
// pointer, and pointer movement does not open it.
void CGamePanelDynamic::UpdateSlideOnly(float dt)
{
    if (m_widget && m_widget->IsVisible(false))
        Slide(dt, true);
}

// MoveSpeed acts as a duration in seconds. With hidden y -8, shown y -108 and MoveSpeed 2, the
// distance is 100 and the base speed 50 pixels per second. MoveVelocity is added in proportion to
// how far the strip is out, so with a positive value opening speeds up and closing slows down; at
// the halfway point, y -58, half of it is added.
void CGamePanelDynamic::Slide(float dt, bool forced)
{
    const float distance = mHiddenY - mShownY;
    // A layout that leaves nothing to slide, or a MoveSpeed that is not positive (NaN included), would never
    // end a slide: such a panel moves at once.
    const bool instant = !(distance > 0.0f) || !(mSettings.MoveSpeed > 0.0f);
    const float base = instant ? 0.0f : distance / mSettings.MoveSpeed;
    const Qorv::aInputServer* input = GamePanel::Input();
    // Without an input server the last position stands in, so the mouse counts as not having
    // moved.
    int mouseX = mLastMouseX;
    int mouseY = mLastMouseY;
    if (input) {
        const auto mouse = input->GetMousePoint();
        mouseX = mouse.x;
        mouseY = mouse.y;
    }

    switch (mSlideState) {
    case SLIDE_SHOWN: {
        const bool listEmpty = !mRoomTaskList || mRoomTaskList->empty();
        // A list with entries, auto-hide being off, or the mouse on the strip (unless forced)
        // stops the timer but does not clear it.
        if (listEmpty && mAutoHide && (forced || !HitTest(mouseX, mouseY))) {
            mHideTimer += dt;
            if (mHideTimer > mSettings.WaitCloseTime) {
                mHideTimer = 0.0f;
                mSlideState = SLIDE_CLOSING;
                // Since the old position is kept, a movement made in this frame still counts as
                // movement in the next one and can reopen the strip.
                return; // the mouse position of this frame is not remembered
            }
        }
        break;
    }
    case SLIDE_OPENING: {
        const float ratio = instant ? 1.0f : (mHiddenY - mCurrentY) / distance;
        mCurrentY = StepTowards(mCurrentY, mShownY, ratio * mSettings.MoveVelocity + base, dt);
        if (instant || mCurrentY <= mShownY) {
            mCurrentY = mShownY;
            mSlideState = SLIDE_SHOWN;
            mHideTimer = 0.0f;
        }
        PlaceWindow();
        break;
    }
    case SLIDE_CLOSING: {
        const float ratio = instant ? 0.0f : (mHiddenY - mCurrentY) / distance;
        mCurrentY = StepTowards(mCurrentY, mHiddenY, ratio * mSettings.MoveVelocity + base, dt);
        if (instant || mCurrentY >= mHiddenY) {
            mCurrentY = mHiddenY;
            mSlideState = SLIDE_HIDDEN;
        }
        PlaceWindow();
        break;
    }
    // A held strip is put at the open position in each frame and has no timer, so it does not
    // close by itself.
    case SLIDE_HELD:
        mCurrentY = mShownY;
        PlaceWindow();
        break;
    default:
        break;
    }

    // Asks for actual movement, so a strip that closes under a resting mouse stays closed. The
    // check follows the switch, which lets a closing strip turn round within the same frame.
    if (!forced && (mSlideState == SLIDE_HIDDEN || mSlideState == SLIDE_CLOSING) &&
        (mouseX != mLastMouseX || mouseY != mLastMouseY) && MouseApproaches(mouseX, mouseY))
        mSlideState = SLIDE_OPENING;
    // Stored only now because MouseApproaches uses the old position as the start of the mouse's
    // path.
    mLastMouseX = mouseX;
    mLastMouseY = mouseY;
}

// The edge tests catch a quick move that jumps past the strip between two frames. With the top at
// 592 and the bottom at 600, a move from y 580 to y 600 ends outside the rectangle, yet it meets
// the top edge at t = 0.6.
bool CGamePanelDynamic::MouseApproaches(int x, int y) const
{
    if (!m_widget)
        return false;
    const float left = static_cast<float>(m_widget->GetScreenX());
    const float top = static_cast<float>(m_widget->GetScreenY());
    const float right = left + m_widget->GetWidth();
    // Cut at the screen height because the strip's window can reach below the screen.
    const float bottom = std::min(top + m_widget->GetHeight(), static_cast<float>(GamePanel::ScreenHeight()));
    if (x >= left && x < right && y >= top && y < bottom)
        return true;
    // Also from the (-1, -1) of a fresh panel.
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    const auto lx = static_cast<float>(mLastMouseX), ly = static_cast<float>(mLastMouseY);
    return SegmentsCross(lx, ly, fx, fy, left, top, right, top) ||
           SegmentsCross(lx, ly, fx, fy, left, bottom, right, bottom);
}

// The order of the values is the save format, shared by reading and writing. Settings and end
// positions are not saved, so Init has to run before a load.
void CGamePanelDynamic::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    int32_t windowY = m_widget ? m_widget->GetY() : 0;
    Value(unit, mTab);
    Value(unit, mSlideState);
    Value(unit, mCurrentX);
    Value(unit, mCurrentY);
    Value(unit, mAutoHide);
    Value(unit, mPulseTimer);
    Value(unit, mHold);
    Value(unit, windowY);
    if (!unit.IsReading())
        return;
    // A saved state outside SLIDE_SHOWN to SLIDE_HELD, SLIDE_BEFORE_INIT among them, becomes
    // hidden; Slide would do nothing with an unknown state.
    if (mSlideState < SLIDE_SHOWN || mSlideState > SLIDE_HELD)
        mSlideState = SLIDE_HIDDEN;
    if (m_widget)
        m_widget->SetPosition(m_widget->GetX(), static_cast<int16_t>(windowY));
    // The tab is applied afresh, which also opens a hidden or closing panel.
    const int32_t tab = mTab;
    // Cleared first, or SetTab would see the same tab and leave the widgets unswitched.
    mTab = TAB_NONE;
    SetTab(tab);
}

void CGamePanelDynamic::SetInventory(CInventory* inventory)
{
    mInventory = inventory;
}

CInventory* CGamePanelDynamic::GetInventory() const
{
    return mInventory;
}

Qorv::aShortRect CGamePanelDynamic::GetInventoryStripRect() const
{
    return mInventoryArea ? GetWidgetRect(mInventoryArea) : Qorv::aShortRect{};
}

// Runs at the window's EndRender and overwrites m_state, so a command left there by a click has to
// be picked up before the next one.
bool CGamePanelDynamic::OnShown(const Qorv::GUI::EventArgs&)
{
    m_state = STATE_SHOWN;
    return true;
}

// Bound to the inventory panel's EndRender, so the items are drawn after the panel itself and with
// the alpha of the whole strip.
bool CGamePanelDynamic::OnDrawInventory(const Qorv::GUI::EventArgs&)
{
    if (mInventory && m_widget)
        mInventory->Draw(m_widget->GetAlpha(false), true);
    return true;
}
