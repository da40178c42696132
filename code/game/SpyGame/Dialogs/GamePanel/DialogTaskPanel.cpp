/*
 * Shows lists of tasks as rows of a list box over a widget and strikes out the completed ones with
 * a growing stroke. A row keeps no pointer to its task: the two are matched by key, the name of
 * the task's current item, and by the text group of the list it came from. Rows come and go
 * through the task list calls and through the static task events, which reach OnTaskEvent for any
 * task and are filtered there by key. Update advances the strokes and follows the mouse, and
 * drawing happens at the widget's EndRender. Init has to run before lists are added, because rows
 * need its settings.
 */
#include "game/SpyGame/Dialogs/GamePanel/DialogTaskPanel.h"

#include "game/SpyGame/Dialogs/GamePanel/PanelWidgets.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_random.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

using Qorv::GUI::Widget;
using Qorv::Utils::aMCBox_Point;

namespace {

// The stroke covers 70 % of the row's height; a stroke without picture is a bar of 20 %.
constexpr float kStrokeHeight = 0.7f;
constexpr float kBarHeight = 0.2f;

uint32_t AlphaOf(uint32_t argb)
{
    return argb >> 24;
}

} // namespace

// ---- aMCBox_Task ------------------------------------------------------------------------------------

aMCBox_Task::aMCBox_Task(CGroupItemsTask* task, const std::wstring& textGroup, const Qorv::aTextStyle* style,
                         const QE_Settings::TASK_PANEL::Settings* settings)
    : mSettings(settings), mTextGroup(textGroup)
{
    // The settings are read without a check throughout the class, so a row must not exist without
    // them.
    QORV_VERIFY(mSettings);
    SetStyle(style);
    ApplyStyle();
    if (task)
        OnChangeTask(task);
}

// The key follows the task's current item, so it changes when the task moves on to another one.
// Tasks with equal current item names cannot be told apart by it.
std::wstring aMCBox_Task::KeyOf(const CGroupItemsTask& task)
{
    return task.GetCurrentItem().name;
}

// For a group the text id is its name and the number of open items: "Letters" with 3 open gives
// "Letters_3". The number is at least 1, so a finished group keeps the text of its last item,
// "Letters_1". Other tasks use their key as the id.
std::wstring aMCBox_Task::TextOf(const CGroupItemsTask& task, const std::wstring& textGroup)
{
    std::wstring id = KeyOf(task);
    // A named record with items is a group: its text tells how many are left.
    if (!task.GetName().empty() && !task.GetItems().empty())
        id = task.GetName() + L"_" + std::to_wstring(std::max(task.GetOpenCount(), 1));
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    if (resources && resources->GetResource(id, textGroup, Qorv::ResKind::String, false))
        return resources->GetStringText(id, textGroup, false);
    // An id without text shows up as itself behind an "@" instead of as an empty row.
    return L"@" + id;
}

// Fits the natural width into the limits, where 0 or less means no limit. With limits of 80 and
// 200, a width of 300 gives 200 and one of 50 gives 80. The maximum is tested first.
uint32_t aMCBox_Task::GetItemRealWidth() const
{
    uint32_t width = aMCBox_Item::GetItemRealWidth();
    // Negative settings are raised to 0 before the cast, which would otherwise turn them into huge
    // widths.
    const auto maxWidth = static_cast<uint32_t>(std::max(mSettings->TaskMaxWidth, 0));
    const auto minWidth = static_cast<uint32_t>(std::max(mSettings->TaskMinWidth, 0));
    if (maxWidth > 0 && maxWidth < width)
        return maxWidth;
    if (minWidth > 0 && minWidth > width)
        return minWidth;
    return width;
}

