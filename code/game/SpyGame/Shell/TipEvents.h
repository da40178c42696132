#pragma once
// The investigation's tip timer, saved as the entity "<TipEvents>". Main thread only.
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>

class CDialogSpyGamePanel;
class CInvestigation;

class CTipEvents : public Qorv::aSerialize::aSerializeEntity {
public:
    CTipEvents();
    CTipEvents(const CTipEvents&) = delete;
    CTipEvents& operator=(const CTipEvents&) = delete;
    ~CTipEvents();

    // Stores the game panel and the investigation (both borrowed) and becomes ready.
    void Init(CDialogSpyGamePanel* gamePanel, CInvestigation* investigation);
    // The delay becomes 1.5 s.
    void ResetDelay();
    // Writes or reads the delay (4 raw bytes).
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
    // The entity form (the version byte is the caller's).
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    bool IsReady() const { return mReady; }
    float GetDelay() const { return mDelay; }

private:
    bool mReady = false;
    CDialogSpyGamePanel* mGamePanel = nullptr;
    CInvestigation* mInvestigation = nullptr;
    float mDelay = 0.0f;
};
