#pragma once
// What the personages' task helper tells the game panel at run time: the current room's task title or
// list changed, or the task list is to be shown again. The in-game dialog set implements it for its game
// panel and is handed to the helper. Main thread only.
#include <string>

class PersonageTaskPanel {
public:
    virtual void RoomTaskTitleChanged(const std::wstring& title, const std::wstring& roomName) = 0;
    virtual void RoomTaskListChanged() = 0;
    virtual void TaskListChanged() = 0;

protected:
    ~PersonageTaskPanel() = default;
};