// Also serves to give an existing row another task. The text is renewed on each call, but with an
// unchanged key everything after it is skipped, so a group that counts down from 3 to 2 keeps its
// stroke, speed and picture.
void aMCBox_Task::OnChangeTask(CGroupItemsTask* task)
{
    if (!task)
        return;
    SetText(TextOf(*task, mTextGroup));
    const std::wstring key = KeyOf(*task);
    if (mSecondText == key)
        return;
    mSecondText = key;
    mStruck = task->GetOpenCount() == 0;
    mSpeed = mSettings->TaskDelSpeed;
    // A task with nothing open when the row takes it over appears fully struck at once; only
    // MarkStruck leads to a stroke that grows.
    mProgress = mStruck ? 1.0f : 0.0f;
    // The check for an empty list also keeps the modulo from dividing by zero.
    if (!mSettings->TaskDelImages.empty())
        mStrokeImage = mSettings->TaskDelImages[static_cast<std::size_t>(Qorv::Rand()) % mSettings->TaskDelImages.size()];
    // With a width limit set, the row gets its size from the settings and the style is applied
    // again, so that the fit is tested against the new size. Text that does not fit is only
    // logged; the row stays.
    if (mSettings->TaskMaxWidth != 0 || mSettings->TaskMinWidth != 0) {
        SetItemSize(static_cast<uint16_t>(GetItemRealWidth()), 0);
        ApplyStyle();
        if (!mTextSprite.IsTextFit())
            Qorv::Log::LogError(L"aMCBox_Task::OnChangeTask(). warning, task " + key + L" not fit in defined area!");
    }
}

// Leaves the progress alone, so a row at 0 grows its stroke over the next calls of Update.
void aMCBox_Task::MarkStruck()
{
    mStruck = true;
}

void aMCBox_Task::Update(float dt)
{
    // Written as a negated comparison so that a NaN dt is turned away as well as 0 and negative
    // ones.
    if (!mStruck || mProgress >= 1.0f || !(dt > 0.0f))
        return;
    // A step that does not advance the stroke (a "TaskDelSpeed" that is NaN, 0 or below, or slowed so far
    // by the accelerator that it no longer moves) completes it: the stroke has an end whatever the settings.
    const float next = mProgress + dt * mSpeed;
    // The result never passes 1: from 0.9 with a speed of 0.5 and a dt of 0.5 the sum is 1.15 and
    // 1 is stored. A NaN sum fails the comparison and ends at 1 too.
    mProgress = next > mProgress ? std::min(next, 1.0f) : 1.0f;
    // The speed grows after the step and in proportion to itself: speed 2, accelerator 0.5 and dt
    // 0.1 give 2.1 for the next step. A negative accelerator slows the stroke.
    mSpeed += dt * mSettings->TaskDelAccelerator * mSpeed;
}

// Tells how far the words start from the cell's left edge, where room is the cell width the words
// leave free. With 40 free, alignment 1 gives 20, alignment 2 gives 40 and others 0.
int32_t aMCBox_Task::WordsOffset(float room) const
{
    const int32_t align = mStyle ? mStyle->GetHAlign() : 0;
    if (!(room > 0.0f) || (align != 1 && align != 2))
        return 0;
    return static_cast<int32_t>(align == 1 ? room / 2.0f : room);
}

