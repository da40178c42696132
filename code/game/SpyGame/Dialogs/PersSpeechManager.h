#pragma once
// CPersSpeechManager: the queue of speech panels (a speaker's icon, a panel and a text) shown one after the
// other over the game panel; a line of another conversation waits behind the lines queued, each shown in turn.
// One instance (singleton). Main thread only.
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/gfx/a_text_sprite.h"
#include "qorv/util/a_short_rect.h"
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Qorv {
class aImage;
}

class CPersSpeechManager : public Qorv::Templates::aSingleton<CPersSpeechManager> {
public:
    // AddSpeech y modes besides a plain y: the manager's default height and its close-up height.
    static constexpr int kDefaultY = -1;
    static constexpr int kCloseUpY = -2;
    // The strips of a panel's text lines are this far apart when drawn.
    static constexpr int kStripPitch = 25;

    enum PanelState : int32_t { PANEL_NEW = 0, PANEL_FADING_IN = 1, PANEL_SHOWN = 2, PANEL_FADING_OUT = 3, PANEL_DONE = 4 };

    struct SpeechPanel {
        const Qorv::aImage* icon = nullptr;  // "sp_icon_<speaker>", group "Speech"; not owned
        const Qorv::aImage* panel = nullptr; // "sp_panel"
        Qorv::aTextSprite text;
        std::vector<Qorv::aShortRect> strips; // source rectangles of the panel image, one per text line
        float x = 0.0f;
        float y = 0.0f;
        int32_t state = PANEL_NEW;
        float alpha = 0.0f;
        std::wstring key;
        std::wstring group;
        float iconHalfWidth = 0.0f;
        float textTop = 0.0f;
    };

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
    // Whether the last Update's click dismissed a shown panel: that click belongs to the panel alone.
    bool TookClick() const { return mTookClick; }
    void Draw();

    const std::list<SpeechPanel>& GetQueue() const { return mQueue; }
    // The conversation of the last line queued: its key up to the first digit, then its string group; empty once
    // the queue is. Each panel keeps its own line's key and group.
    const std::wstring& GetSpeechGroup() const { return mSpeechGroup; }

private:
    // False when the key has no speaker, an image or the string is missing (no font only leaves the text out).
    bool BuildPanel(SpeechPanel& panel, const std::wstring& key, const std::wstring& group, int yMode) const;
    void UpdatePanel(SpeechPanel& panel, float dt);
    void DrawPanel(const SpeechPanel& panel) const;

    std::list<SpeechPanel> mQueue;
    std::wstring mSpeechGroup;
    bool mTookClick = false;
    QE_Settings::SPEECH::Settings mSettings;
};
