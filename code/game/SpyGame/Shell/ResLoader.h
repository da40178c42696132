#pragma once
// The loading screen: the GUI window "LoadingScreen" with a background per investigation, a caption, a
// progress bar with a moving bullet and smoke; it starts the resource manager's batch load, steps it
// within 1/25 s per frame and reports once that the load has finished. Main thread only (the resource
// manager may load on its own threads; only its progress is read here).
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>
#include <string>

namespace Qorv::GUI {
class Widget;
}

class CResLoader : public Qorv::Templates::aSingleton<CResLoader> {
public:
    enum State : int32_t { STATE_CONSTRUCTED = 0, STATE_READY = 1, STATE_PREPARED = 2, STATE_LOADING = 3, STATE_FINISHED = 4 };

    CResLoader();
    ~CResLoader();

    // One-time set-up: loads the loading screen's own files and layout at once.
    void Init();
    // Prepares the window for the investigation (and room); empty names mean none.
    void ChooseBackground(const std::wstring& investigation, const std::wstring& room);
    void StartLoading();
    // Steps the load; the caller sees STATE_FINISHED exactly once per load.
    int32_t Update(float elapsedSeconds);
    // Recomputes the progress without stepping the load.
    void RefreshProgress();
    int32_t GetState() const;
    // The window "LoadingScreen" (owned by the GUI server): its owners hide it and draw it through the
    // GUI while the state is 2 to 4.
    Qorv::GUI::Widget* GetWindow() const;
};