void aMCBox_Task::Draw(const aMCBox_Point& origin)
{
    aMCBox_Item::Draw(origin);
    if (!mStruck)
        return;
    const uint32_t textColour = mStyle ? mStyle->GetColour() : 0xFFFFFFFFu;
    // The line colour is scaled by the text's alpha, so the stroke fades together with the words.
    const uint32_t colour =
        Qorv::ScaleColorAlpha(mSettings->TaskDelLineColor, static_cast<float>(AlphaOf(textColour)) / 255.0f);
    // The list box gives every row the cell of its widest one; the stroke covers the row's own words (their
    // width within "TaskMinWidth" .. "TaskMaxWidth"), placed as the words are aligned in the cell.
    const float cellWidth = static_cast<float>(GetItemWidth());
    // Limited to the cell, so the room passed to WordsOffset cannot be negative.
    const float boxWidth = std::min(static_cast<float>(GetItemRealWidth()), cellWidth);
    const float boxHeight = static_cast<float>(GetItemHeight());
    const int32_t x = origin.x + mCoord.x + WordsOffset(cellWidth - boxWidth);
    const int32_t y = origin.y + mCoord.y;
    // A picture without width or height falls through to the bar, since both are divisors below.
    if (mStrokeImage && mStrokeImage->GetWidth() > 0 && mStrokeImage->GetHeight() > 0) {
        const float w = mStrokeImage->GetWidth();
        const float h = mStrokeImage->GetHeight();
        // The picture is cut off at the progress, while the scale is taken from its full width, so
        // the stroke is uncovered from the left rather than stretched. At 0.25 a picture 200 wide
        // shows its first 50 columns, which cover 25 pixels of a row 100 wide.
        const Qorv::aShortRect source{0, 0, Qorv::Math::SaturatingCast<uint16_t>(mProgress * w),
                                      mStrokeImage->GetHeight()};
        const Qorv::aVector2 scale(boxWidth / w, boxHeight * kStrokeHeight / h);
        const int32_t top = y + static_cast<int32_t>(boxHeight - h * scale.y) / 2;
        mStrokeImage->Draw(static_cast<float>(x), static_cast<float>(top), &source, colour, &scale);
        return;
    }
    const auto width = Qorv::Math::SaturatingCast<int16_t>(mProgress * boxWidth);
    // A row 20 high gets a bar of 4 pixels, 8 below its top. Below a height of 5 the result is 0
    // and no bar is drawn.
    const auto height = static_cast<int16_t>(boxHeight * kBarHeight);
    const int32_t top = y + (static_cast<int32_t>(boxHeight) - height) / 2;
    if (width > 0 && height > 0)
        Qorv::DrawRectInt(static_cast<int16_t>(x), static_cast<int16_t>(top), width, height, colour);
}

// ---- CDialogTaskPanel ---------------------------------------------------------------------------------

CDialogTaskPanel::CDialogTaskPanel() = default;

// The connection is to all tasks, not to one this panel owns, so it has to be cut here or later
// events would call a destroyed panel.
CDialogTaskPanel::~CDialogTaskPanel()
{
    if (mTaskEvents)
        RemoveConnection(mTaskEvents);
    mListBox.Clear();
}

// A call with a null argument changes nothing, so Init can be tried again. The settings are kept
// by pointer, here and in each row, and must outlive both.
void CDialogTaskPanel::Init(Widget* widget, const QE_Settings::TASK_PANEL::Settings* settings)
{
    if (m_state != STATE_NOT_SET_UP || !widget || !settings)
        return;
    m_widget = widget;
    mSettings = settings;
    // The selector is optional: without a name, or if the resource is not an image, the pointer
    // stays null and OnRender leaves it out.
    if (!settings->TaskSelectorImage.empty())
        if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr())
            mSelectorImage = dynamic_cast<const Qorv::aImage*>(resources->GetResource(
                settings->TaskSelectorImage, settings->ImagesResGroup, Qorv::ResKind::Image, false));
    widget->SetNotifyRender(true);
    BindEvent(widget, L"EndRender",
              std::make_unique<Qorv::GUI::_memberBinder<CDialogTaskPanel>>(this, &CDialogTaskPanel::OnEndRender));
    mListBox.SetKeyboardNavigation(false);
    // Negative sizes become 0 before the conversion to unsigned.
    mListBox.SetAppearance(0, 0, 0, static_cast<uint32_t>(std::max(settings->BorderSize, 0)),
                           static_cast<uint32_t>(std::max(settings->TaskLineSpacing, 0)),
                           static_cast<uint32_t>(std::max(settings->TaskRowSpacing, 0)));
    StyleFromWidget(widget);
    // A static connection reports the events of every task, including those of lists this panel
    // was never given; the handlers drop these when they find no list or row.
    mTaskEvents = CGroupItemsTask::ConnectStatic(
        this, [](CDialogTaskPanel* panel, CGroupItemsTask* task, int event, void* argument) {
            panel->OnTaskEvent(task, event, argument);
        });
    OneTimeInit();
}

