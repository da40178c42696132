#pragma once
// The loading screen: the GUI window "LoadingScreen" with a background per investigation, a caption, a
// progress bar with a moving bullet and smoke; it starts the resource manager's batch load, steps it
// within 1/25 s per frame and reports once that the load has finished. Main thread only (the resource
// manager may load on its own threads; only its progress is read here).
#include "qorv/util/a_vector2.h"
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv {
class aFont;
class aImage;
class aResManager;
namespace GUI {
class EventConnection;
class Widget;
struct EventArgs;
} // namespace GUI
} // namespace Qorv

class CResLoader : public Qorv::Templates::aSingleton<CResLoader> {
public:
    enum State : int32_t { STATE_CONSTRUCTED = 0, STATE_READY = 1, STATE_PREPARED = 2, STATE_LOADING = 3, STATE_FINISHED = 4 };

    // One line of the caption: its text and where it starts (left end, vertical centre).
    struct Caption {
        std::wstring text;
        Qorv::aVector2 position;
    };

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
    int32_t GetState() const { return mState; }
    // The window "LoadingScreen" (owned by the GUI server): its owners hide it and draw it through the
    // GUI while the state is 2 to 4.
    Qorv::GUI::Widget* GetWindow() const { return mWindow; }

    float GetProgress() const { return mProgress; }
    // The drawn length of the bar in pixels: the progress times the "Tag" of "Bar".
    int32_t GetProgressLength() const { return mProgressLength; }
    const Caption& GetFirstCaption() const { return mFirst; }
    const Caption& GetSecondCaption() const { return mSecond; }
    // Draws the bar, the bullet and the caption (the window's EndRender does this every frame).
    void DrawProgress() const;

    // The height that fits a picture of the size to the screen width; 0 for an empty picture.
    static int32_t FitHeight(int32_t screenWidth, int32_t imageWidth, int32_t imageHeight);

private:
    void FindWidgets();
    void FitSmoke();
    void ComposeCaption(const std::wstring& investigation, const std::wstring& room);
    void ShowBackground(const std::wstring& investigation);
    void ClearBackground();
    bool OnEndRender(const Qorv::GUI::EventArgs& args);
    float TextWidth(const std::wstring& text) const;
    // A colour property of "TextArea" as ARGB ("TextNormalColor", "TextDisabledColor"); white when unset.
    uint32_t TextColour(const wchar_t* property) const;
    // The normal image of a static image widget; null when none.
    static const Qorv::aImage* WidgetImage(const Qorv::GUI::Widget* widget);

    int32_t mState = STATE_CONSTRUCTED;
    Qorv::aResManager* mResManager = nullptr;
    Qorv::GUI::Widget* mWindow = nullptr;
    Qorv::GUI::Widget* mLogo = nullptr;
    Qorv::GUI::Widget* mBackgroundWidget = nullptr;
    Qorv::GUI::Widget* mBar = nullptr;
    Qorv::GUI::Widget* mBullet = nullptr;
    Qorv::GUI::Widget* mSmoke = nullptr;
    Qorv::GUI::Widget* mTextArea = nullptr;
    const Qorv::aImage* mBarImage = nullptr;
    const Qorv::aImage* mBulletImage = nullptr;
    std::unique_ptr<Qorv::aImage> mBackground;
    Qorv::GUI::EventConnection* mEndRender = nullptr;
    int32_t mProgressLength = 0;
    Qorv::aFont* mFont = nullptr;
    bool mFontLookedUp = false;
    Caption mFirst;
    Caption mSecond;
    float mProgress = 0.0f;
};
