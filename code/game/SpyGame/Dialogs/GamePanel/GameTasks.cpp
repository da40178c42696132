/*
 * Keeps the list of task lines and the sliding window that shows them, or the room's puzzle help
 * in their place. AddTask and DelTask only change the list; Update moves the slide and, once the
 * window is fully open, types out or strikes the lines; OnDrawLines draws the result on the
 * window's EndRender event. Init must run first, because it finds the widgets that the wrapping
 * and the drawing measure against. Hide is the step that settles unfinished animations and moves
 * struck lines to the completed ids, so both closing and loading go through it.
 */
#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"

#include "game/SpyGame/Dialogs/GamePanel/PanelInvestigation.h"
#include "game/SpyGame/Dialogs/GamePanel/PanelWidgets.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/input/a_input_server.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

using Qorv::GUI::Widget;

// The state icon and the text are 5 px apart; the stroke starts 7 px before a line and ends 3 px after.
constexpr float kIconGap = 5.0f;
constexpr float kStrikeBefore = 7.0f;
constexpr float kStrikeAfter = 3.0f;
// The text starts 2 px below the top of its icon, and the stroke is placed from that same text
// top.
constexpr float kTextTop = 2.0f;
// The slide takes a third of a second each way.
constexpr float kSlideRate = 3.0f;
// A line types out, and a stroke is drawn, within an hour: a float timer stops growing by a frame's dt
// (or by a step of a very slow stroke) long before a wait of days would end.
constexpr float kLongestAnimation = 3600.0f;
const std::wstring kImageGroup = L"GamePanel";

bool IsBreak(wchar_t c)
{
    return c == L'\r' || c == L'\n';
}

Qorv::aResManager* Resources()
{
    return Qorv::aResManager::GetSingletonPtr();
}

// Null without a resource manager, for an unknown name, or when the resource is not an image, so
// callers check the result.
Qorv::aImage* Image(const std::wstring& name)
{
    Qorv::aResManager* resources = Resources();
    return resources ? dynamic_cast<Qorv::aImage*>(resources->GetResource(name, kImageGroup, Qorv::ResKind::Image, false))
                     : nullptr;
}

// The advance of glyph `code` after `previous` (0 for the first of a line), unscaled.
float Advance(Qorv::aFontDetail::aBaseFontData& font, uint32_t code, const Qorv::aFontDetail::aGlyph* previous,
              const Qorv::aFontDetail::aGlyph*& glyphOut)
{
    // The callers hold this glyph as `previous` while they look up the next one, so the reference
    // has to outlive the next GetGlyph call.
    const Qorv::aFontDetail::aGlyph& glyph = font.GetGlyph(code);
    glyphOut = &glyph;
    float sum = 0.0f;
    // The glyph's own width is left out: callers add rect.width themselves. The first glyph of a
    // line gets 0, so no kerning or spacing carries over from the line above.
    if (previous)
        sum += static_cast<float>(glyph.GetKerning(previous->code) + previous->spaceAfter) + font.mCharSpacing +
               static_cast<float>(glyph.spaceBefore);
    return sum;
}

template <class T>
void SerializeTaskValue(Qorv::aSerialize::aSerializeUnit& unit, T& value)
{
    Qorv::aSerialize::SerializePlain(unit, value);
}

} // namespace

// ---- TaskText ---------------------------------------------------------------------------------------

float TaskText::Scale() const
{
    return widget ? widget->GetFontSize(false) : 1.0f;
}

float TaskText::LinePitch() const
{
    // Strokes and text both step down by this pitch, which keeps each stroke on its own wrapped
    // line. It is 0 without font data.
    if (!font || !font->GetData())
        return 0.0f;
    const auto& data = *font->GetData();
    return static_cast<float>(data.mLineHeight) + data.mLineSpacing + GamePanel::LineSpacing(widget);
}

