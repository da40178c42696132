/*
 * Keeps a log of rows and draws it by rendering one row template once per row. UpdateConversation
 * steps the attached script and AddMessage turns a spoken line into a row; the window then stays
 * up until the player hides it, which lets the next step run. Start hands over questions, which
 * Update appends one per frame and tests against the mouse; a choice hides the window and leaves
 * its index in mSelected. mPending, set by a skip, lets the script run on without that wait. Init
 * must come first: without the template's widgets AddMessage adds nothing.
 */
#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"

#include "game/SpyGame/Dialogs/DialogWidgets.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guislider.h"
#include "qorv/gui/a_guistaticimage.h"
#include "qorv/gui/a_guistatictext.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

namespace {

using Qorv::GUI::Widget;

constexpr float kQuestionDelay = 0.3f; // a click this soon after the questions open is not a choice
constexpr int kRowPadding = 5;

const Qorv::aInputServer* Input()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetInputServer() : nullptr;
}

// Does nothing for a null widget or one that is not a StaticImage, since the cast then gives null.
// A null image is passed on as it is, as Reset and HideDialogImage do.
void ShowImage(Widget* widget, const Qorv::aImage* image)
{
    if (auto* picture = dynamic_cast<Qorv::GUI::StaticImage*>(widget))
        picture->SetNormalImage(image);
}

uint32_t ColourOf(const std::map<std::wstring, uint32_t>& colours, const std::wstring& key)
{
    const auto found = colours.find(key);
    return found == colours.end() ? 0u : found->second;
}

} // namespace

CDialogEventsAndSpeakPers::CDialogEventsAndSpeakPers() = default;

CDialogEventsAndSpeakPers::~CDialogEventsAndSpeakPers() = default;

void CDialogEventsAndSpeakPers::Bind(Widget* widget, const wchar_t* event,
                                     bool (CDialogEventsAndSpeakPers::*handler)(const Qorv::GUI::EventArgs&))
{
    BindEvent(widget, event, std::make_unique<Qorv::GUI::_memberBinder<CDialogEventsAndSpeakPers>>(this, handler));
}

// The dialog set is stored on every call, but widgets are found and handlers bound only while
// m_state is STATE_NOT_SET_UP, so a repeated call binds nothing twice.
void CDialogEventsAndSpeakPers::Init(GameDialogSet* dialogSet)
{
    mDialogSet = dialogSet;
    if (m_state != STATE_NOT_SET_UP)
        return;
    m_widget = DialogWidgets::Find(GetRootWidget(), L"PersDialogWindow");
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        Bind(m_widget, L"EndRender", &CDialogEventsAndSpeakPers::OnEndRender);
        mPicture = DialogWidgets::Find(m_widget, L"dialogImage");
        mMessagesList = DialogWidgets::Find(m_widget, L"messages_list");
        mSlider = dynamic_cast<Qorv::GUI::Slider*>(DialogWidgets::Find(mMessagesList, L"messages_slider"));
        Bind(mSlider, L"PositionChanged", &CDialogEventsAndSpeakPers::OnSliderMoved);
        mPortraitWidget = DialogWidgets::Find(m_widget, L"persImage");
        mBtnClose = DialogWidgets::Find(m_widget, L"BtnClose");
        Bind(mBtnClose, L"Click", &CDialogEventsAndSpeakPers::OnClose);
        mBtnSkip = DialogWidgets::Find(m_widget, L"BtnSkip");
        Bind(mBtnSkip, L"Click", &CDialogEventsAndSpeakPers::OnSkip);
        mBtnNext = DialogWidgets::Find(m_widget, L"BtnNext");
        Bind(mBtnNext, L"Click", &CDialogEventsAndSpeakPers::OnNext);
        mNextExt = DialogWidgets::Find(m_widget, L"NextExt");
        Bind(mNextExt, L"Click", &CDialogEventsAndSpeakPers::OnNext);
        mRowTemplate = DialogWidgets::Find(m_widget, L"dialog_back");
        // The template is only a stamp: OnEndRender shows it, renders it for the rows in view and
        // hides it again.
        DialogWidgets::SetVisible(mRowTemplate, false);
        mName = DialogWidgets::Find(mRowTemplate, L"msgName");
        mText = dynamic_cast<Qorv::GUI::StaticText*>(DialogWidgets::Find(mRowTemplate, L"msgText"));
        if (mRowTemplate) {
            // Taken once, in screen coordinates, because UpdateQuestionRows compares the rows with
            // the mouse position. A template moved later would not be followed.
            const Qorv::aShortRect area = mRowTemplate->GetScreenRect();
            mRowX = area.x;
            mRowY = area.y;
            mRowWidth = static_cast<int16_t>(area.width);
            mRowHeight = static_cast<int16_t>(area.height);
        }
    }
    QE_Settings::COLORS_MAP::GetColorsMap(mColours);
    mQuestionDef = ColourOf(mColours, L"Question_def");
    mQuestionGrayed = ColourOf(mColours, L"Question_grayed");
    mQuestionSel = ColourOf(mColours, L"Question_sel");
    mQuestionGraySel = ColourOf(mColours, L"Question_graysel");
    mMessages.clear();
    mPending = false;
    CDialogBase::OneTimeInit();
}

