/*
 * Turns held inputs into repeated pulses. Update steps the entries already made in the three banks
 * once per frame from the input server's states, and Query returns the resulting pulse. All state
 * changes go through Advance, so both paths follow the same timing.
 */
#include "qorv/gui/a_guikeyrepeattimer.h"

#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"

using Qorv::aInputServer;

namespace {

enum BankKind { KeysBank, ButtonsBank, ExtraBank };

bool IsDownState(int32_t state)
{
    return state == aInputServer::STATE_PRESSED || state == aInputServer::STATE_HELD;
}

bool IsInputDown(const aInputServer* input, int kind, int index)
{
    // A missing server or an index outside its bank reads as up.
    if (!input || index < 0) return false;
    switch (kind) {
    case KeysBank: return index < aInputServer::kKeyCount && IsDownState(input->mKeyStates[index]);
    case ButtonsBank: return index < aInputServer::kButtonCount && IsDownState(input->mButtonStates[index]);
    // These states follow the keys in the same array, so index 0 reads element kKeyCount.
    default:
        return index < aInputServer::kExtraStates && IsDownState(input->mKeyStates[aInputServer::kKeyCount + index]);
    }
}

} // namespace

KeyRepeatTimer::KeyRepeatTimer(float firstDelay, float interval) : mFirstDelay(firstDelay), mInterval(interval) {}

void KeyRepeatTimer::Update(float dt)
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    const aInputServer* input = app ? app->GetInputServer() : nullptr;
    UpdateBank(mKeys, input, dt, KeysBank);
    UpdateBank(mButtons, input, dt, ButtonsBank);
    UpdateBank(mExtra, input, dt, ExtraBank);
}

void KeyRepeatTimer::UpdateBank(Bank& bank, const aInputServer* input, float dt, int kind)
{
    for (auto& [index, entry] : bank)
        Advance(entry, dt, IsInputDown(input, kind, index));
}

bool KeyRepeatTimer::Query(Entry& entry, bool downNow)
{
    // Lets an entry made this frame fire at once instead of waiting for the next Update.
    if (entry.down != downNow) Advance(entry, 0.0f, downNow);
    return entry.fire;
}

void KeyRepeatTimer::Advance(Entry& entry, float dt, bool down) const
{
    if (!down) {
        entry.down = false;
        entry.fire = false;
        return;
    }
    if (!entry.down) {
        entry.clock = 0.0f;
        entry.first = true;
        entry.down = true;
        entry.fire = true;
        return;
    }
    const float period = entry.first ? mFirstDelay : mInterval;
    entry.clock += dt;
    entry.fire = period <= entry.clock;
    if (entry.fire) {
        // The overshoot is carried over to hold the rate: a clock of 0.32 against a delay of 0.3
        // keeps 0.02. One step fires at most once, however large dt is.
        entry.clock -= period;
        entry.first = false;
    }
}