// Greedy word wrap: each pass of the outer loop fills one line with as many characters as fit,
// then falls back to the last word end if it stopped inside a word. For example, with glyphs 10 px
// wide, no spacing, scale 1 and a limit of 35, "ab cd" reaches 30 with the space, and 'c' would
// make 40. The line goes back to "ab" (count 2, width 20), the space is skipped and "cd" becomes
// the second line.
void TaskText::Wrap(const std::wstring& value, const Widget* textWidget, float widthLimit)
{
    text = value;
    widget = textWidget;
    font = textWidget ? textWidget->GetFont(false) : nullptr;
    lines.clear();
    height = 0.0f;
    visible = 0;
    // Leaving here keeps the text but gives no lines, height 0 and nothing visible, so Draw and
    // the stroke loop have nothing to do.
    if (text.empty() || !font || !font->GetData() || widthLimit <= 0.0f)
        return;
    auto& data = *font->GetData();
    const float scale = Scale();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // A line refers to the text by first index and count, so `text` must not change without
        // wrapping again.
        Line line{static_cast<uint32_t>(i), 0, 0.0f};
        const Qorv::aFontDetail::aGlyph* previous = nullptr;
        float carry = 0.0f;
        bool endedByBreak = false;
        uint32_t breakCount = 0;
        float breakWidth = 0.0f;
        std::size_t j = i;
        while (j < n) {
            const wchar_t c = text[j];
            if (IsBreak(c)) {
                endedByBreak = true;
                break;
            }
            const Qorv::aFontDetail::aGlyph* glyph = nullptr;
            float sum = carry + Advance(data, static_cast<uint32_t>(c), previous, glyph);
            sum += static_cast<float>(glyph->rect.width);
            // A sum that is not positive is carried, unscaled, into the next character.
            const float add = sum > 0.0f ? sum * scale : 0.0f;
            carry = sum > 0.0f ? 0.0f : sum;
            // The count check lets a first character wider than the limit stand alone on its line.
            // Without it the line would stay empty, `i` would not move and the outer loop would
            // never end.
            if (line.count > 0 && line.width + add > widthLimit)
                break;
            // A word end is noted only at the first space of a run, with the count and width from
            // before that space, so trailing spaces do not count in the line's width.
            if (c == L' ' && j > i && text[j - 1] != L' ') {
                breakCount = line.count;
                breakWidth = line.width;
            }
            line.width += add;
            ++line.count;
            previous = glyph;
            ++j;
        }
        // Only a stop inside a word goes back to the last word end. If the character that did not
        // fit is a space, the word before it is complete and the line stays as it is; a word with
        // no space before it on the line is cut where the limit falls.
        if (!endedByBreak && j < n && !IsBreak(text[j]) && text[j] != L' ' && breakCount > 0) {
            line.count = breakCount;
            line.width = breakWidth;
        }
        lines.push_back(line);
        i = line.first + line.count;
        // A break is consumed here, with \r\n taken as one. This also moves `i` past a break that
        // follows an empty line, so two breaks in a row give a blank line. After a soft wrap the
        // spaces are dropped instead, so the next line does not start with them.
        if (i < n && IsBreak(text[i])) {
            i += (text[i] == L'\r' && i + 1 < n && text[i + 1] == L'\n') ? 2 : 1;
        } else {
            while (i < n && text[i] == L' ')
                ++i;
        }
    }
    const float lineHeight = static_cast<float>(data.mLineHeight);
    // The text is not empty here, so there is at least one line and size() - 1 cannot wrap around.
    height = lineHeight * static_cast<float>(lines.size()) +
             GamePanel::LineSpacing(widget) * scale * static_cast<float>(lines.size() - 1);
    // This counts every character, including breaks and skipped spaces that belong to no line, so
    // it is at least the number of glyphs Draw can place. Wrapping therefore shows the whole text;
    // a caller that wants it typed out must set `visible` back afterwards.
    visible = static_cast<uint32_t>(n);
}