void CDialogEventsAndSpeakPers::Hide()
{
    CDialogBase::Hide();
    ReleasePortrait();
}

// The script pointer is borrowed and UpdateConversation keeps calling through it, so the script
// must stay alive until another one, or null, is attached. Attaching drops the old choice and a
// running skip, but the rows already in the log stay.
bool CDialogEventsAndSpeakPers::AttachScript(ConversationScript* script, const std::wstring& personageName,
                                             const std::wstring& roomName, const std::wstring& textGroup)
{
    mScript = script;
    mPersonageName = personageName;
    mRoomName = roomName;
    mTextGroup = textGroup;
    if (m_state != STATE_NOT_SET_UP) {
        mQuestionContext.clear();
        mSelected = -1;
        mPending = false;
    }
    mClosedOnALine = false;
    return true;
}

bool CDialogEventsAndSpeakPers::UpdateConversation(float dt, bool transitionRunning)
{
    if (!mScript)
        return true;
    // A shown line holds the script until a button or a choice hides the window. With mPending set
    // this test lets the step through, so lines run on while the window stays visible.
    if (IsVisible() && !mPending)
        return true; // waiting for the player
    // Also tested during a skip, so skipped lines still wait while the speech manager is busy.
    if (mDialogSet && mDialogSet->GetSpeechManager().IsBusy())
        return true; // waiting for the speech
    ConversationScript::Line line;
    if (!mScript->StepConversation(dt, transitionRunning, line))
        return IsVisible();
    // A step that ends in a wait, or at a line with no text key, adds no row. A hidden window then
    // stays hidden, and the next frame steps the script again.
    if (line.isMessage && !line.textId.empty()) {
        AddMessage(mTextGroup, mRoomName, line.speaker, line.textId, -1);
        // AddMessage has just hidden Skip, Next and NextExt and shown Close, so the buttons for
        // this line must be set after it. During a skip they are left like that.
        if (!mPending)
            SetButtons(line.moreLines, line.runEnded);
    }
    return true;
}

void CDialogEventsAndSpeakPers::AddMessage(const std::wstring& textGroup, const std::wstring& roomGroup,
                                           const std::wstring& speakerKey, const std::wstring& textKey,
                                           int questionIndex)
{
    if (!mName || !mText)
        return;
    mClosedOnALine = false;
    mLastTextGroup = textGroup;
    DialogWidgets::SetVisible(mBtnSkip, false);
    DialogWidgets::SetVisible(mBtnNext, false);
    DialogWidgets::SetVisible(mNextExt, false);
    DialogWidgets::SetVisible(mBtnClose, true);

    DialogMessage row;
    row.questionIndex = questionIndex;
    // The speaker "Def_Question" is looked up as "npc.Def_Question"; with no such string the row's
    // name stays empty.
    const std::wstring nameKey = L"npc." + speakerKey;
    if (Qorv::HasStringResource(nameKey, L""))
        row.name = Qorv::GetStringResourceText(nameKey, L"");
    // The room's own group is tried first, so its text wins when both groups hold the same key.
    row.text = Qorv::HasStringResource(textKey, roomGroup) ? Qorv::GetStringResourceText(textKey, roomGroup)
                                                           : Qorv::GetStringResourceText(textKey, textGroup);
    ShowPortrait(speakerKey);
    // The template's text widget doubles as the measuring tool: its height is cleared and the new
    // text laid out before the height is read. A text 40 high gives a row of 45 with the padding.
    mText->SetHeight(0);
    mText->SetText(row.text);
    mText->Update(0.0f);
    // The height follows the text's font size, a number from the layout: held within 0 to 16 bits.
    row.height = std::max(0, int{Qorv::Math::SaturatingCast<int16_t>(mText->GetTextHeight())}) + kRowPadding;
    row.colour = RowColour(speakerKey);
    mMessages.push_back(row);
    // A spoken line withdraws the questions on offer, so Start has to be called after the line,
    // not before it.
    if (questionIndex == -1)
        mSubjects.clear();

    const bool questionRow = questionIndex != -1;
    if (mPending || questionRow) {
        DialogWidgets::SetVisible(mBtnClose, true);
        DialogWidgets::SetVisible(mBtnNext, false);
        DialogWidgets::SetVisible(mNextExt, false);
        DialogWidgets::SetVisible(mSlider, RowsHeight() > mRowHeight);
    } else {
        DialogWidgets::SetVisible(mSlider, false);
    }
    if (IsSliderVisible()) {
        // Questions arrive one per frame, so the log jumps to its end only with the last one: of
        // three subjects, at index 2.
        if (mPending || questionIndex == static_cast<int>(mSubjects.size()) - 1)
            mSlider->SetPosition(1.0f); // scrolls through "PositionChanged"
    } else if (mPending) {
        if (mSlider)
            mSlider->SetPosition(1.0f);
        // Scrolled directly as well, so the rows get their places even when there is no slider.
        Scroll(1.0f);
    } else {
        StackRowsFromLastRow();
    }
    // A spoken line may be stepped on at once; question rows keep the delay Start set.
    if (!questionRow)
        mDelay = 0.0f;
    Show();
    LayOutWindow();
}