void CDialogTaskPanel::StyleFromWidget(Widget* widget)
{
    if (!widget)
        return;
    Qorv::aTextStyle& style = mListBox.GetItemStyle();
    style.font = widget->GetFont(false);
    style.scale = widget->GetFontSize(false);
    style.colour = GamePanel::TextColour(widget);
    style.lineSpacing = GamePanel::LineSpacing(widget);
    style.hAlign = Qorv::TextHorzAlignFromString(widget->Get(L"HorzFormatting", false));
    style.vAlign = Qorv::TextVertAlignFromString(widget->Get(L"VertFormatting", false));
    style.overrides |= Qorv::TEXT_FONT | Qorv::TEXT_SCALE | Qorv::TEXT_COLOUR | Qorv::TEXT_LINE_SPACING |
                       Qorv::TEXT_HALIGN | Qorv::TEXT_VALIGN;
    mListBox.SetArea(widget->GetScreenRect());
}

// Replaces only the top byte of the colour: 0.5 becomes 127, as the fraction is cut off. Values
// outside 0 to 1 are clamped first.
void CDialogTaskPanel::SetAlpha(float alpha)
{
    Qorv::aTextStyle& style = mListBox.GetItemStyle();
    const auto a = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    style.colour = (style.colour & 0x00FFFFFFu) | (a << 24);
}

// The cast is valid because AddTaskRow is the one place that adds items. The list box owns the
// row, so the pointer must not be kept beyond a removal.
aMCBox_Task* CDialogTaskPanel::GetRow(int32_t index) const
{
    return static_cast<aMCBox_Task*>(mListBox.GetItem(index).get());
}

// Looks through the rows of all lists and returns the first with this key, or -1; the text group
// is not compared.
int32_t CDialogTaskPanel::FindRow(const std::wstring& key) const
{
    for (int32_t i = 0; i < GetRowCount(); ++i) {
        const aMCBox_Task* row = GetRow(i);
        if (row && row->GetKey() == key)
            return i;
    }
    return -1;
}

// The result points into mTaskLists and is valid only until an entry is added or removed.
CDialogTaskPanel::TaskListEntry* CDialogTaskPanel::FindEntry(const GroupItemsTaskList* list)
{
    for (TaskListEntry& entry : mTaskLists)
        if (entry.list == list)
            return &entry;
    return nullptr;
}

// The row's text group selects the list and its key the task within it. Returns null if the list
// no longer holds a task with that key.
CGroupItemsTask* CDialogTaskPanel::TaskOfRow(int32_t index)
{
    const aMCBox_Task* row = GetRow(index);
    if (!row)
        return nullptr;
    for (TaskListEntry& entry : mTaskLists) {
        if (entry.textGroup != row->GetTextGroup() || !entry.list)
            continue;
        for (CGroupItemsTask& task : *entry.list)
            if (aMCBox_Task::KeyOf(task) == row->GetKey())
                return &task;
    }
    return nullptr;
}

int32_t CDialogTaskPanel::RowAt(int x, int y) const
{
    // Only placed rows have a position to test. The smaller count is used so that the loop stays
    // inside the items if the placed count is out of step with them.
    const auto placed = static_cast<int32_t>(std::min(mListBox.GetPlacedCount(), mListBox.GetItemCount()));
    for (int32_t i = 0; i < placed; ++i)
        if (mListBox.IsPointInItem(i, x, y))
            return i;
    return -1;
}

// The index is cleared before the event goes out, so code that answers it already finds no hovered
// row.
void CDialogTaskPanel::EndHover()
{
    mHoveredRow = -1;
    SendEvent(EVENT_HOVER_ENDED, nullptr);
}