void TaskText::Draw(float x, float y, uint32_t colour) const
{
    if (!font || !font->GetData() || visible == 0)
        return;
    // Placed without the font-size scale (the wrapping measured with it).
    auto& data = *font->GetData();
    const float pitch = LinePitch();
    // Counted across all the lines, not per line: with "ab" and "cd" and 3 visible, the first line
    // uses 2 and the second draws only 'c'.
    uint32_t drawn = 0;
    float lineY = y;
    for (const Line& line : lines) {
        float pen = x;
        const Qorv::aFontDetail::aGlyph* previous = nullptr;
        for (uint32_t k = 0; k < line.count && drawn < visible; ++k, ++drawn) {
            const Qorv::aFontDetail::aGlyph* glyph = nullptr;
            pen += Advance(data, static_cast<uint32_t>(text[line.first + k]), previous, glyph);
            // Only the drawn position is rounded. The pen keeps its fraction, so rounding errors
            // do not add up along the line.
            if (glyph->image) glyph->image->Draw(std::round(pen), std::round(lineY), &glyph->rect, colour);
            pen += static_cast<float>(glyph->rect.width);
            previous = glyph;
        }
        if (drawn >= visible)
            break;
        lineY += pitch;
    }
}

// ---- CGameTasks ---------------------------------------------------------------------------------------

CGameTasks::CGameTasks() : mSlide(Qorv::Math::IT_SMOOTH) {}

CGameTasks::~CGameTasks() = default;

void CGameTasks::Show()
{
    CDialogBase::Show();
    mNewTasks = false;
}

void CGameTasks::Hide()
{
    mNewTasks = false;
    CDialogBase::Hide();
    // No animation survives closing: half-typed lines are shown whole and half-struck ones count
    // as struck. Struck lines then leave the list and only their ids are kept, so the next opening
    // lists the unfinished tasks alone. Erasing returns the next iterator, which is why the loop
    // advances only in the other branch.
    for (auto it = mLines.begin(); it != mLines.end();) {
        if (it->state == LINE_APPEARING) {
            it->state = LINE_SHOWN;
            it->text.visible = static_cast<uint32_t>(it->text.text.size());
        } else if (it->state == LINE_STRIKING) {
            it->state = LINE_STRUCK;
            it->timer = it->strikeLength;
        }
        if (it->state == LINE_STRUCK) {
            mCompleted.push_back(it->id);
            it = mLines.erase(it);
        } else {
            ++it;
        }
    }
}

void CGameTasks::Init(Widget* gamePanelWindow)
{
    // Only the first setup goes through, so the draw handler is not bound a second time.
    if (m_state != STATE_NOT_SET_UP)
        return;
    // Missing widgets are left null and every use below checks them; the layout is to provide them.
    m_widget = GamePanel::Find(gamePanelWindow, L"SPY2_TasksPanel");
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        BindEvent(m_widget, L"EndRender",
                  std::make_unique<Qorv::GUI::_memberBinder<CGameTasks>>(this, &CGameTasks::OnDrawLines));
    }
    mCaptionTask = GamePanel::Find(m_widget, L"caption_task");
    mCaptionHelp = GamePanel::Find(m_widget, L"caption_help");
    mTextRegion = GamePanel::Find(m_widget, L"TextRegion");
    // The slide runs from one window width left of 0 (progress 0, closed) to 0 (progress 1, open).
    mSlide.SetKnotValue(0, m_widget ? -static_cast<float>(m_widget->GetWidth()) : 0.0f);
    mSlide.SetKnotValue(1, 0.0f);
    // Without the section the speeds and offsets keep the values they already have.
    if (QE_Settings::GetIni().SetCurrentSection(L"SPY_Task")) {
        QE_Settings::SPY_TASK::Settings settings;
        QE_Settings::SPY_TASK::GetSettings(settings);
        mSymbolSpeed = settings.SymbolSpeed;
        mStrikeSpeed = settings.StrikeSpeed;
        mStrikeLineDelta = settings.StrikeLineDelta;
        mNextTaskYOffset = settings.NextTaskYOffset;
    }
    OneTimeInit();
}

void CGameTasks::RefreshCaptions()
{
    // The text region is shown only for help, but in task mode it still gives the task lines their
    // font, width, colour and screen position. The help text is read at this moment, so a change
    // of room needs another call.
    GamePanel::SetVisible(mCaptionHelp, mHelpMode);
    GamePanel::SetVisible(mCaptionTask, !mHelpMode);
    GamePanel::SetVisible(mTextRegion, mHelpMode);
    if (!mHelpMode || !mTextRegion)
        return;
    std::wstring help;
    if (CRoomBase* room = GamePanel::CurrentRoom())
        room->GetPuzzleHelp(&help);
    mTextRegion->SetText(help);
}