// The window's widgets laid out at once (its GUI update with no time passing).
void CDialogEventsAndSpeakPers::LayOutWindow()
{
    if (m_widget)
        m_widget->Update(0.0f);
}

void CDialogEventsAndSpeakPers::ShowPortrait(const std::wstring& speakerKey)
{
    ReleasePortrait();
    mPortrait = Qorv::aImage::CreateFromFile(Qorv::aFileSystem::aPath(L"images:NpcDialogs\\Personages\\"), speakerKey);
    if (mPortrait && mPortraitWidget) {
        // The negative y puts the portrait's bottom edge at 0: an image 200 high reaches from -200
        // to 0. The x from the layout is kept.
        mPortraitWidget->SetArea(mPortraitWidget->GetArea().x, static_cast<int16_t>(-mPortrait->GetHeight()),
                                 mPortrait->GetWidth(), mPortrait->GetHeight());
    }
    ShowImage(mPortraitWidget, mPortrait.get());
}

void CDialogEventsAndSpeakPers::ReleasePortrait()
{
    mPortrait.reset();
}

// A row's colour by its name in "ColorsMap"; a name the map lacks gives 0 (the row's text is not seen).
uint32_t CDialogEventsAndSpeakPers::RowColour(const std::wstring& name) const
{
    const auto found = mColours.find(name);
    return found != mColours.end() ? found->second : 0;
}

int CDialogEventsAndSpeakPers::RowsHeight() const
{
    int total = 0;
    for (const DialogMessage& row : mMessages)
        total += row.height;
    return total;
}

bool CDialogEventsAndSpeakPers::IsSliderVisible() const
{
    return mSlider && mSlider->IsVisible(false);
}

// The last row's top at the top of the area, every earlier row directly above the next, out of view.
void CDialogEventsAndSpeakPers::StackRowsFromLastRow()
{
    // Walks from the last row up, taking off each earlier row's own height. Heights 30, 45 and 25
    // give the tops -75, -45 and 0.
    int y = 0;
    for (std::size_t i = mMessages.size(); i-- > 0;) {
        if (i + 1 < mMessages.size())
            y -= mMessages[i].height;
        mMessages[i].y = y;
    }
}

// The first row's offset is the integer part of 0.5 - range x position; the rows follow it.
void CDialogEventsAndSpeakPers::Scroll(float position)
{
    // Rows of 300 in an area of 200 leave a range of 100; position 0.25 gives 0.5 - 25 = -24.5, so
    // the first row starts at -24. When everything fits, the rows start at 0 whatever the
    // position.
    const int range = RowsHeight() - mRowHeight;
    int y = range > 0 ? Qorv::Math::SaturatingCast<int>(0.5f - static_cast<float>(range) * position) : 0;
    for (DialogMessage& row : mMessages) {
        row.y = y;
        y += row.height;
    }
}

// Adds no rows itself: it shows the window, and Update, which runs only while the window is
// visible, appends the questions. Update needs a row already in the log to follow on from, so with
// an empty log no question appears.
void CDialogEventsAndSpeakPers::Start(const std::vector<DialogSubject>& subjects, const std::wstring& questionContext,
                                      const std::wstring& roomName)
{
    mSubjects = subjects;
    mQuestionContext = questionContext;
    mStartRoomName = roomName;
    mDelay = kQuestionDelay;
    mPending = false;
    mClosedOnALine = false;
    Show();
    LayOutWindow();
}

