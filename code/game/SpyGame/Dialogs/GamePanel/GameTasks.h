#pragma once
// CGameTasks: the task window "SPY2_TasksPanel": scripted task lines (string ids of the investigation's
// text group) typed out and struck through, sliding in and out, with a puzzle-help mode. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <cstdint>
#include <string>

namespace Qorv::aSerialize {
class aSerializeUnit;
}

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
    void ToggleHelp();
    bool IsTaskAnimating() const;
    void Update(float dt);
    bool HitTest(int x, int y) const;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
};