void CGameTasks::MoveToProgress()
{
    if (m_widget)
        m_widget->SetPosition(static_cast<int16_t>(std::floor(mSlide.Evaluate(mProgress) + 0.5f)), m_widget->GetY());
}

// Fills in everything that follows from the id: images, text, wrapping and stroke length. None of
// it is saved, so it is built both for a new task and after a load.
void CGameTasks::BuildLine(TaskLine& line) const
{
    line.stateImages.clear();
    line.iconWidth = 0.0f;
    line.iconHeight = 0.0f;
    // Both state images are measured, so the text stays in place when the icon changes. A missing
    // image is still pushed as null, which keeps the list at the two entries DrawLine expects.
    for (int i = 0; i < 2; ++i) {
        wchar_t name[32];
        std::swprintf(name, 32, L"task_state%d", i);
        Qorv::aImage* image = Image(name);
        line.stateImages.push_back(image);
        if (image) {
            line.iconWidth = std::max(line.iconWidth, static_cast<float>(image->GetWidth()));
            line.iconHeight = std::max(line.iconHeight, static_cast<float>(image->GetHeight()));
        }
    }
    line.strikeImage = Image(L"task_line");
    std::wstring text;
    const PanelInvestigation* investigation = GamePanel::Investigation();
    // The text is looked up under the current investigation's name; without an investigation the
    // line has no text.
    if (Qorv::aResManager* resources = Resources(); resources && investigation)
        text = resources->GetStringText(line.id, investigation->GetName(), false);
    const float limit = mTextRegion ? mTextRegion->GetWidth() - line.iconWidth - kIconGap : 0.0f;
    line.text.Wrap(text, mTextRegion, limit);
    // The length of the stroke over all wrapped lines laid end to end: widths of 100 and 60 give
    // 110 + 70 = 180.
    line.strikeLength = 0.0f;
    for (const TaskText::Line& wrapped : line.text.lines)
        line.strikeLength += wrapped.width + kStrikeBefore + kStrikeAfter;
}

CGameTasks::TaskLine* CGameTasks::FindLine(const std::wstring& id)
{
    for (TaskLine& line : mLines)
        if (line.id == id)
            return &line;
    return nullptr;
}

const CGameTasks::TaskLine* CGameTasks::FindLine(const std::wstring& id) const
{
    return const_cast<CGameTasks*>(this)->FindLine(id);
}

bool CGameTasks::IsCompletedId(const std::wstring& id) const
{
    return std::find(mCompleted.begin(), mCompleted.end(), id) != mCompleted.end();
}

// Refuses an id without a string resource or one already in the list. An id that is only among the
// completed ones does not stop it.
bool CGameTasks::AddTask(const std::wstring& taskId)
{
    const PanelInvestigation* investigation = GamePanel::Investigation();
    Qorv::aResManager* resources = Resources();
    if (!investigation || !resources)
        return false;
    if (!resources->GetResource(taskId, investigation->GetName(), Qorv::ResKind::String, false))
        return false;
    if (FindLine(taskId)) {
        Qorv::Log::LogError(L"CGameTasks::AddTask(). Task Exist " + taskId + L".");
        return false;
    }
    TaskLine& line = mLines.emplace_back();
    line.id = taskId;
    BuildLine(line);
    // This must follow BuildLine, whose wrapping makes the whole text visible.
    line.text.visible = 0;
    mNewTasks = true;
    return true;
}

// The line is not removed here, only set to be struck; it leaves the list in Hide. A second call
// for the same line returns true and does not restart the stroke.
bool CGameTasks::DelTask(const std::wstring& taskId)
{
    if (!GamePanel::Investigation())
        return false;
    TaskLine* line = FindLine(taskId);
    if (!line) {
        Qorv::Log::LogError(L"CGameTasks::DelTask(). Task not exist " + taskId + L".");
        return false;
    }
    if (line->state != LINE_STRIKING && line->state != LINE_STRUCK) {
        line->state = LINE_STRIKING;
        // The timer counts seconds while a line types out but pixels of stroke while it is struck,
        // so it has to start again from 0.
        line->timer = 0.0f;
        if (!IsVisible())
            mNewTasks = true;
    }
    return true;
}