// "Ask_Door_Guard" gives "Guard" and "Door" gives "Def_Question"; a key that ends in "_" gives an
// empty speaker.
std::wstring CDialogEventsAndSpeakPers::SpeakerOfSubject(const std::wstring& subjectKey)
{
    const std::size_t underscore = subjectKey.rfind(L'_');
    return underscore == std::wstring::npos ? L"Def_Question" : subjectKey.substr(underscore + 1);
}

void CDialogEventsAndSpeakPers::Update(float dt)
{
    if (!IsVisible())
        return;
    if (mDelay > 0.0f)
        mDelay -= dt;
    const int subjects = static_cast<int>(mSubjects.size());
    // The last row tells how far the offer has come. After a spoken line (-1) with three subjects,
    // the next frames add 0, 1 and 2; then 2 < 2 fails and nothing more is added.
    if (!mMessages.empty() && subjects > 0 && mMessages.back().questionIndex < subjects - 1) {
        const int last = mMessages.back().questionIndex;
        const int next = last == -1 ? 0 : last + 1;
        const std::wstring key = mSubjects[static_cast<std::size_t>(next)].key;
        AddMessage(mLastTextGroup, mStartRoomName, SpeakerOfSubject(key), key, next);
    }
    UpdateQuestionRows();
    UpdateWheel();
}

void CDialogEventsAndSpeakPers::UpdateQuestionRows()
{
    const Qorv::aInputServer* input = Input();
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    if (input)
        input->GetMousePos(mouseX, mouseY);
    const bool pressed = input && input->GetMouseButtonState(0) == Qorv::aInputServer::STATE_PRESSED;
    // Questions sit at the end of the log, so the walk goes backwards and stops at the first
    // spoken line. Older lines are neither recoloured nor clickable.
    for (std::size_t i = mMessages.size(); i-- > 0 && mMessages[i].questionIndex != -1;) {
        DialogMessage& row = mMessages[i];
        const int top = mRowY + row.y;
        // The right and bottom edges are exclusive, so stacked rows never share a pixel: with the
        // template at 400, a row at 30 of height 25 covers 430 to 454.
        const bool over = mouseX >= mRowX && mouseX < mRowX + mRowWidth && mouseY >= top && mouseY < top + row.height;
        const std::size_t subject = static_cast<std::size_t>(row.questionIndex);
        const bool asked = subject < mSubjects.size() && mSubjects[subject].asked;
        row.colour = over ? (asked ? mQuestionGraySel : mQuestionSel) : (asked ? mQuestionGrayed : mQuestionDef);
        if (!over || !pressed || mDelay > 0.0f)
            continue;
        // A copy, because row refers into mMessages and the loop below removes that element. Only
        // the chosen question goes back into the log, after the last spoken line.
        const DialogMessage chosen = row;
        while (!mMessages.empty() && mMessages.back().questionIndex != -1)
            mMessages.pop_back();
        mMessages.push_back(chosen);
        mSelected = chosen.questionIndex;
        StackRowsFromLastRow();
        Hide();
        // The list has been rebuilt, so row and i no longer fit it and the walk must end here.
        return;
    }
}

void CDialogEventsAndSpeakPers::UpdateWheel()
{
    const Qorv::aInputServer* input = Input();
    // Besides the missing slider, this keeps out a log of one row, for which the step below would
    // divide by zero.
    if (!input || !IsSliderVisible() || mMessages.size() <= 1)
        return;
    const int notches = input->GetMouseWheel() / 120;
    if (notches == 0)
        return;
    // One notch moves by one row's share of the range: with five rows 1 / 4, so position 0.5
    // becomes 0.25. Wheel movement below 120 was already dropped by the integer division.
    const float step = static_cast<float>(notches) / static_cast<float>(mMessages.size() - 1);
    mSlider->SetPosition(mSlider->GetPosition() - step);
}

bool CDialogEventsAndSpeakPers::OnEndRender(const Qorv::GUI::EventArgs&)
{
    if (!mRowTemplate || !mName || !mText)
        return true;
    // Both x positions come from the layout and are kept; only the vertical place changes from row
    // to row.
    const int16_t nameX = mName->GetArea().x;
    const int16_t textX = mText->GetArea().x;
    mRowTemplate->SetVisible(true);
    for (const DialogMessage& row : mMessages) {
        // Rows wholly above or below the area are passed over, while a row partly in view is still
        // rendered.
        if (row.y + row.height < 0 || row.y > mRowHeight)
            continue;
        mName->SetPosition(nameX, static_cast<int16_t>(row.y));
        mName->SetText(row.name);
        mText->SetArea(textX, static_cast<int16_t>(row.y), mText->GetWidth(), static_cast<uint16_t>(row.height));
        mText->SetText(row.text);
        mText->SetTextColour(row.colour);
        mText->Update(0.0f);
        mRowTemplate->Render();
    }
    mRowTemplate->SetVisible(false);
    return true;
}

