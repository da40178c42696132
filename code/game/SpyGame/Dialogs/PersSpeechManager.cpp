/*
 * Queues lines of speech and plays them one at a time, each as an icon with text on strips cut
 * from a panel image. AddSpeech has BuildPanel resolve the resources and lay everything out in
 * advance; Update then moves the first unfinished panel through fade-in, shown and fade-out, and
 * Draw shows that same panel. Finished panels stay in the queue until all are done, and then the
 * queue is emptied as a whole. Init has to load the settings before a line is added, since the
 * layout is computed from them only once.
 */
#include "game/SpyGame/Dialogs/PersSpeechManager.h"

#include "game/SpyGame/Dialogs/GamePanel/PanelWidgets.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gfx/a_image.h"
#include "qorv/input/a_input_server.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

const std::wstring kSpeechGroup = L"Speech";
// Fades in and out in a third of a second.
constexpr float kFadeRate = 3.0f;

// The key up to its first decimal digit ("" without a digit).
std::wstring PrefixOf(const std::wstring& key)
{
    // For "intro12_anna" the result is "intro".
    const std::size_t digit = key.find_first_of(L"0123456789");
    return digit == std::wstring::npos ? std::wstring() : key.substr(0, digit);
}

uint32_t White(float alpha)
{
    return Qorv::MakeColorARGB(std::clamp(alpha, 0.0f, 1.0f), 1.0f, 1.0f, 1.0f);
}

// An integer pixel value in T's range, its nearest bound beyond it.
template <class T>
T Clamped(int64_t value)
{
    return static_cast<T>(std::clamp<int64_t>(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// The smallest rectangle that covers both: {0, 0, 80, 80} and {40, -10, 200, 50} give {0, -10,
// 240, 90}. Left and top are each one of the inputs and so fit 16 bits, while the joined width and
// height may not and are clamped.
Qorv::aShortRect Join(const Qorv::aShortRect& a, const Qorv::aShortRect& b)
{
    const int left = std::min<int>(a.x, b.x);
    const int top = std::min<int>(a.y, b.y);
    const int right = std::max<int>(a.x + a.width, b.x + b.width);
    const int bottom = std::max<int>(a.y + a.height, b.y + b.height);
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), Clamped<uint16_t>(right - left),
            Clamped<uint16_t>(bottom - top)};
}

} // namespace

CPersSpeechManager::CPersSpeechManager() = default;

CPersSpeechManager::~CPersSpeechManager() = default;

void CPersSpeechManager::Init()
{
    // Starts from the defaults, so a repeated Init carries nothing over from the previous
    // settings.
    mSettings = QE_Settings::SPEECH::Settings{};
    QE_Settings::SPEECH::GetSettings(mSettings);
    // A number that is not finite reads as a word that is not a number does ("LineHeight" 0, a pair its
    // default 0 0); finite extremes are bounded where they become pixels.
    using Qorv::Math::FiniteOr;
    mSettings.LineHeight = FiniteOr(mSettings.LineHeight, 10.0f);
    for (Qorv::aVector2* pair : {&mSettings.PanelTextOffsetLR, &mSettings.TextOffsetXY})
        *pair = {FiniteOr(pair->x, 0.0f), FiniteOr(pair->y, 0.0f)};
}

