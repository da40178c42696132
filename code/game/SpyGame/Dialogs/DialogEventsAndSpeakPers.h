#pragma once
// CDialogEventsAndSpeakPers: the conversation window "PersDialogWindow": a scrolling log of spoken lines
// with speaker names, portraits and colours, the questions the player may ask, and the buttons that step,
// skip or close the dialogue. It steps the attached room script frame by frame. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <string>
#include <vector>

class GameDialogSet;
class cDialogEvents;

// A question offered to the player: its subject key and whether it was asked already.
struct DialogSubject {
    std::wstring key;
    bool asked = false;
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
    bool AttachScript(cDialogEvents* script, const std::wstring& personageName, const std::wstring& roomName,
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
    bool IsOpen() const;
    void SetPending(bool pending);
    bool IsPending() const;
    void ClearMessages();
    void Reset();
    void ShowDialogImage(const std::wstring& imageName, const std::wstring& resourceGroup);
    void HideDialogImage();

private:
    GameDialogSet* mDialogSet = nullptr;
    std::wstring mQuestionContext;
    std::wstring mCurrentQuestion;
    bool mPending = false;
    cDialogEvents* mScript = nullptr;
    std::wstring mPersonageName;
    std::wstring mRoomName;
    std::wstring mTextGroup;
};
