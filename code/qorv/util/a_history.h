#pragma once
// Undo and redo of reversible events: AddEvent records what was just done, Undo reverses the newest
// recorded event and moves it to the redo list, Redo does it again; a new event clears the redo list.
// Past the limit, each AddEvent drops the oldest event (one), so a lowered limit is reached step by
// step. Main thread only.
#include <cstdint>
#include <deque>
#include <memory>

namespace Qorv::Utils {

class aHistory {
public:
    class aEvent {
    public:
        virtual ~aEvent() = default;
        virtual void Undo() = 0;
        virtual void Redo() = 0;
    };

    // The opposite of the event it owns: undoing it redoes that event and the other way round.
    class aEventReverser : public aEvent {
    public:
        explicit aEventReverser(std::unique_ptr<aEvent> event) : mEvent(std::move(event)) {}
        void Undo() override;
        void Redo() override;

    private:
        std::unique_ptr<aEvent> mEvent;
    };

    explicit aHistory(uint32_t limit);
    virtual ~aHistory();
    aHistory(const aHistory&) = delete;
    aHistory& operator=(const aHistory&) = delete;

    // Null is ignored. When the list then holds more than the limit, the oldest event is deleted (one);
    // every redo event is deleted.
    void AddEvent(std::unique_ptr<aEvent> event);
    // Nothing when there is nothing to undo / redo.
    void Undo();
    void Redo();
    void Clear();

    // Trims nothing now; each later AddEvent drops one event while the list is past it.
    void SetLimit(uint32_t limit) { mLimit = limit; }
    uint32_t GetLimit() const { return mLimit; }
    std::size_t GetUndoCount() const { return mUndo.size(); }
    std::size_t GetRedoCount() const { return mRedo.size(); }

private:
    // Newest first.
    std::deque<std::unique_ptr<aEvent>> mUndo;
    std::deque<std::unique_ptr<aEvent>> mRedo;
    uint32_t mLimit;
};

} // namespace Qorv::Utils