void CDialogTaskPanel::Update(float dt)
{
    const Qorv::aInputServer* input = GamePanel::Input();
    if (IsVisible() && m_state != STATE_NOT_SET_UP) {
        if (m_state == STATE_HIDDEN)
            m_state = STATE_SHOWN;
        mListBox.Update(dt);
        if (mRowsNotFitting != 0) {
            Qorv::Log::LogError(L"CDialogTaskPanel::Update(). Warning, " + std::to_wstring(mRowsNotFitting) +
                                L" task(s) do not fit into the panel!");
            // Cleared after logging, so the message appears once per Layout and not in each frame.
            mRowsNotFitting = 0;
        }
        if (input) {
            const auto mouse = input->GetMousePoint();
            const int32_t row = RowAt(mouse.x, mouse.y);
            // Struck rows cannot be hovered. Leaving the rows gives -1, which does not end the
            // hover: the last row stays hovered until another is entered, the button is released
            // over it, its task is completed or Layout runs.
            if (row != -1 && row != mHoveredRow && GetRow(row) && !GetRow(row)->IsStruck()) {
                mHoveredRow = row;
                SendEvent(EVENT_ROW_HOVERED, TaskOfRow(row));
            }
        }
    }
    // Stands outside the visibility check, so a release can end the hover of a hidden panel too.
    if (mHoveredRow != -1 && input && input->GetButtonState(1) == Qorv::aInputServer::STATE_RELEASED) {
        const auto mouse = input->GetMousePoint();
        if (mListBox.IsPointInItem(mHoveredRow, mouse.x, mouse.y))
            EndHover();
    }
}

void CDialogTaskPanel::ClearTaskLists()
{
    mListBox.Clear();
    mTaskLists.clear();
    Layout();
}

// The list is kept by pointer and must live until it is removed or the lists are cleared. A text
// group may belong to one list only, because it is all that tells which list a row came from.
// Tasks whose GetWorkingReplaceFlag is false get no row yet; OnTaskShownChanged can add it later.
void CDialogTaskPanel::AddTaskList(GroupItemsTaskList* taskList, const std::wstring& textGroup)
{
    if (!taskList)
        return;
    for (const TaskListEntry& entry : mTaskLists) {
        if (entry.list == taskList) {
            Qorv::Log::LogError(L"CDialogTaskPanel::AddTaskList(). Error, this list of tasks has already been added!");
            return;
        }
        if (entry.textGroup == textGroup) {
            Qorv::Log::LogError(
                L"CDialogTaskPanel::AddTaskList(). Error, This local group is already used in another list!");
            return;
        }
    }
    mTaskLists.push_back({taskList, textGroup});
    for (CGroupItemsTask& task : *taskList)
        if (task.GetWorkingReplaceFlag())
            AddTaskRow(&task, textGroup);
    Layout();
}

void CDialogTaskPanel::RemoveTaskList(GroupItemsTaskList* taskList)
{
    const auto it = std::find_if(mTaskLists.begin(), mTaskLists.end(),
                                 [taskList](const TaskListEntry& entry) { return entry.list == taskList; });
    if (it == mTaskLists.end()) {
        Qorv::Log::LogError(L"CDialogTaskPanel::RemoveTaskList(). Error, transmitted list not found in the task panel!");
        return;
    }
    // Runs backwards because removing a row moves the later ones down by one. The entry is erased
    // afterwards, as its text group is needed here.
    for (int32_t i = GetRowCount() - 1; i >= 0; --i)
        if (GetRow(i) && GetRow(i)->GetTextGroup() == it->textGroup)
            mListBox.RemoveItem(i);
    mTaskLists.erase(it);
    Layout();
}