// Fills the panel from a key whose part after the last underscore names the speaker:
// "intro12_anna" uses the icon "sp_icon_anna". On false the panel may be half filled and the
// caller must discard it.
bool CPersSpeechManager::BuildPanel(SpeechPanel& panel, const std::wstring& key, const std::wstring& group,
                                    int yMode) const
{
    const std::size_t underscore = key.rfind(L'_');
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    if (underscore == std::wstring::npos || !resources)
        return false;
    const std::wstring speaker = key.substr(underscore + 1);
    panel.icon = dynamic_cast<const Qorv::aImage*>(
        resources->GetResource(L"sp_icon_" + speaker, kSpeechGroup, Qorv::ResKind::Image, false));
    panel.panel =
        dynamic_cast<const Qorv::aImage*>(resources->GetResource(L"sp_panel", kSpeechGroup, Qorv::ResKind::Image, false));
    if (!panel.icon || !panel.panel)
        return false;
    panel.iconHalfWidth = static_cast<float>(panel.icon->GetWidth() / 2);
    panel.textTop = static_cast<float>(panel.icon->GetHeight() / 2);

    // The given group is tried first, then the look-up is repeated with the group name cleared.
    // The text below must be read with whichever of the two succeeded.
    std::wstring stringGroup = group;
    if (!resources->GetResource(key, stringGroup, Qorv::ResKind::String, false)) {
        stringGroup.clear();
        if (!resources->GetResource(key, stringGroup, Qorv::ResKind::String, false))
            return false;
    }
    panel.key = key;
    // Keeps the group as the caller passed it, not the one the text was found in, because
    // AddSpeech compares it to recognise duplicates.
    panel.group = group;

    using Qorv::Math::SaturatingCast;
    // Finite margins may still add up to infinity.
    const float margins = Qorv::Math::FiniteOr(
        mSettings.PanelTextOffsetLR.x + mSettings.PanelTextOffsetLR.y + mSettings.TextOffsetXY.x, 0.0f);
    const int panelWidth = panel.panel->GetWidth();
    // A panel 400 wide with margins of 60 leaves 340 for the text. The subtraction is done in 64
    // bits because the margins may be saturated to the limits of int, and at least 1 pixel remains
    // for the wrapping.
    const int textWidth =
        std::clamp<int64_t>(int64_t{panelWidth} - SaturatingCast<int>(margins), 1, std::numeric_limits<uint16_t>::max());
    // A missing or unknown font leaves the text sprite without one: the panel shows no text.
    panel.text.mFont = resources->GetFont(mSettings.Font, L"", false);
    panel.text.mWordWrap = true;
    panel.text.mColour = White(0.0f);
    panel.text.SetSize(static_cast<uint16_t>(textWidth), 0, false);
    panel.text.SetText(resources->GetStringText(key, stringGroup, false));
    panel.text.SetStyle(nullptr);
    // Centres the text on the icon's height: an icon 80 high and a text 30 high give 40 - 15 = 25,
    // and a text taller than the icon gives a negative top. The height is valid only after font,
    // wrap, width and text are set.
    panel.textTop -= panel.text.GetTextHeight() / 2.0f;

    Qorv::aShortRect box{0, 0, panel.icon->GetWidth(), panel.icon->GetHeight()};
    panel.strips.clear();
    const auto& lines = panel.text.GetLines();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each wrapped line gets a strip just wide enough for it, cut from the right end of the
        // panel image. With a panel of 400, a line of 150 and margins of 60 the strip is 210 wide
        // and starts at 190, so short lines lose the image's left part and keep its right edge.
        const int stripWidth = std::clamp(SaturatingCast<int>(lines[i].width + margins), 0, panelWidth);
        panel.strips.push_back({static_cast<int16_t>(panelWidth - stripWidth), 0, static_cast<uint16_t>(stripWidth),
                                panel.panel->GetHeight()});
        const int64_t top = int64_t{SaturatingCast<int>(mSettings.LineHeight * static_cast<float>(i))} +
                            SaturatingCast<int>(panel.textTop);
        box = Join(box, {static_cast<int16_t>(panel.iconHalfWidth), Clamped<int16_t>(top),
                         static_cast<uint16_t>(stripWidth), panel.panel->GetHeight()});
    }
    // Centres icon and strips together: a box 424 wide on a 1024 screen starts at 300.
    panel.x = static_cast<float>((GamePanel::ScreenWidth() - box.width) / 2);
    // The two special modes take their row from the settings; any other value is the row itself. A
    // negative row ends up at 0.
    int y = yMode;
    if (yMode == kCloseUpY)
        y = mSettings.CoordY_CloseUp;
    else if (yMode == kDefaultY)
        y = mSettings.CoordY;
    panel.y = static_cast<float>(std::max(y, 0));
    panel.alpha = 0.0f;
    panel.state = PANEL_FADING_IN;
    return true;
}

