#pragma once
// CGameTasks: the task window "SPY2_TasksPanel": scripted task lines (string ids of the investigation's
// text group) typed out and struck through, sliding in and out, with a puzzle-help mode. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"
#include "qorv_base/math/a_interpolator.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Qorv {
class aFont;
class aImage;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}
namespace Qorv::GUI {
struct EventArgs;
}

// A text wrapped to a width and revealed character by character. Wrapping and drawing measure with the
// same metric: glyph advances, kerning and spacings, scaled by the widget's font size.
struct TaskText {
    struct Line {
        uint32_t first = 0;
        uint32_t count = 0;
        float width = 0.0f;
    };
    std::wstring text;
    const Qorv::GUI::Widget* widget = nullptr;
    Qorv::aFont* font = nullptr;
    uint32_t visible = 0;
    float height = 0.0f;
    std::vector<Line> lines;

    // Lays the text out within widthLimit; every character visible.
    void Wrap(const std::wstring& value, const Qorv::GUI::Widget* textWidget, float widthLimit);
    // The widget's font size: the wrapping measures with it; the drawing does not scale.
    float Scale() const;
    // The pitch between wrapped lines: the font's line height and line gap plus the widget's line spacing.
    float LinePitch() const;
    void Draw(float x, float y, uint32_t colour) const;
};

class CGameTasks : public CDialogBase {
public:
    enum SlideState : int32_t {
        SLIDE_CLOSED = 0,
        SLIDE_OPEN = 1,
        SLIDE_OPENING = 2,
        SLIDE_CLOSING = 3,
        SLIDE_CLOSING_TO_TASKS = 4,
        SLIDE_CLOSING_TO_HELP = 5,
    };

    CGameTasks();
    ~CGameTasks() override;

    // Clears the new-tasks flag.
    void Show() override;
    // Settles every line; struck lines leave the window and their ids are kept as completed.
    void Hide() override;

    void Init(Qorv::GUI::Widget* gamePanelWindow);
    bool AddTask(const std::wstring& taskId);
    // Marks a task complete (starts its strike-through).
    bool DelTask(const std::wstring& taskId);
    bool TaskExists(const std::wstring& taskId) const;
    bool IsTaskComplete(const std::wstring& taskId) const;
    // Closes at once and removes every line.
    void ClearAllTasks();
    bool HasNewTasks() const;
    void ShowTasks(bool show, bool force);
    // Opens the help with the current room's text, or closes it; over the open task list it closes that first.
    void ToggleHelp();
    bool IsTaskAnimating() const;
    void Update(float dt);
    bool HitTest(int x, int y) const;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    // Line states.
    enum LineState : int32_t { LINE_APPEARING = 0, LINE_SHOWN = 1, LINE_STRIKING = 2, LINE_STRUCK = 3 };
    struct TaskLine {
        std::vector<Qorv::aImage*> stateImages; // not owned; null when missing
        Qorv::aImage* strikeImage = nullptr;
        float iconWidth = 0.0f;
        float iconHeight = 0.0f;
        TaskText text;
        float strikeLength = 0.0f;
        int32_t state = LINE_APPEARING;
        float timer = 0.0f;
        std::wstring id;
    };

    int32_t GetSlideState() const { return mState; }
    float GetProgress() const { return mProgress; }
    bool IsHelpMode() const { return mHelpMode; }
    const std::list<TaskLine>& GetLines() const { return mLines; }
    const std::vector<std::wstring>& GetCompletedIds() const { return mCompleted; }

private:
    void RefreshCaptions();
    void MoveToProgress();
    // Images, text and strike length of a line from its id.
    void BuildLine(TaskLine& line) const;
    // Advances one line; true when the next line may advance too.
    bool AdvanceLine(TaskLine& line, float dt) const;
    void DrawLine(const TaskLine& line, float x, float y) const;
    TaskLine* FindLine(const std::wstring& id);
    const TaskLine* FindLine(const std::wstring& id) const;
    bool IsCompletedId(const std::wstring& id) const;
    bool OnDrawLines(const Qorv::GUI::EventArgs& args);

    Qorv::GUI::Widget* mTextRegion = nullptr;
    Qorv::GUI::Widget* mCaptionHelp = nullptr;
    Qorv::GUI::Widget* mCaptionTask = nullptr;
    Qorv::Math::aInterpolator<float> mSlide;
    float mSymbolSpeed = 0.1f;
    float mStrikeSpeed = 500.0f;
    float mStrikeLineDelta = 0.0f;
    float mNextTaskYOffset = 0.0f;
    std::list<TaskLine> mLines;
    std::vector<std::wstring> mCompleted;
    bool mNewTasks = false;
    int32_t mState = SLIDE_CLOSED;
    float mProgress = 0.0f;
    bool mHelpMode = false;
};
