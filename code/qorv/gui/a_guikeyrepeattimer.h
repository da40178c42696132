#pragma once
// Repeat timing of held keys and buttons: an entry answers true on the frame its input goes down, again
// once the first delay has passed, then every interval while it stays down. Three banks keyed by
// index: keyboard scan codes, mouse buttons and the input server's further states after its keys.
//
//     KeyRepeatTimer timer (0.3f, 0.05f);   each frame: timer.Update (dt);
//     if (timer.Query (timer.GetKeyEntry (200), input.IsKeyDown (200))) ... // Up
//
// Main thread only.
#include <cstdint>
#include <map>

namespace Qorv {
class aInputServer;
}

class KeyRepeatTimer {
public:
    struct Entry {
        float clock = 0.0f;
        bool down = false;
        bool first = false; // the first delay is still running
        bool fire = false;  // the answer of this frame
    };
    using Bank = std::map<int, Entry>;

    // The application's input server is read by Update.
    KeyRepeatTimer(float firstDelay, float interval);

    // Advances every entry of every bank by dt with the input server's state of its index.
    void Update(float dt);
    // When the entry's down flag differs from `downNow`, it is first advanced by 0 s with that state;
    // the answer is the entry's fire flag.
    bool Query(Entry& entry, bool downNow);

    // The entry of an index, made on first use.
    Entry& GetKeyEntry(int scanCode) { return mKeys[scanCode]; }
    Entry& GetButtonEntry(int button) { return mButtons[button]; }
    Entry& GetExtraEntry(int index) { return mExtra[index]; }

    // One step of an entry with its input's state.
    void Advance(Entry& entry, float dt, bool down) const;

private:
    void UpdateBank(Bank& bank, const Qorv::aInputServer* input, float dt, int kind);

    float mFirstDelay;
    float mInterval;
    Bank mKeys;
    Bank mButtons;
    Bank mExtra;
};
