#pragma once
// What the game panel asks of the running investigation: its name (the string group of the task texts),
// its current room, whether find-all mode is on, whether a room transition runs and whether a room, its
// conversation or the map is being played. The investigation implements it; deriving registers it for the
// investigation's lifetime, so the panel finds the running one (GamePanel::Investigation). Main thread only.
#include "qorv_base/templates/a_singleton.h"

#include <string>

class CRoomBase;

class PanelInvestigation : public Qorv::Templates::aSingleton<PanelInvestigation> {
public:
    virtual const std::wstring& GetName() const = 0;
    virtual CRoomBase* GetCurrentRoom() const = 0;
    virtual bool IsFindAllMode() const = 0;
    virtual bool IsTransitionRunning() const = 0;
    virtual bool IsPlayingRoomOrMap() const = 0;

protected:
    PanelInvestigation() = default;
    ~PanelInvestigation() = default;
};