bool CGameTasks::TaskExists(const std::wstring& taskId) const
{
    return FindLine(taskId) || IsCompletedId(taskId);
}

bool CGameTasks::IsTaskComplete(const std::wstring& taskId) const
{
    // A line still in the list decides first, so a task added again after completion counts as
    // open.
    if (const TaskLine* line = FindLine(taskId))
        return line->state == LINE_STRIKING || line->state == LINE_STRUCK;
    return IsCompletedId(taskId);
}

void CGameTasks::ClearAllTasks()
{
    mNewTasks = false;
    mState = SLIDE_CLOSED;
    mProgress = 0.0f;
    MoveToProgress();
    mHelpMode = false;
    RefreshCaptions();
    mLines.clear();
    mCompleted.clear();
}

bool CGameTasks::HasNewTasks() const
{
    return mNewTasks;
}

void CGameTasks::ShowTasks(bool show, bool force)
{
    if (show) {
        if (mState != SLIDE_CLOSED)
            return;
        mHelpMode = false;
        RefreshCaptions();
        mProgress = 0.0f;
        mState = SLIDE_OPENING;
        MoveToProgress();
        Show();
        return;
    }
    // Force turns any state but closed into closing, even halfway through a slide or a change to
    // help. Without force only a fully open window reacts, and one showing help slides out and
    // comes back with the tasks.
    if (force) {
        if (mState != SLIDE_CLOSED)
            mState = SLIDE_CLOSING;
        return;
    }
    if (mState == SLIDE_OPEN)
        mState = mHelpMode ? SLIDE_CLOSING_TO_TASKS : SLIDE_CLOSING;
}

// Closing leaves mHelpMode set, so a closed window can still be in help mode, and the next toggle
// reopens the help. From the tasks, an open or closing window first slides out and then returns
// with the help; a toggle while it is opening is ignored.
void CGameTasks::ToggleHelp()
{
    if (mHelpMode) {
        if (mState == SLIDE_CLOSED) {
            // The text of the room the player is in now, not of the room the help was last opened in.
            RefreshCaptions();
            mProgress = 0.0f;
            mState = SLIDE_OPENING;
            Show();
        } else if (mState == SLIDE_OPEN) {
            mState = SLIDE_CLOSING;
        }
        return;
    }
    if (mState == SLIDE_CLOSED) {
        mHelpMode = true;
        RefreshCaptions();
        mProgress = 0.0f;
        mState = SLIDE_OPENING;
        Show();
    } else if (mState == SLIDE_OPEN || mState == SLIDE_CLOSING) {
        mState = SLIDE_CLOSING_TO_HELP;
    }
}

bool CGameTasks::IsTaskAnimating() const
{
    if (!IsVisible())
        return false;
    for (const TaskLine& line : mLines)
        if (line.state == LINE_APPEARING || line.state == LINE_STRIKING)
            return true;
    return false;
}

