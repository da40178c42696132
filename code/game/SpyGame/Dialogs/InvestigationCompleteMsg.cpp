#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"

#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace {

const Qorv::aGraphServer* Graphics()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

// The pause and the fade to black last at most this long: the float timer stops growing by a frame's dt
// after a few days, so a longer wait would never end the case.
constexpr float kLongestWait = 3600.0f;

// The particles end the case whatever their file says: no run starts again while the caption shows, a run
// still emitting this long after Show is ended, and particles still alive at the phase's bound (an endless
// life, "loop_ps", a crawling "update_multiply") go on into the pause and the fade.
constexpr float kLongestRun = 10.0f;
constexpr float kLongestParticles = 20.0f;

// A wait read from the settings (the reader gives 0 for a number that is not finite): a negative one is 0
// (at once).
float WaitTime(float seconds)
{
    return std::clamp(seconds, 0.0f, kLongestWait);
}

} // namespace

CInvestigationCompleteMsg::CInvestigationCompleteMsg() = default;

CInvestigationCompleteMsg::~CInvestigationCompleteMsg() = default;

void CInvestigationCompleteMsg::Init()
{
    if (mState != STATE_NOT_INITIALISED)
        return;
    mResManager = Qorv::aResManager::GetSingletonPtr();
    if (mResManager) {
        mSound = static_cast<Qorv::aSound*>(
            mResManager->GetResource(L"investigation_completed", L"", Qorv::ResKind::Sound, false));
        mParticles = static_cast<Qorv::aParticleSystem*>(
            mResManager->GetResource(L"InvestigationComplete", L"", Qorv::ResKind::ParticleSystem, false));
    }
    mState = STATE_IDLE;
    Qorv::aFileSystem::aOptionsFile& ini = QE_Settings::GetIni();
    if (!ini.SetCurrentSection(L"WinMsg"))
        return;
    PauseTime = WaitTime(ini.GetCurrentFloat(L"PauseTime", 0.3f));
    HideTime = WaitTime(ini.GetCurrentFloat(L"HideTime", 3.0f));
    HideCaptionDelay = ini.GetCurrentFloat(L"HideCaptionDelay", 2.0f);
    HideCaptionTime = ini.GetCurrentFloat(L"HideCaptionTime", 1.0f);
}

bool CInvestigationCompleteMsg::Show(bool findAllMode)
{
    if (mState == STATE_NOT_INITIALISED)
        return false;
    if (Qorv::aMusicPlayer* music = Qorv::aMusicPlayer::GetSingletonPtr())
        music->StopMusic(0);
    Qorv::aSound::GetEngine().Stop();
    if (mSound)
        mSound->Play(false, false);
    mImage = mResManager ? static_cast<Qorv::aImage*>(mResManager->GetResource(
                               findAllMode ? L"findall_completed" : L"Investigation_complete", L"",
                               Qorv::ResKind::Image, false))
                         : nullptr;
    if (mParticles) {
        const Qorv::aGraphServer* graphics = Graphics();
        const float cx = graphics ? graphics->GetScreenWidth() * 0.5f : 0.0f;
        const float cy = graphics ? graphics->GetScreenHeight() * 0.5f : 0.0f;
        mParticles->Reset();
        mParticles->StartAt(Qorv::aVector2(cx, cy), false);
        mParticles->StopRestarts();
    }
    mTimer = 0.0f;
    mParticleTime = 0.0f;
    mState = STATE_PARTICLES;
    return true;
}

bool CInvestigationCompleteMsg::IsShowing() const
{
    return mState == STATE_PARTICLES || mState == STATE_PAUSE || mState == STATE_FADING;
}

void CInvestigationCompleteMsg::Update(float dt)
{
    if (!IsShowing())
        return;
    if (mParticles)
        mParticles->Update(dt);
    switch (mState) {
    case STATE_PARTICLES:
        mParticleTime += dt;
        if (mParticles && mParticles->IsEmitting() && mParticleTime >= kLongestRun)
            mParticles->StopEmission();
        if (!mParticles || mParticles->GetParticleCount() == 0 || mParticleTime >= kLongestParticles)
            mState = STATE_PAUSE;
        break;
    case STATE_PAUSE:
        mTimer += dt;
        if (mTimer > PauseTime) {
            mState = STATE_FADING;
            mTimer = 0.0f;
        }
        break;
    case STATE_FADING:
        mTimer += dt;
        if (mTimer > HideTime)
            mState = STATE_IDLE;
        break;
    default:
        break;
    }
}

float CInvestigationCompleteMsg::GetCoverAlpha() const
{
    if (mState != STATE_FADING || !(HideTime > 0.0f))
        return mState == STATE_FADING ? 1.0f : 0.0f;
    return std::clamp(mTimer / HideTime, 0.0f, 1.0f);
}

uint8_t CInvestigationCompleteMsg::GetCaptionAlpha() const
{
    float c = 1.0f;
    if (mTimer > HideCaptionDelay)
        c = HideCaptionTime > 0.0f ? 1.0f - (mTimer - HideCaptionDelay) / HideCaptionTime : 0.0f;
    // Below 0 once the fade to black outlasts the caption's own fade: a negative byte would wrap to opaque.
    return Qorv::Math::SaturatingCast<uint8_t>(255.0f * std::clamp(c, 0.0f, 1.0f));
}

void CInvestigationCompleteMsg::Draw()
{
    if (!IsShowing())
        return;
    const Qorv::aGraphServer* graphics = Graphics();
    const float width = graphics ? graphics->GetScreenWidth() : 0.0f;
    const float height = graphics ? graphics->GetScreenHeight() : 0.0f;
    if (Qorv::aDrawHelper* helper = Qorv::aDrawHelper::GetSingletonPtr()) {
        const uint32_t alpha = Qorv::Math::SaturatingCast<uint8_t>(255.0f * GetCoverAlpha());
        helper->FillRect(0.0f, 0.0f, width, height, alpha << 24);
    }
    if (mImage) {
        const float left = (width - mImage->GetWidth()) * 0.5f;
        const float top = (height - mImage->GetHeight()) * 0.5f;
        mImage->Draw(left, top, nullptr, static_cast<uint32_t>(GetCaptionAlpha()) << 24 | 0xFFFFFFu);
    }
    if (mParticles)
        mParticles->Render();
}

void CInvestigationCompleteMsg::SetIdle()
{
    if (IsShowing())
        mState = STATE_IDLE;
}

CInvestigationCompleteMsg::State CInvestigationCompleteMsg::GetState() const
{
    return mState;
}
