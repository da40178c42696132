/*
 * Moves the settings between three places: the widgets, the current Profile and the live sound and
 * graphics objects. Open copies the profile into the widgets, and dragging a slider changes only
 * the live volume. OnApply writes the widgets to the profile and has ApplyOptions push the profile
 * to the live objects, while OnCancel puts the live volumes back from the untouched profile. Both
 * leave their result in m_state. OneTimeInit has to come first, because it finds the widgets and
 * binds these handlers.
 */
#include "game/SpyGame/Shell/DialogOptions.h"

#include "game/SpyGame/Shell/GameIni.h"
#include "game/SpyGame/Shell/PopUpHint.h"
#include "game/SpyGame/Shell/Profile.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guicheckbox.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guislider.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <memory>

namespace {

using Qorv::GUI::Widget;

const std::wstring kSfxGroup = L"~SFX~";
const std::wstring kMusicGroup = L"~Music~";

Qorv::aGraphServer* Graphics()
{
    Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

// A group name that finds no channels group is skipped silently.
void SetGroupVolume(const std::wstring& group, float volume)
{
    if (Qorv::aChannelsGroup* channels = Qorv::aSound::GetMainChannelsGroup(group))
        channels->SetVolume(volume);
}

// Gives null for a missing window, a missing child or a child of another widget type, so one null
// test at the point of use covers all three.
template <class T>
T* FindAs(Widget* window, const wchar_t* name)
{
    return window ? dynamic_cast<T*>(window->FindChild(name, true)) : nullptr;
}

// The fallback is the value already in the profile, so a layout without this slider leaves that
// option as it was.
float PositionOr(const Qorv::GUI::Slider* slider, float fallback)
{
    return slider ? slider->GetPosition() : fallback;
}

bool CheckedOr(const Qorv::GUI::Checkbox* box, bool fallback)
{
    return box ? box->IsChecked() : fallback;
}

const CGameIni* Ini()
{
    return CGameIni::GetSingletonPtr();
}

} // namespace

CDialogOptions::CDialogOptions() = default;

CDialogOptions::~CDialogOptions() = default;

void CDialogOptions::OneTimeInit()
{
    // A second pass would bind every handler again, so set-up runs only from the initial state.
    if (m_state != STATE_NOT_SET_UP)
        return;
    mResManager = Qorv::aResManager::GetSingletonPtr();
    if (mResManager) {
        // The cast is unchecked and relies on the Sound kind requested here. A null result stays
        // null and PlayTest skips it.
        mSoundTest = static_cast<Qorv::aSound*>(mResManager->GetResource(L"test_volume", L"", Qorv::ResKind::Sound, false));
        // Both tests share one sound object, so each PlayTest call overwrites the volume the other
        // one set.
        mAmbienceTest = mSoundTest;
    }
    Widget* root = GetRootWidget();
    m_widget = root ? root->FindChild(L"OptionsMenu", true) : nullptr;
    if (m_widget) {
        m_widget->SetNotifyRender(true);
        BindCommand(m_widget, L"BeginRender", STATE_SHOWN);
    }
    mSoundSlider = FindAs<Qorv::GUI::Slider>(m_widget, L"sound_vol");
    mAmbienceSlider = FindAs<Qorv::GUI::Slider>(m_widget, L"ambient_vol");
    mMusicSlider = FindAs<Qorv::GUI::Slider>(m_widget, L"music_vol");
    mFullscreenLabel = m_widget ? m_widget->FindChild(L"OptFullscreen", true) : nullptr;
    mFullscreen = FindAs<Qorv::GUI::Checkbox>(m_widget, L"fullscreen");
    mVSync = FindAs<Qorv::GUI::Checkbox>(m_widget, L"VSync");
    mEffects = FindAs<Qorv::GUI::Checkbox>(m_widget, L"hqvfx");

    using Binder = Qorv::GUI::_memberBinder<CDialogOptions>;
    // The binder is given a plain this pointer, so these events must not fire once the dialog is
    // destroyed.
    const auto bind = [&](Widget* widget, const wchar_t* event, Binder::Method method) {
        BindEvent(widget, event, std::make_unique<Binder>(this, method));
    };
    Widget* apply = m_widget ? m_widget->FindChild(L"btn_apply", true) : nullptr;
    Widget* cancel = m_widget ? m_widget->FindChild(L"btn_cancel", true) : nullptr;
    bind(apply, L"Click", &CDialogOptions::OnApply);
    bind(mMusicSlider, L"PositionChanged", &CDialogOptions::OnMusicMoved);
    bind(mSoundSlider, L"PositionChanged", &CDialogOptions::OnSoundMoved);
    // The test sound is tied to letting go of the thumb, not to PositionChanged, which would
    // restart it throughout a drag. Music has no test sound.
    bind(mSoundSlider, L"ThumbTrackFinished", &CDialogOptions::OnSoundReleased);
    bind(mAmbienceSlider, L"PositionChanged", &CDialogOptions::OnAmbienceMoved);
    bind(mAmbienceSlider, L"ThumbTrackFinished", &CDialogOptions::OnAmbienceReleased);
    bind(cancel, L"Click", &CDialogOptions::OnCancel);
    CDialogBase::OneTimeInit();
}

void CDialogOptions::Open(bool)
{
    const Profile& options = Profile::GetCurrent();
    if (mSoundSlider)
        mSoundSlider->SetPosition(options.GetSoundVolume());
    if (mMusicSlider)
        mMusicSlider->SetPosition(options.GetMusicVolume());
    if (mAmbienceSlider)
        mAmbienceSlider->SetPosition(options.GetAmbientVolume());
    if (mFullscreen) {
        mFullscreen->SetChecked(options.IsFullscreen());
        // Alpha 0 makes the box vanish while its label is only dimmed to half.
        mFullscreen->SetAlpha(mFullscreenSwitchable ? 1.0f : 0.0f);
    }
    if (mFullscreenLabel)
        mFullscreenLabel->SetAlpha(mFullscreenSwitchable ? 1.0f : 0.5f);
    if (mVSync)
        mVSync->SetChecked(options.IsVSync());
    if (mEffects)
        mEffects->SetChecked(options.IsHighQualityEffects());
    // Takes the baseline before the player can edit anything. If the dialog opens with effects on
    // and they are applied as off, IsEffectsQualityChanged returns true until the next call of
    // RememberEffectsQuality.
    RememberEffectsQuality();
    Show();
    if (m_state != STATE_NOT_SET_UP)
        UpdateFullscreenSwitch();
}

// Reads only the profile, never the sliders or boxes, so OnApply must store the widget values
// first. Without a graphics server the volumes are still applied and the display options are left
// alone.
void CDialogOptions::ApplyOptions()
{
    Profile& options = Profile::GetCurrent();
    SetGroupVolume(kSfxGroup, options.GetSoundVolume());
    SetGroupVolume(kMusicGroup, options.GetMusicVolume());
    Qorv::aAmbientSoundSystem::SetMasterVolume(options.GetAmbientVolume());
    Qorv::aGraphServer* graphics = Graphics();
    if (!graphics)
        return;
    // The mode is switched only when it differs and the display is not portrait. Otherwise the
    // profile takes over the real mode: in portrait, a windowed game asked for full screen ends
    // with the option and the box both cleared.
    if (!graphics->IsPortrait() && options.IsFullscreen() != graphics->IsFullscreen()) {
        graphics->SetFullscreen(options.IsFullscreen());
    } else {
        options.SetFullscreen(graphics->IsFullscreen());
        if (mFullscreen)
            mFullscreen->SetChecked(graphics->IsFullscreen());
    }
    graphics->SetVSync(options.IsVSync());
}

bool CDialogOptions::IsEffectsQualityChanged() const
{
    return Profile::GetCurrent().IsHighQualityEffects() != mEffectsAtOpen;
}

void CDialogOptions::RememberEffectsQuality()
{
    mEffectsAtOpen = Profile::GetCurrent().IsHighQualityEffects();
}

void CDialogOptions::UpdateFullscreenSwitch()
{
    if (m_state == STATE_NOT_SET_UP || !mFullscreen)
        return;
    Qorv::aApplication* application = Qorv::aApplication::GetApplication();
    const Qorv::aGraphServer* graphics = Graphics();
    // A missing application disables the box, while a missing graphics server merely counts as not
    // portrait.
    mFullscreen->SetEnabled(application && application->CanToggleFullscreen() &&
                            !(graphics && graphics->IsPortrait()));
}

void CDialogOptions::Update(float frameSeconds)
{
    if (CPopUpHint* hint = CPopUpHint::GetSingletonPtr())
        hint->Update(frameSeconds);
}

void CDialogOptions::SetFullscreenSwitchable(bool switchable)
{
    mFullscreenSwitchable = switchable;
}

// High-quality effects are only stored here, since ApplyOptions does not act on them;
// IsEffectsQualityChanged is how a caller learns that they need work.
bool CDialogOptions::OnApply(const Qorv::GUI::EventArgs&)
{
    Profile& options = Profile::GetCurrent();
    options.SetSoundVolume(PositionOr(mSoundSlider, options.GetSoundVolume()));
    options.SetMusicVolume(PositionOr(mMusicSlider, options.GetMusicVolume()));
    options.SetAmbientVolume(PositionOr(mAmbienceSlider, options.GetAmbientVolume()));
    options.SetFullscreen(CheckedOr(mFullscreen, options.IsFullscreen()));
    options.SetVSync(CheckedOr(mVSync, options.IsVSync()));
    options.SetHighQualityEffects(CheckedOr(mEffects, options.IsHighQualityEffects()));
    ApplyOptions();
    m_state = RESULT_APPLIED;
    return true;
}

// A slider that differs from the profile has been moved, so its live volume may have changed too.
// With a stored music volume of 0.8 and the slider at 0.3, the group goes back to 0.8. The widgets
// keep their edited positions until Open refills them.
bool CDialogOptions::OnCancel(const Qorv::GUI::EventArgs&)
{
    const Profile& options = Profile::GetCurrent();
    if (mMusicSlider && mMusicSlider->GetPosition() != options.GetMusicVolume())
        SetGroupVolume(kMusicGroup, options.GetMusicVolume());
    if (mAmbienceSlider && mAmbienceSlider->GetPosition() != options.GetAmbientVolume())
        Qorv::aAmbientSoundSystem::SetMasterVolume(options.GetAmbientVolume());
    if (mSoundSlider && mSoundSlider->GetPosition() != options.GetSoundVolume())
        SetGroupVolume(kSfxGroup, options.GetSoundVolume());
    m_state = RESULT_CANCELLED;
    return true;
}

// Previews the volume during the drag without touching the profile, which is what lets OnCancel
// undo it. The preview is skipped when the ini object is absent or its Music switch is off.
bool CDialogOptions::OnMusicMoved(const Qorv::GUI::EventArgs&)
{
    if (mMusicSlider && Ini() && Ini()->Music)
        SetGroupVolume(kMusicGroup, mMusicSlider->GetPosition());
    return true;
}

bool CDialogOptions::OnSoundMoved(const Qorv::GUI::EventArgs&)
{
    if (mSoundSlider)
        SetGroupVolume(kSfxGroup, mSoundSlider->GetPosition());
    return true;
}

bool CDialogOptions::OnAmbienceMoved(const Qorv::GUI::EventArgs&)
{
    if (mAmbienceSlider && Ini() && Ini()->Ambient)
        Qorv::aAmbientSoundSystem::SetMasterVolume(mAmbienceSlider->GetPosition());
    return true;
}

// Sets the volume of the sound itself, not of its group, from the slider's position at release.
void CDialogOptions::PlayTest(Qorv::aSound* sound, const Qorv::GUI::Slider* slider)
{
    if (!sound || !slider)
        return;
    sound->SetVolume(slider->GetPosition());
    sound->Play(false, true);
}

bool CDialogOptions::OnSoundReleased(const Qorv::GUI::EventArgs&)
{
    PlayTest(mSoundTest, mSoundSlider);
    return true;
}

bool CDialogOptions::OnAmbienceReleased(const Qorv::GUI::EventArgs&)
{
    PlayTest(mAmbienceTest, mAmbienceSlider);
    return true;
}