// Moves one line on by a frame and returns true once it has nothing left to animate, which lets
// Update go on to the next line.
bool CGameTasks::AdvanceLine(TaskLine& line, float dt) const
{
    if (line.state == LINE_APPEARING) {
        line.timer += dt;
        const auto length = static_cast<uint32_t>(line.text.text.size());
        // A "SymbolSpeed" of 0 or less shows the whole text at once; so does one that is NaN or infinite,
        // which no timer would ever pass; one so small that taking it off leaves the timer as it is, too.
        // A long one is cut so that the line types out within an hour.
        if (!(mSymbolSpeed > 0.0f) || !std::isfinite(mSymbolSpeed))
            line.text.visible = length;
        const float symbolTime = std::min(mSymbolSpeed, kLongestAnimation / static_cast<float>(std::max(length, 1u)));
        // Time left over stays in the timer, so the pace does not depend on the frame rate. With
        // 0.05 s per character, a frame of 0.12 s shows two characters and keeps 0.02 s.
        while (line.timer > symbolTime && line.text.visible < length) {
            line.timer -= symbolTime;
            ++line.text.visible;
        }
        if (line.text.visible >= length) {
            line.state = LINE_SHOWN;
            line.timer = 0.0f;
        }
    } else if (line.state == LINE_STRIKING) {
        // A "StrikeSpeed" that is NaN, 0 or below, or so small that its step no longer moves a timer at the
        // stroke's length, would never end the stroke: it is drawn whole at once. A slow one is raised so
        // that the stroke ends within an hour.
        const bool stalled = dt > 0.0f && !(line.strikeLength + dt * mStrikeSpeed > line.strikeLength);
        // The timer is the distance drawn in pixels: at 200 px per second a stroke of 180 px takes
        // about 0.9 s. At 0.01 px per second the speed is raised to 180 / 3600 = 0.05.
        if (!(mStrikeSpeed > 0.0f) || stalled) {
            line.timer = line.strikeLength;
            line.state = LINE_STRUCK;
        } else {
            // Held within the float: a speed near its largest times a long frame would make it infinite.
            line.timer = std::min(line.timer + dt * std::max(mStrikeSpeed, line.strikeLength / kLongestAnimation),
                                  std::numeric_limits<float>::max());
            if (line.timer > line.strikeLength)
                line.state = LINE_STRUCK;
        }
    }
    return line.state == LINE_SHOWN || line.state == LINE_STRUCK;
}

void CGameTasks::Update(float dt)
{
    const float step = kSlideRate * dt;
    // Progress moves by 3 * dt, so a frame of 0.1 s adds 0.3; it is held at 0 and 1 when a step
    // overshoots.
    if (mState == SLIDE_OPENING) {
        mProgress += step;
        if (mProgress >= 1.0f) {
            mProgress = 1.0f;
            mState = SLIDE_OPEN;
        }
        if (m_widget)
            m_widget->SetPosition(static_cast<int16_t>(mSlide.Evaluate(mProgress) + 0.5f), m_widget->GetY());
    } else if (mState == SLIDE_CLOSING || mState == SLIDE_CLOSING_TO_TASKS || mState == SLIDE_CLOSING_TO_HELP) {
        mProgress -= step;
        if (mProgress <= 0.0f) {
            mProgress = 0.0f;
            // The content is exchanged only while the window is fully out of view. The help mode
            // has to be taken from mState before mState is overwritten, and RefreshCaptions must
            // come after it because it reads the new mode.
            if (mState == SLIDE_CLOSING) {
                mState = SLIDE_CLOSED;
                Hide();
            } else {
                mHelpMode = mState == SLIDE_CLOSING_TO_HELP;
                mState = SLIDE_OPENING;
                RefreshCaptions();
            }
        }
        if (m_widget)
            m_widget->SetPosition(static_cast<int16_t>(mSlide.Evaluate(mProgress) + 0.5f), m_widget->GetY());
    }
    // Lines wait until the slide has finished, so no typing or striking is missed while the window
    // moves.
    if (!IsVisible() || mState != SLIDE_OPEN)
        return;

    const Qorv::aInputServer* input = GamePanel::Input();
    CRoomBase* room = GamePanel::CurrentRoom();
    // A click in the room view or on the window closes it, but not while a line is typing out or
    // being struck.
    if (!IsTaskAnimating() && input && room && input->GetButtonState(0) == Qorv::aInputServer::STATE_PRESSED) {
        const auto mouse = input->GetMousePoint();
        if (room->IsPointInView(mouse.x, mouse.y) || HitTest(mouse.x, mouse.y)) {
            mState = SLIDE_CLOSING;
            return;
        }
    }
    // Lines animate one after another from the top: the first one still unfinished stops the loop,
    // and those below it wait.
    for (TaskLine& line : mLines)
        if (!AdvanceLine(line, dt))
            break;
}

bool CGameTasks::HitTest(int x, int y) const
{
    return IsVisible() && GamePanel::MaskTest(m_widget, x, y);
}