bool CDialogEventsAndSpeakPers::OnSliderMoved(const Qorv::GUI::EventArgs&)
{
    if (mSlider)
        Scroll(mSlider->GetPosition());
    return true;
}

// Close and Next exclude each other: a line that ends the run offers Close, any other offers Next.
// UpdateConversation passes moreLines as skip and runEnded as close.
void CDialogEventsAndSpeakPers::SetButtons(bool skip, bool close)
{
    DialogWidgets::SetVisible(mBtnSkip, skip);
    DialogWidgets::SetVisible(mBtnClose, close);
    DialogWidgets::SetVisible(mBtnNext, !close);
    DialogWidgets::SetVisible(mNextExt, true);
}

bool CDialogEventsAndSpeakPers::OnNext(const Qorv::GUI::EventArgs&)
{
    // Hiding is all it takes to step on, as UpdateConversation waits only while the window is
    // visible. During the delay after Start the click is ignored.
    if (mDelay <= 0.0f)
        Hide();
    return true;
}

// Drops any choice and sets mPending, so the following lines are logged without a stop for each.
// The skip lasts until Start, AttachScript, OnClose, ClearMessages or SetPending ends it.
bool CDialogEventsAndSpeakPers::OnSkip(const Qorv::GUI::EventArgs&)
{
    mSelected = -1;
    mQuestionContext.clear();
    Hide();
    mPending = true;
    return true;
}

bool CDialogEventsAndSpeakPers::OnClose(const Qorv::GUI::EventArgs&)
{
    // Must be worked out before the rows and subjects are cleared below. No subjects but some rows
    // means that the player closed on a spoken line, not on questions.
    mClosedOnALine = mSubjects.empty() && !mMessages.empty();
    mMessages.clear();
    mPending = false;
    mSelected = -1;
    mQuestionContext.clear();
    Hide();
    mSubjects.clear();
    return true;
}

std::wstring CDialogEventsAndSpeakPers::GetCurrentQuestion() const
{
    // mSelected can outlive its subjects, because a new spoken line clears mSubjects but not the
    // index. The result is then empty, so a choice has to be read before the next line is added.
    if (mSelected < 0 || mSelected >= static_cast<int>(mSubjects.size()))
        return {};
    return mSubjects[static_cast<std::size_t>(mSelected)].key;
}

std::wstring CDialogEventsAndSpeakPers::GetQuestionContext() const
{
    return mQuestionContext;
}

bool CDialogEventsAndSpeakPers::IsOpen() const
{
    return IsVisible();
}

void CDialogEventsAndSpeakPers::SetPending(bool pending)
{
    mPending = pending;
}

bool CDialogEventsAndSpeakPers::IsPending() const
{
    return mPending;
}

void CDialogEventsAndSpeakPers::ClearMessages()
{
    mMessages.clear();
    mPending = false;
}

void CDialogEventsAndSpeakPers::Reset()
{
    ClearMessages();
    ReleasePortrait();
    ShowImage(mPortraitWidget, nullptr);
}

void CDialogEventsAndSpeakPers::ShowDialogImage(const std::wstring& imageName, const std::wstring& resourceGroup)
{
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    const auto* image = resources ? static_cast<const Qorv::aImage*>(
                                        resources->GetResource(imageName, resourceGroup, Qorv::ResKind::Image, false))
                                  : nullptr;
    // When the image is not found, the picture shown before stays as it was.
    if (!image || !mPicture || !m_widget)
        return;
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    const int areaHeight = mMessagesList ? mMessagesList->GetHeight() : 0;
    // Centres the image across the window and within the height left by the messages list. In a
    // window of 1024 x 768 with a list 168 high, an image of 400 x 300 lands at x 312, y 150.
    mPicture->SetArea(static_cast<int16_t>(m_widget->GetWidth() / 2 - width / 2),
                      static_cast<int16_t>((m_widget->GetHeight() - areaHeight) / 2 - height / 2),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    ShowImage(mPicture, image);
    mPicture->SetVisible(true);
}

void CDialogEventsAndSpeakPers::HideDialogImage()
{
    ShowImage(mPicture, nullptr);
    DialogWidgets::SetVisible(mPicture, false);
}