// Brings the rows of one list in line with its tasks. With rows A, B, C and tasks A, D, E, row A
// stays. If reuseRows is set, B becomes D and C becomes E in place; otherwise B and C are removed
// and D and E added as new rows. Rows of other text groups are not touched.
void CDialogTaskPanel::OnChangeTaskList(GroupItemsTaskList* taskList, bool reuseRows)
{
    TaskListEntry* entry = FindEntry(taskList);
    if (!entry || !taskList) {
        Qorv::Log::LogError(L"CDialogTaskPanel::OnChangeTaskList(). Error, transmitted list not found in the task panel!");
        return;
    }
    std::vector<CGroupItemsTask*> tasks;
    for (CGroupItemsTask& task : *taskList)
        tasks.push_back(&task);
    std::vector<int32_t> rowsWithoutTask;
    for (int32_t i = 0; i < GetRowCount(); ++i) {
        const aMCBox_Task* row = GetRow(i);
        if (!row || row->GetTextGroup() != entry->textGroup)
            continue;
        const auto found = std::find_if(tasks.begin(), tasks.end(),
                                        [row](const CGroupItemsTask* task) { return aMCBox_Task::KeyOf(*task) == row->GetKey(); });
        // A matched task leaves the list at once, so two tasks with the same key need two rows.
        if (found != tasks.end())
            tasks.erase(found);
        else
            rowsWithoutTask.push_back(i);
    }
    if (reuseRows)
        while (!rowsWithoutTask.empty() && !tasks.empty()) {
            GetRow(rowsWithoutTask.front())->OnChangeTask(tasks.front());
            rowsWithoutTask.erase(rowsWithoutTask.begin());
            tasks.erase(tasks.begin());
        }
    // The indices were gathered in ascending order, so going from the back keeps the remaining
    // ones valid.
    for (auto it = rowsWithoutTask.rbegin(); it != rowsWithoutTask.rend(); ++it)
        mListBox.RemoveItem(*it);
    const std::wstring group = entry->textGroup;
    for (CGroupItemsTask* task : tasks)
        AddTaskRow(task, group);
    Layout();
}

// The row gets pointers to the list box's item style and to the settings, which is why Init must
// have set both.
void CDialogTaskPanel::AddTaskRow(CGroupItemsTask* task, const std::wstring& textGroup)
{
    mListBox.AddItem(std::make_shared<aMCBox_Task>(task, textGroup, &mListBox.GetItemStyle(), mSettings));
}

// Places the rows in the window first and, if AutoExpandSize is set and some do not fit, once more
// in a larger area. The longer side grows to the full screen: a window 600 by 200 at x 100 becomes
// a strip from x 0 over the screen's width, with y and height unchanged. Without a widget nothing
// is placed.
void CDialogTaskPanel::Layout()
{
    if (!m_widget)
        return;
    const Qorv::aShortRect window = m_widget->GetScreenRect();
    Qorv::aShortRect rect = window;
    mRowsNotFitting = 0;
    for (int pass = 0; pass < 2; ++pass) {
        mListBox.SetArea(rect);
        mListBox.RecalcSize(false);
        const auto notFitting =
            static_cast<int32_t>(mListBox.GetItemCount()) - static_cast<int32_t>(mListBox.GetPlacedCount());
        // Counted in the first pass only, so the number refers to the window itself even if the
        // larger area then holds all rows: 12 items with 9 placed give 3.
        if (pass == 0)
            mRowsNotFitting = std::max(notFitting, 0);
        if (!mSettings || !mSettings->AutoExpandSize || notFitting <= 0)
            break;
        if (rect.width > rect.height) {
            rect.x = 0;
            rect.width = static_cast<uint16_t>(GamePanel::ScreenWidth());
        } else {
            rect.y = 0;
            rect.height = static_cast<uint16_t>(GamePanel::ScreenHeight());
        }
    }
    // Rows may have been removed or moved up, so the old index could now mean another task.
    if (mHoveredRow != -1)
        EndHover();
    // Not zero only if the area was widened: a window at x 100 with the list at 0 gives -100,
    // which OnWindowMoved adds to the window's new position.
    mListOffsetX = rect.x - window.x;
    mListOffsetY = rect.y - window.y;
}