void CGameTasks::DrawLine(const TaskLine& line, float x, float y) const
{
    const bool struck = line.state == LINE_STRIKING || line.state == LINE_STRUCK;
    // The icon appears together with the first visible character, so a line still waiting for its
    // turn shows nothing.
    if (line.text.visible > 0 && line.stateImages.size() == 2)
        if (const Qorv::aImage* icon = line.stateImages[struck ? 1 : 0])
            icon->Draw(x, y);
    const float textX = x + line.iconWidth + kIconGap;
    const float textY = y + kTextTop;
    line.text.Draw(textX, textY, GamePanel::TextColour(mTextRegion));
    if (!struck || !line.strikeImage)
        return;
    const float pitch = line.text.LinePitch();
    float used = 0.0f;
    float lineY = textY;
    // The timer is spent line by line. With segments of 110 and 70 and a timer of 130, the first
    // line is struck in full and the second gets 20 px, counted from 7 px before its text.
    for (const TaskText::Line& wrapped : line.text.lines) {
        if (used > line.timer)
            break;
        const float segment = wrapped.width + kStrikeBefore + kStrikeAfter;
        const float shown = std::clamp(line.timer - used, 0.0f, segment);
        // The stroke is cut from the image and not stretched, so it is no wider than the image
        // itself.
        const float width = std::min<float>(line.strikeImage->GetWidth(), shown);
        const Qorv::aShortRect source{0, 0, Qorv::Math::SaturatingFloor<uint16_t>(width),
                                      line.strikeImage->GetHeight()};
        line.strikeImage->Draw(textX - kStrikeBefore, lineY + mStrikeLineDelta, &source);
        used += segment;
        lineY += pitch;
    }
}

bool CGameTasks::OnDrawLines(const Qorv::GUI::EventArgs&)
{
    // In help mode the text region shows the help text, so the task lines are not drawn over it.
    if (mHelpMode || !mTextRegion)
        return true;
    const float x = static_cast<float>(mTextRegion->GetScreenX());
    float y = static_cast<float>(mTextRegion->GetScreenY());
    for (const TaskLine& line : mLines) {
        DrawLine(line, x, y);
        // Struck lines keep their place until Hide removes them, so the lines below do not jump
        // while the window is open.
        y += mNextTaskYOffset + line.text.height;
    }
    return true;
}

// The same calls read and write, so their order is the save format: the line count, one child per
// line, the completed ids, then the new-task mark.
void CGameTasks::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    int32_t count = static_cast<int32_t>(mLines.size());
    unit.SerializeInt(count);
    if (unit.IsReading()) {
        // A damaged count never sizes the list beyond the saved lines.
        count = std::clamp(count, 0, static_cast<int32_t>(unit.GetRemainingChildren()));
        mLines.resize(static_cast<std::size_t>(count));
    }
    for (TaskLine& line : mLines) {
        const auto child = unit.GetChildSystem(L"");
        if (!child)
            break;
        std::uint8_t version = 0;
        SerializeTaskValue(*child, version);
        SerializeTaskValue(*child, line.state);
        SerializeTaskValue(*child, line.timer);
        Qorv::aSerialize::SerializeWString(*child, line.id);
    }
    const std::size_t completed = unit.SerializeCount(mCompleted.size(), 4);
    if (unit.IsReading())
        mCompleted.resize(completed);
    for (std::wstring& id : mCompleted)
        unit.SerializeString(id);
    SerializeTaskValue(unit, mNewTasks);
    if (!unit.IsReading())
        return;
    for (TaskLine& line : mLines) {
        // The state comes straight from the save, so a value outside the known ones is taken as a
        // plain shown line.
        if (line.state < LINE_APPEARING || line.state > LINE_STRUCK)
            line.state = LINE_SHOWN;
        // The investigation must already be set when a save is read, or the lines come back
        // without text. This also has to precede Hide, which uses the text and stroke lengths.
        BuildLine(line);
    }
    // Settles lines saved in mid-animation and moves struck ones to the completed ids, so a loaded
    // game does not resume typing or striking.
    Hide();
    // The window comes back closed: state and progress are not saved.
    mState = SLIDE_CLOSED;
    mProgress = 0.0f;
    MoveToProgress();
    mHelpMode = false;
    RefreshCaptions();
}
