/*
 * Runs the title menu and its animated scene: video water, four particle layers, a tree and an
 * ambient sound. QueueTitleResources comes first, then Build, which finds the widgets, binds them
 * and makes the scene; m_state enforces that order. Afterwards Update advances the scene once a
 * frame, while the drawing happens inside the render events of City, LentaLayer and Logo, which
 * places each part between the right widgets. Button clicks reach the owner as command numbers in
 * m_state.
 */
#include "game/SpyGame/Shell/DialogMainMenu.h"

#include "game/SpyGame/Shell/Profile.h"
#include "game/SpyGame/Shell/QE_Settings.h"
#include "qorv/audio/a_ambientsoundsystem.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/gui/a_guieventset.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"
#include "qorv/video/a_theora_video.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <sstream>
#include <vector>

namespace {

using Qorv::aFileSystem::aPath;
using Qorv::GUI::Widget;

const std::wstring kGroup = L"TitleScreen";
constexpr float kLayerPreRunSeconds = 3.0f;
constexpr float kQualityAdvanceSeconds = 1.0f;

Qorv::aResManager* Resources()
{
    return Qorv::aResManager::GetSingletonPtr();
}

Widget* FindIn(Widget* parent, const wchar_t* name)
{
    return parent ? parent->FindChild(name, true) : nullptr;
}

void SetVisible(Widget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

// The numbers of a value separated by blanks ("%f %f", "%li %li").
std::vector<float> Numbers(const std::wstring& text)
{
    std::wstringstream in(text);
    std::vector<float> numbers;
    std::wstring word;
    while (in >> word)
        numbers.push_back(Qorv::Text::ToFloat(word));
    return numbers;
}

// Both numbers are needed: "10" gives the fallback, while "10 20 30" gives (10, 20) and ignores
// the rest.
Qorv::aVector2 PairOf(const Qorv::aFileSystem::aOptionsFile& settings, const wchar_t* key, Qorv::aVector2 fallback)
{
    if (!settings.HasKey(key))
        return fallback;
    const std::vector<float> n = Numbers(settings.GetValue(key));
    return n.size() >= 2 ? Qorv::aVector2(n[0], n[1]) : fallback;
}

} // namespace

CDialogMainMenu::CDialogMainMenu()
{
    // Replaces the base's state 0, which Build waits for, so Build does nothing until
    // QueueTitleResources has run.
    m_state = STATE_RESOURCES_NOT_QUEUED;
}

// The ambience is a resource of the manager, which may be gone by now: Hide stops it.
CDialogMainMenu::~CDialogMainMenu() = default;

// The ambience is set only in BuildTitleScreen, which Build skips when the window is missing, so a
// menu without its window also stays silent.
void CDialogMainMenu::Show()
{
    if (mAmbience)
        mAmbience->Play();
    CDialogBase::Show();
}

void CDialogMainMenu::Hide()
{
    if (mAmbience)
        mAmbience->Stop();
    CDialogBase::Hide();
}

void CDialogMainMenu::QueueTitleResources()
{
    if (m_state != STATE_RESOURCES_NOT_QUEUED)
        return;
    if (Qorv::aResManager* resources = Resources()) {
        const aPath particleImages(L"images:Particles/");
        const aPath ambientSounds(L"sounds:Ambient/");
        resources->AddDirToTask(aPath(L"gamedata:TitleScreen/Images/"), Qorv::ResKind::Image, kGroup);
        resources->AddDirToTask(aPath(L"gamedata:TitleScreen/Particles/"), Qorv::ResKind::ParticlesGroup, kGroup,
                                &particleImages);
        resources->AddOneFileToTask(aPath(L"gamedata:TitleScreen/title_screen.ambient"), Qorv::ResKind::Ambient,
                                    kGroup, &ambientSounds);
        resources->AddDirToTask(aPath(L"gamedata:TitleScreen/Video/"), Qorv::ResKind::Image, kGroup);
    }
    // Set even without a resource manager: Build can still go on, and the scene parts it cannot
    // find are left out.
    m_state = STATE_NOT_SET_UP;
}

void CDialogMainMenu::Build(GameDialogSet* gameDialogs)
{
    if (m_state != STATE_NOT_SET_UP)
        return;
    mGameDialogs = gameDialogs;
    m_widget = FindIn(GetRootWidget(), L"MainMenu");
    // The state stays 0 on this path, so a later Build searches for the window again.
    if (!m_widget) {
        OneTimeInit(); // logs the missing window; the menu stays inert
        return;
    }

    if (Widget* city = FindIn(m_widget, L"City")) {
        city->SetNotifyRender(true);
        // Each time City begins to draw, the state becomes CMD_SHOWN, which tells the owner that
        // the menu is on screen. It also replaces a button's command, so a click has to be read
        // before City is drawn again. City's one command is now taken, which is why its second
        // event goes through BindEvent.
        BindCommand(city, L"BeginRender", CMD_SHOWN);
        BindEvent(city, L"EndRender",
                  std::make_unique<Qorv::GUI::_memberBinder<CDialogMainMenu>>(this, &CDialogMainMenu::OnCityDrawn));
    }
    if (Widget* lenta = FindIn(m_widget, L"LentaLayer")) {
        lenta->SetNotifyRender(true);
        BindEvent(lenta, L"BeginRender",
                  std::make_unique<Qorv::GUI::_memberBinder<CDialogMainMenu>>(this, &CDialogMainMenu::OnLentaLayer));
    }
    if (Widget* logo = FindIn(m_widget, L"Logo")) {
        logo->SetNotifyRender(true);
        BindEvent(logo, L"BeginRender",
                  std::make_unique<Qorv::GUI::_memberBinder<CDialogMainMenu>>(this, &CDialogMainMenu::OnLogo));
    }
    mUserName = FindIn(m_widget, L"UserName");
    mPlay = FindIn(m_widget, L"Play");
    mOptions = FindIn(m_widget, L"Options");
    mChangeProfile = FindIn(m_widget, L"ChangeProfile");
    mExit = FindIn(m_widget, L"Exit");
    mHelp = FindIn(m_widget, L"Help");
    mCredits = FindIn(m_widget, L"Credits");
    // A button missing from the layouts is null here and BindCommand ignores it, so the menu works
    // with whichever buttons exist.
    BindCommand(mCredits, L"Click", CMD_CREDITS);
    BindCommand(mPlay, L"Click", CMD_PLAY);
    BindCommand(mOptions, L"Click", CMD_OPTIONS);
    BindCommand(mChangeProfile, L"Click", CMD_CHANGE_PROFILE);
    BindCommand(mExit, L"Click", CMD_EXIT);
    BindCommand(mHelp, L"Click", CMD_HELP);

    // Comes before OneTimeInit, whose Hide then finds the ambience already set and stops it. The
    // menu ends up hidden, and Update stays idle until Show.
    BuildTitleScreen();
    OneTimeInit();
}

void CDialogMainMenu::BuildTitleScreen()
{
    Qorv::aResManager* resources = Resources();
    if (resources)
        mAmbience = static_cast<Qorv::aAmbientSoundSystem*>(
            resources->GetResource(L"title_screen", kGroup, Qorv::ResKind::Ambient, false));

    Qorv::aFileSystem::aOptionsFile settings;
    settings.Load(aPath(L"gamedata:TitleScreen/settings.ini")); // a missing file is named by the loader
    mTree.Load(settings);

    const aPath water(L"gamedata:TitleScreen/Video/water.ogv");
    // The video draws over the "Image" resource "water", which gives its alpha; without it there is no water.
    auto* waterImage = resources ? dynamic_cast<Qorv::aImage*>(
                                       resources->GetResource(L"water", kGroup, Qorv::ResKind::Image, false))
                                 : nullptr;
    if (waterImage && Qorv::aFileSystem::aFileSys::IsFileExist(water)) {
        mWater = std::make_unique<Qorv::aTheoraVideo>();
        mWaterOpen = mWater->Open(water, 1, nullptr, nullptr, waterImage, false, L"");
    }
    ReadWater(settings);

    const Qorv::aVector2 origin = WindowOrigin();
    for (int i = 0; i < 4; ++i) {
        const auto* group = resources ? static_cast<const Qorv::aParticlesGroup*>(resources->GetResource(
                                            L"L" + std::to_wstring(i), kGroup, Qorv::ResKind::ParticlesGroup, false))
                                      : nullptr;
        if (!group)
            continue;
        // Each layer is a copy of the loaded group "L0" to "L3", so starting and advancing it
        // leaves the shared resource unchanged. A missing group leaves its slot null, which the
        // other methods skip.
        mLayers[i] = std::make_unique<Qorv::aParticlesGroup>(*group);
        mLayers[i]->Reset();
        mLayers[i]->StartAt(origin, false);
        // Runs the layer ahead by 3 seconds so that the menu opens on particles already in motion,
        // not on an empty scene.
        mLayers[i]->Update(kLayerPreRunSeconds);
    }
    ApplyParticleQuality();
}

void CDialogMainMenu::ReadWater(Qorv::aFileSystem::aOptionsFile& settings)
{
    if (!settings.SetCurrentSection(L"water"))
        return; // the first slice at the origin, unscaled; no second slice
    mWaterPos = PairOf(settings, L"Pos", {0.0f, 0.0f});
    mWaterPos2 = PairOf(settings, L"Pos2", {0.0f, 0.0f});
    // Two integers ("%li %li"); a number that does not read keeps its default.
    mWater2First = 0;
    // First and last texture column of the second slice: "100 300" makes it 200 columns wide, and
    // without the key it is the single column 0.
    mWater2Last = 1;
    if (settings.HasKey(L"Pos2_TextureX"))
        Qorv::Text::ReadPoint(settings.GetValue(L"Pos2_TextureX"), mWater2First, mWater2Last);
    mWaterZoom = PairOf(settings, L"Zoom", {0.0f, 0.0f});
    // The section alone turns the second slice on, whichever of its keys are present.
    mHasSecondSlice = true;
}

Qorv::aVector2 CDialogMainMenu::WindowOrigin() const
{
    if (!m_widget)
        return {0.0f, 0.0f};
    return {static_cast<float>(m_widget->GetScreenX()), static_cast<float>(m_widget->GetScreenY())};
}

const Qorv::aParticlesGroup* CDialogMainMenu::GetLayer(int index) const
{
    return index >= 0 && index < 4 ? mLayers[index].get() : nullptr;
}

// Works on the layers as they stand, so they must be made first, and it can be called again when
// the setting changes. With high quality every call also moves them 1 second on: after the build
// they are 3 + 1 = 4 seconds in.
void CDialogMainMenu::ApplyParticleQuality()
{
    if (Profile::GetCurrent().IsHighQualityEffects()) {
        for (auto& layer : mLayers) {
            if (!layer)
                continue;
            layer->ApplyLimits(nullptr);
            layer->Update(kQualityAdvanceSeconds);
        }
        return;
    }
    QE_Settings::PARTICLES::Limits limits;
    QE_Settings::PARTICLES::GetLimits(limits);
    for (auto& layer : mLayers)
        if (layer)
            layer->ApplyLimits(&limits);
}

// Help and Credits are bound in Build but are not switched here.
void CDialogMainMenu::ShowButtons(bool show)
{
    for (Widget* button : {mPlay, mOptions, mChangeProfile, mExit})
        SetVisible(button, show);
    OnButtonsShown(show);
}

void CDialogMainMenu::OnButtonsShown(bool) {}

// Copies the name once, so it has to be called again after the current profile or its name
// changes.
void CDialogMainMenu::SetUserName()
{
    if (mUserName)
        mUserName->SetText(Profile::GetCurrent().GetName());
}

void CDialogMainMenu::Update(float frameSeconds)
{
    // A hidden or stowed menu stands still, and its scene resumes from the same point when it is
    // visible again.
    if (!IsVisible())
        return;
    for (auto& layer : mLayers)
        if (layer)
            layer->Update(frameSeconds);
    mTree.Update(frameSeconds);
    if (mWater && mWaterOpen)
        mWater->Update(frameSeconds);
    if (mAmbience)
        mAmbience->Update(frameSeconds);
}

// The index is not checked, unlike in GetLayer: callers must pass 0 to 3.
void CDialogMainMenu::RenderLayer(int index)
{
    if (mLayers[index])
        mLayers[index]->Render();
}

bool CDialogMainMenu::OnCityDrawn(const Qorv::GUI::EventArgs&)
{
    if (mWater && mWaterOpen) {
        // Taken at each draw, so the water follows the window if it moves.
        const Qorv::aVector2 origin = WindowOrigin();
        mWater->Draw(origin.x + mWaterPos.x, origin.y + mWaterPos.y, nullptr, 0xFFFFFFFFu, &mWaterZoom);
        // The columns as a 16-bit rectangle, in 64 bits so that no pair of columns overflows.
        const int64_t first = std::clamp<int64_t>(mWater2First, INT16_MIN, INT16_MAX);
        // Columns 100 and 300 give a width of 200. A last column at or before the first gives zero
        // or less, and the slice is dropped before the unsigned cast could turn it into a huge
        // width.
        const int64_t width = std::min<int64_t>(int64_t{mWater2Last} - first, UINT16_MAX);
        if (mHasSecondSlice && width > 0) {
            const Qorv::aShortRect slice{static_cast<int16_t>(first), 0, static_cast<uint16_t>(width),
                                         static_cast<uint16_t>(mWater->GetHeight())};
            mWater->Draw(origin.x + mWaterPos2.x, origin.y + mWaterPos2.y, &slice, 0xFFFFFFFFu, &mWaterZoom);
        }
    }
    RenderLayer(0);
    return false;
}

bool CDialogMainMenu::OnLentaLayer(const Qorv::GUI::EventArgs&)
{
    RenderLayer(1);
    // Drawn after layer 1, so the tree covers those particles.
    mTree.Draw(WindowOrigin());
    return false;
}

bool CDialogMainMenu::OnLogo(const Qorv::GUI::EventArgs&)
{
    // Both layers are drawn as Logo begins, so they lie beneath its own picture, with layer 3 over
    // layer 2.
    RenderLayer(2);
    RenderLayer(3);
    return false;
}