// Compares keys, not addresses, and takes the first list with a match, in the order the lists were
// added.
CDialogTaskPanel::TaskListEntry* CDialogTaskPanel::FindTaskList(CGroupItemsTask* task)
{
    if (!task)
        return nullptr;
    const std::wstring key = aMCBox_Task::KeyOf(*task);
    for (TaskListEntry& entry : mTaskLists)
        if (entry.list)
            for (const CGroupItemsTask& candidate : *entry.list)
                if (aMCBox_Task::KeyOf(candidate) == key)
                    return &entry;
    return nullptr;
}

// The selector is drawn before the list and so lies under the words. The row's rectangle is
// relative to the list, hence the sum of both positions, and the picture is stretched to the row's
// size.
void CDialogTaskPanel::OnRender()
{
    if (mSelectorImage && mHoveredRow != -1 && mSelectorImage->GetWidth() > 0 && mSelectorImage->GetHeight() > 0)
        if (const aMCBox_Task* row = GetRow(mHoveredRow)) {
            const Qorv::aShortRect box = row->GetItemRect();
            const Qorv::aShortRect& list = mListBox.GetRealRect();
            const Qorv::aVector2 scale(static_cast<float>(box.width) / mSelectorImage->GetWidth(),
                                       static_cast<float>(box.height) / mSelectorImage->GetHeight());
            mSelectorImage->Draw(static_cast<float>(list.x + box.x), static_cast<float>(list.y + box.y), nullptr,
                                 mSettings->TaskSelectorColor, &scale);
        }
    mListBox.Draw();
}

bool CDialogTaskPanel::OnEndRender(const Qorv::GUI::EventArgs&)
{
    OnRender();
    return true;
}

void CDialogTaskPanel::OnTaskEvent(CGroupItemsTask* task, int type, void*)
{
    switch (type) {
    case CGroupItemsTask::EVENT_SHOWN_CHANGED: OnTaskShownChanged(task); break;
    case CGroupItemsTask::EVENT_CHANGED: OnTaskChanged(task); break;
    case CGroupItemsTask::EVENT_COMPLETED: OnTaskCompleted(task); break;
    default: break;
    }
}

// Compares the flag with the presence of a row, so a repeated event neither adds a second row nor
// removes another.
void CDialogTaskPanel::OnTaskShownChanged(CGroupItemsTask* task)
{
    TaskListEntry* entry = FindTaskList(task);
    if (!entry)
        return;
    const int32_t row = FindRow(aMCBox_Task::KeyOf(*task));
    if (task->GetWorkingReplaceFlag() && row == -1) {
        AddTaskRow(task, entry->textGroup);
    } else if (!task->GetWorkingReplaceFlag() && row != -1) {
        mListBox.RemoveItem(row);
        Layout(); // ends a hover
    }
}

void CDialogTaskPanel::OnTaskChanged(CGroupItemsTask* task)
{
    TaskListEntry* entry = FindTaskList(task);
    if (!entry)
        return;
    const int32_t row = FindRow(aMCBox_Task::KeyOf(*task));
    if (row == -1)
        return;
    // The row is updated before the event is sent, so a listener already finds the new text.
    GetRow(row)->OnChangeTask(task);
    if (row == mHoveredRow)
        SendEvent(EVENT_HOVERED_TASK_CHANGED, task);
}

// The row stays in the list and only starts its stroke. A hover on it ends, as struck rows cannot
// be hovered.
void CDialogTaskPanel::OnTaskCompleted(CGroupItemsTask* task)
{
    if (!task)
        return;
    const int32_t row = FindRow(aMCBox_Task::KeyOf(*task));
    if (row == -1)
        return;
    GetRow(row)->MarkStruck();
    if (row == mHoveredRow)
        EndHover();
}

// Moves the list along without placing the rows anew, so the hover and the widened area are kept.
void CDialogTaskPanel::OnWindowMoved()
{
    if (m_widget)
        mListBox.SetPosition({m_widget->GetScreenX() + mListOffsetX, m_widget->GetScreenY() + mListOffsetY});
}
