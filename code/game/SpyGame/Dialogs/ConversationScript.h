#pragma once
// What the conversation window asks of the room script it runs: one step of the script, and the line it
// stopped at. A room's event script implements it and is attached to the window. Main thread only.
#include <string>

class ConversationScript {
public:
    struct Line {
        // Whether more lines follow, whether the run ended with this step, whether it stopped at a spoken line.
        bool moreLines = false;
        bool runEnded = false;
        bool isMessage = false;
        std::wstring speaker;
        std::wstring textId;
    };

    // Runs the script up to its next line or wait (lines held back when holdMessages); false when it has
    // nothing to run.
    virtual bool StepConversation(float dt, bool holdMessages, Line& line) = 0;

protected:
    ~ConversationScript() = default;
};
