#pragma once
// CDialogEventsAndSpeakPers: the conversation window "PersDialogWindow": a scrolling log of spoken lines
// with speaker names, portraits and colours, the questions the player may ask, and the buttons that step,
// skip or close the dialogue. It steps the attached room script frame by frame. Main thread only.
#include "game/SpyGame/Dialogs/ConversationScript.h"
#include "game/SpyGame/Shell/DialogBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameDialogSet;

namespace Qorv {
class aImage;
}
namespace Qorv::GUI {
class Slider;
class StaticText;
} // namespace Qorv::GUI

// A question offered to the player: its subject key and whether it was asked already.
struct DialogSubject {
    std::wstring key;
    bool asked = false;
};

// One row of the log: a spoken line (questionIndex -1) or a question (the index of its subject).
struct DialogMessage {
    int y = 0; // relative to the row template
    std::wstring name;
    std::wstring text;
    uint32_t colour = 0; // ARGB
    int height = 0;
    int questionIndex = -1;
};

class CDialogEventsAndSpeakPers : public CDialogBase {
public:
    CDialogEventsAndSpeakPers();
    ~CDialogEventsAndSpeakPers() override;

    // The base Hide, then the portrait image is released.
    void Hide() override;
    // Finds the window and its widgets, loads the colours map ("ColorsMap").
    virtual void Init(GameDialogSet* dialogSet);

    // Attaches the room's script and the names; always true.
    bool AttachScript(ConversationScript* script, const std::wstring& personageName, const std::wstring& roomName,
                      const std::wstring& textGroup);
    // One frame of the attached dialogue; false only when the script has nothing more to run and the
    // window is hidden. transitionRunning holds messages back while a room transition runs.
    bool UpdateConversation(float dt, bool transitionRunning);
    // Appends a row: a spoken line (questionIndex -1) or a question.
    void AddMessage(const std::wstring& textGroup, const std::wstring& roomGroup, const std::wstring& speakerKey,
                    const std::wstring& textKey, int questionIndex);
    // Offers the subjects as questions.
    void Start(const std::vector<DialogSubject>& subjects, const std::wstring& questionContext,
               const std::wstring& roomName);
    // Questions appear, hover and choice, mouse wheel; only while visible.
    void Update(float dt);
    void SetButtons(bool skip, bool close);
    // The subject key of the chosen question, or empty.
    std::wstring GetCurrentQuestion() const;
    // The dialogue holder's name given to Start.
    std::wstring GetQuestionContext() const;
    void ClearQuestionContext() { mQuestionContext.clear(); }
    // "BtnClose" was pressed over a spoken line, and no line or question has shown since (the script
    // attached anew clears it): the player ended the conversation there.
    bool IsClosedOnALine() const { return mClosedOnALine; }
    bool IsOpen() const;
    void SetPending(bool pending);
    bool IsPending() const;
    void ClearMessages();
    void Reset();
    void ShowDialogImage(const std::wstring& imageName, const std::wstring& resourceGroup);
    void HideDialogImage();

    const std::vector<DialogMessage>& GetMessages() const { return mMessages; }
    // Scrolls the log to the position p (0 top, 1 bottom), as the slider's "PositionChanged" does.
    void Scroll(float position);
    // The speaker key of a subject key: the part after its last "_", else "Def_Question".
    static std::wstring SpeakerOfSubject(const std::wstring& subjectKey);

private:
    bool OnEndRender(const Qorv::GUI::EventArgs& args);
    bool OnSliderMoved(const Qorv::GUI::EventArgs& args);
    bool OnClose(const Qorv::GUI::EventArgs& args);
    bool OnSkip(const Qorv::GUI::EventArgs& args);
    bool OnNext(const Qorv::GUI::EventArgs& args);
    void Bind(Qorv::GUI::Widget* widget, const wchar_t* event,
              bool (CDialogEventsAndSpeakPers::*handler)(const Qorv::GUI::EventArgs&));
    void ShowPortrait(const std::wstring& speakerKey);
    void ReleasePortrait();
    void LayOutWindow();
    void StackRowsFromLastRow();
    void UpdateQuestionRows();
    void UpdateWheel();
    int RowsHeight() const;
    bool IsSliderVisible() const;
    uint32_t RowColour(const std::wstring& name) const;

    GameDialogSet* mDialogSet = nullptr;
    Qorv::GUI::Widget* mMessagesList = nullptr;   // "messages_list"
    Qorv::GUI::Widget* mRowTemplate = nullptr;    // "dialog_back"
    Qorv::GUI::Widget* mName = nullptr;           // "msgName"
    Qorv::GUI::StaticText* mText = nullptr;       // "msgText"
    Qorv::GUI::Widget* mPortraitWidget = nullptr; // "persImage"
    Qorv::GUI::Widget* mPicture = nullptr;        // "dialogImage"
    Qorv::GUI::Widget* mBtnClose = nullptr;
    Qorv::GUI::Widget* mBtnSkip = nullptr;
    Qorv::GUI::Widget* mNextExt = nullptr;
    Qorv::GUI::Widget* mBtnNext = nullptr;
    Qorv::GUI::Slider* mSlider = nullptr; // "messages_slider"
    int16_t mRowX = 0; // the row template's screen place and size; its height is the log's visible height
    int16_t mRowY = 0;
    int16_t mRowWidth = 0;
    int16_t mRowHeight = 0;
    uint32_t mQuestionDef = 0;
    uint32_t mQuestionGrayed = 0;
    uint32_t mQuestionSel = 0;
    uint32_t mQuestionGraySel = 0;
    std::vector<DialogMessage> mMessages;
    std::map<std::wstring, uint32_t> mColours; // speaker key -> ARGB
    std::vector<DialogSubject> mSubjects;
    std::wstring mQuestionContext;
    std::wstring mStartRoomName;
    std::wstring mLastTextGroup;
    int mSelected = -1;
    float mDelay = 0.0f;
    bool mPending = false;
    bool mClosedOnALine = false;
    std::unique_ptr<Qorv::aImage> mPortrait;
    ConversationScript* mScript = nullptr;
    std::wstring mPersonageName;
    std::wstring mRoomName;
    std::wstring mTextGroup;
};
