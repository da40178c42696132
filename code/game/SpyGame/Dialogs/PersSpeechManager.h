#pragma once
// CPersSpeechManager: the queue of speech panels (a speaker's icon, a panel and a text) shown one after the
// other over the game panel; a speech of another conversation drops the queue. One instance (singleton).
// Main thread only.
#include "qorv_base/templates/a_singleton.h"

#include <string>

class CPersSpeechManager : public Qorv::Templates::aSingleton<CPersSpeechManager> {
public:
    // AddSpeech y modes besides a plain y: the manager's default height and its close-up height.
    static constexpr int kDefaultY = -1;
    static constexpr int kCloseUpY = -2;

    CPersSpeechManager();
    virtual ~CPersSpeechManager();
    CPersSpeechManager(const CPersSpeechManager&) = delete;
    CPersSpeechManager& operator=(const CPersSpeechManager&) = delete;

    // Copies the "Speech" settings.
    void Init();
    void AddSpeech(const std::wstring& textKey, const std::wstring& stringGroup, int yMode);
    // The queue is empty.
    bool IsIdle() const;
    // A panel fades in or shows, or more than one is queued.
    bool IsBusy() const;
    void Clear();
    void Update(float dt);
    void Draw();
};