// A line that has finished still counts as queued until Update empties the queue, so repeating it
// before then does nothing.
void CPersSpeechManager::AddSpeech(const std::wstring& textKey, const std::wstring& stringGroup, int yMode)
{
    // Any line joins the queue, of this conversation or another; one already queued is not queued again.
    for (const SpeechPanel& panel : mQueue)
        if (panel.key == textKey && panel.group == stringGroup)
            return;
    SpeechPanel& panel = mQueue.emplace_back();
    // Built in place at the end of the queue and removed again on failure, so a bad key leaves
    // neither a panel nor a changed mSpeechGroup.
    if (!BuildPanel(panel, textKey, stringGroup, yMode)) {
        mQueue.pop_back();
        Qorv::Log::LogError(L"CPersSpeechManager::AddSpeech(). Bad speech \"" + textKey + L"\".");
        return;
    }
    // The latest accepted line decides: "intro12_anna" in group "Case1" gives "introCase1", and a
    // key without a digit gives the group alone.
    mSpeechGroup = PrefixOf(textKey) + stringGroup;
}

bool CPersSpeechManager::IsIdle() const
{
    // Finished panels still count, so this turns true one Update after the last panel is done.
    return mQueue.empty();
}

bool CPersSpeechManager::IsBusy() const
{
    if (mQueue.empty())
        return false;
    if (mQueue.size() > 1)
        return true;
    // A lone line is busy until it is clicked away; during its fade-out it is neither busy nor
    // idle.
    const int32_t state = mQueue.front().state;
    return state == PANEL_FADING_IN || state == PANEL_SHOWN;
}

void CPersSpeechManager::Clear()
{
    mTookClick = false;
    mQueue.clear();
    mSpeechGroup.clear();
}

// Advances one panel by a frame. A shown panel has no time limit and waits for a press of button
// 0; presses during a fade are not looked at.
void CPersSpeechManager::UpdatePanel(SpeechPanel& panel, float dt)
{
    switch (panel.state) {
    case PANEL_FADING_IN:
        panel.alpha += kFadeRate * dt;
        if (panel.alpha >= 1.0f) {
            panel.alpha = 1.0f;
            panel.state = PANEL_SHOWN;
        }
        break;
    case PANEL_SHOWN: {
        const Qorv::aInputServer* input = GamePanel::Input();
        if (input && input->GetButtonState(0) == Qorv::aInputServer::STATE_PRESSED) {
            panel.state = PANEL_FADING_OUT;
            // Holds until the next Update, which clears it first, so it must be read within the
            // same frame.
            mTookClick = true;
        }
        break;
    }
    case PANEL_FADING_OUT:
        panel.alpha -= kFadeRate * dt;
        if (panel.alpha <= 0.0f) {
            panel.alpha = 0.0f;
            panel.state = PANEL_DONE;
        }
        break;
    default:
        return;
    }
    // The text sprite carries its own colour and has to follow the fade here, while the icon and
    // strips get theirs when drawn.
    panel.text.mColour = White(panel.alpha);
    panel.text.SetStyle(nullptr);
}

void CPersSpeechManager::Update(float dt)
{
    mTookClick = false;
    for (SpeechPanel& panel : mQueue)
        if (panel.state != PANEL_DONE) {
            UpdatePanel(panel, dt);
            // One panel moves per frame, so the next one begins its fade-in on the Update after
            // this one is done.
            return;
        }
    // Reached only when no unfinished panel is left.
    mQueue.clear();
    mSpeechGroup.clear();
}

void CPersSpeechManager::DrawPanel(const SpeechPanel& panel) const
{
    const uint32_t colour = White(panel.alpha);
    const float left = panel.x + panel.iconHalfWidth;
    const float top = panel.y + panel.textTop;
    float y = top;
    for (const Qorv::aShortRect& strip : panel.strips) {
        panel.panel->Draw(left, y, &strip, colour);
        y += static_cast<float>(kStripPitch);
    }
    // The icon is drawn last because the strips begin at its middle and their left ends must lie
    // beneath it.
    panel.text.Draw(Qorv::aVector2(left + mSettings.TextOffsetXY.x, top + mSettings.TextOffsetXY.y));
    panel.icon->Draw(panel.x, panel.y, nullptr, colour);
}

void CPersSpeechManager::Draw()
{
    // Picks the panel by the same test as Update, so in the frame where one finishes the next is
    // already chosen, still at alpha 0.
    for (const SpeechPanel& panel : mQueue)
        if (panel.state != PANEL_DONE) {
            DrawPanel(panel);
            return;
        }
}
