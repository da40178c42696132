#include "qorv/util/a_history.h"

namespace Qorv::Utils {

void aHistory::aEventReverser::Undo()
{
    if (mEvent)
        mEvent->Redo();
}

void aHistory::aEventReverser::Redo()
{
    if (mEvent)
        mEvent->Undo();
}

aHistory::aHistory(uint32_t limit) : mLimit(limit) {}

aHistory::~aHistory()
{
    Clear();
}

void aHistory::AddEvent(std::unique_ptr<aEvent> event)
{
    if (!event)
        return;
    mUndo.push_front(std::move(event));
    // One event at most: after the limit was lowered the list shrinks by one a step (it never grows).
    if (mUndo.size() > mLimit)
        mUndo.pop_back();
    mRedo.clear();
}

void aHistory::Undo()
{
    if (mUndo.empty())
        return;
    mRedo.push_front(std::move(mUndo.front()));
    mUndo.pop_front();
    mRedo.front()->Undo();
}

void aHistory::Redo()
{
    if (mRedo.empty())
        return;
    mUndo.push_front(std::move(mRedo.front()));
    mRedo.pop_front();
    mUndo.front()->Redo();
}

void aHistory::Clear()
{
    mUndo.clear();
    mRedo.clear();
}

} // namespace Qorv::Utils
