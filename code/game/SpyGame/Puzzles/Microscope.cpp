/*
 * Runs a bench puzzle: slides go from their holders to a stage, are scanned into framed pictures,
 * and the pictures are then stained, compared and deleted until one is left. mState decides what a
 * frame or a click does: Arranging and Scanning alternate until every sampler is scanned, Checking
 * follows, and Check leads to Solved or to BadCheck, from which a new round goes back to
 * Arranging. Frames and stage name samplers by their index in mSamplers, with -1 for none,
 * resolved through SamplerAt. The settings must be loaded before Reset puts the bench in order.
 */
#include "game/SpyGame/Puzzles/Microscope.h"

#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_image.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <list>

SPY_REGISTER_ROOM_CLASS(CMicroscope);

namespace {

// The longest scan, in seconds.
constexpr float kLongestScan = 3600.0f;

void ShowBenchItem(CSpyItem* item, bool visible)
{
    if (item) item->SetVisible(visible);
}

bool IsBenchShown(const CSpyItem* item)
{
    return item && item->IsVisible();
}

// Reads from the file's current section, so the caller has to set the section first.
std::vector<std::wstring> ListOf(Qorv::aFileSystem::aOptionsFile& ini, const wchar_t* key)
{
    std::list<std::wstring> items;
    ini.GetCurrentStringList(key, items, L", ");
    return {items.begin(), items.end()};
}

void SerializeRect(Qorv::aSerialize::aSerializeUnit& unit, Qorv::aShortRect& rect)
{
    unit.SerializeBytes(&rect.x, 2);
    unit.SerializeBytes(&rect.y, 2);
    unit.SerializeBytes(&rect.width, 2);
    unit.SerializeBytes(&rect.height, 2);
}

} // namespace

// ---- Sampler --------------------------------------------------------------------------------------------

void MicroscopeSampler::PlaceSlide(const Qorv::aVector2& roomPosition, bool visible)
{
    if (!slide) return;
    // Adds the room's position to the item's original one, so repeated calls do not add up. The
    // state below also brings a slide back from its cursor picture.
    slide->SetPos(slide->GetOrigPos() + roomPosition, false);
    slide->SetState(ITEM_STATE_MAIN);
    slide->SetVisible(visible);
}

// A slide that comes back shows the used holder, not the first one. The main sampler's used holder
// is locked once scanned, as TakeFromHolder refuses it from then on.
void MicroscopeSampler::ReturnToHolder(const Qorv::aVector2& roomPosition)
{
    ShowBenchItem(holder, false);
    ShowBenchItem(usedHolder, true);
    if (usedHolder && main && scanned) usedHolder->SetLocked(true);
    ShowBenchItem(label, true);
    ShowBenchItem(openHolder, false);
    PlaceSlide(roomPosition, false);
    onStage = 0;
}

void MicroscopeSampler::FullReset(bool used, const Qorv::aVector2& roomPosition)
{
    // With used false the first holder shows, as in a full reset; a new round passes true. The
    // main sampler with used false shows neither.
    ShowBenchItem(holder, !used && !main);
    ShowBenchItem(usedHolder, used);
    if (usedHolder) usedHolder->SetLocked(false);
    ShowBenchItem(label, true);
    ShowBenchItem(openHolder, false);
    PlaceSlide(roomPosition, false);
    // Minus one a second: the first pulse fades from full to zero in one second.
    pulseSpeed = -1.0f;
    SetColour(0xFFFFFFFFu);
    ShowBenchItem(scanImage, false);
    onStage = 0;
    scanned = false;
}

bool MicroscopeSampler::TakeFromHolder(CRoomBase& room, const CSpyItem* clicked)
{
    // The slide must be off the stage and the click on one of its two holders; a scanned main
    // slide stays put.
    if (onStage != 0 || (main && scanned) || !clicked || (clicked != holder && clicked != usedHolder)) return false;
    room.SetHeldItem(slide);
    slide->SetState(ITEM_STATE_CURSOR);
    ShowBenchItem(const_cast<CSpyItem*>(clicked), false);
    ShowBenchItem(openHolder, true);
    return true;
}

bool MicroscopeSampler::TakeFromStage(CRoomBase& room, const CSpyItem* clicked)
{
    // onStage stays 1 while the slide is on the cursor; PutBack or ReturnToHolder sets it to 0,
    // and a repeated PutOnStage leaves it 1.
    if (onStage != 1 || !clicked || clicked != slide) return false;
    slide->SetVisible(false);
    room.SetHeldItem(slide);
    slide->SetState(ITEM_STATE_CURSOR);
    return true;
}

void MicroscopeSampler::PutOnStage(CRoomBase& room)
{
    if (room.GetHeldItem() == slide) room.SetHeldItem(nullptr);
    PlaceSlide(room.GetPosition(), true);
    onStage = 1;
    ShowBenchItem(holder, false);
    ShowBenchItem(usedHolder, false);
    ShowBenchItem(openHolder, true);
}

// Unlike ReturnToHolder this also takes the slide off the cursor, and it leaves the first holder
// and the label alone.
void MicroscopeSampler::PutBack(CRoomBase& room)
{
    if (room.GetHeldItem() == slide) room.SetHeldItem(nullptr);
    PlaceSlide(room.GetPosition(), false);
    ShowBenchItem(openHolder, false);
    ShowBenchItem(usedHolder, true);
    if (usedHolder && main && scanned) usedHolder->SetLocked(true);
    onStage = 0;
}

void MicroscopeSampler::StartScan(const Qorv::aVector2& position, float seconds)
{
    if (!scanImage) return;
    // The main picture keeps its own place and takes twice the time given: Scan passes 1, so it
    // runs for 2 seconds.
    if (main)
        seconds *= 2.0f;
    else
        scanImage->SetPos(position, false);
    scanImage->SetVisible(true);
    full = scanImage->GetRect();
    visible = full;
    visible.height = 0;
    elapsed = 0.0f;
    duration = seconds;
    // Rows a second: a picture 300 high over 2 seconds grows by 150 rows a second.
    rate = static_cast<float>(full.height) / seconds;
    progress = 0.0f;
    // Set at the start of the run, so a second start is refused at once and StepScan counts this
    // sampler when its run ends.
    scanned = true;
}

bool MicroscopeSampler::ScanStep(float dt)
{
    elapsed += dt;
    // A saved duration that is not a number, or beyond the longest scan (twice over for the main slide),
    // still ends.
    if (!(elapsed <= std::min(duration, 2.0f * kLongestScan))) {
        visible = full;
        return true;
    }
    // A scan of no time (rate infinite, or 0/0) meets a frame of no time here: 0 x infinity is no progress.
    if (dt != 0.0f) progress += dt * rate;
    // At 150 rows a second, half a second gives a progress of 75 rows. The minimum keeps the
    // height within the picture when the last frames overshoot.
    visible.height =
        Qorv::Math::SaturatingCast<std::uint16_t>(std::min(static_cast<float>(full.height), progress + 0.5f));
    return false;
}

void MicroscopeSampler::PulseStep(float dt, bool good)
{
    if (!IsBenchShown(scanImage)) return;
    // The lowest colour byte doubles as the pulse's memory. At 255, speed -1 and a frame of 0.1
    // seconds the level is 0.9, stored as 229.
    float level = static_cast<float>(colour & 0xFFu) / 255.0f + pulseSpeed * dt;
    if (level < 0.0f) {
        level = 0.0f;
        pulseSpeed = -pulseSpeed;
    } else if (level > 1.0f) {
        level = 1.0f;
        pulseSpeed = -pulseSpeed;
    }
    const auto byte = static_cast<std::uint32_t>(level * 255.0f);
    // A good result pulses red and blue and leaves green, a bad one green and blue and leaves red.
    // White at byte 229 (0xE5) becomes 0xFFE5FFE5 or 0xFFFFE5E5.
    std::uint32_t argb = (colour & ~0xFFu) | byte;
    argb = good ? (argb & ~0x00FF0000u) | byte << 16 : (argb & ~0x0000FF00u) | byte << 8;
    SetColour(argb);
}

void MicroscopeSampler::SetColour(std::uint32_t argb)
{
    // The field must follow the item's colour, as PulseStep computes the next colour from it and
    // the save stores it.
    colour = argb;
    if (scanImage) scanImage->SetColor(argb, false);
}

void MicroscopeSampler::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    // The call order is the save format. The index is not saved; CMicroscope::Serialize numbers
    // the samplers again after reading.
    SerializeSpyItemRef(unit, holder);
    SerializeSpyItemRef(unit, usedHolder);
    SerializeSpyItemRef(unit, label);
    SerializeSpyItemRef(unit, openHolder);
    SerializeSpyItemRef(unit, slide);
    SerializeFourBytes(unit, onStage);
    SerializeSpyItemRef(unit, scanImage);
    SerializePuzzleFlag(unit, main);
    SerializePuzzleFlag(unit, scanned);
    Qorv::aSerialize::SerializeRawVector(unit, tests);
    unit.SerializeBytes(&colour, 4);
    SerializeFourBytes(unit, pulseSpeed);
    SerializeRect(unit, full);
    SerializeRect(unit, visible);
    SerializeFourBytes(unit, elapsed);
    SerializeFourBytes(unit, duration);
    // A scan of no time or nearly none has an infinite rate (0/0 without a picture) and may have an infinite
    // progress: both are saved as they stand; a progress below 0 or NaN is never written.
    unit.SerializeBytes(&rate, 4);
    unit.SerializeBytes(&progress, 4);
    // Negated so that NaN, for which the comparison is false, is refused along with values below
    // 0.
    if (unit.IsReading() && !(progress >= 0.0f))
        throw Qorv::aSerialize::aSerializeException(Qorv::aSerialize::EXC_SIZE_TYPE);
}

// ---- Bench ----------------------------------------------------------------------------------------------

void MicroscopeBench::ShowDeleteWindow(bool show)
{
    ShowBenchItem(deleteBack, show);
    ShowBenchItem(deleteYes, show);
    ShowBenchItem(deleteNo, show);
}

void MicroscopeBench::ShowScanButton(bool show)
{
    ShowBenchItem(scanButton, show);
    ShowBenchItem(scanHover, false);
    ShowBenchItem(scanPushed, false);
}

// ---- Configuration --------------------------------------------------------------------------------------

CMicroscope::CMicroscope() = default;
CMicroscope::~CMicroscope() = default;

void CMicroscope::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mGetSound = GetSound(L"pslm_sampler_get");
    mPutSound = GetSound(L"pslm_sampler_put");
    mClickSound = GetSound(L"pslm_button_click");
    mScanSound = GetSound(L"pslm_scanning");
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    if (!ini.SetCurrentSection(L"SETUP")) return;
    // Both lists and the winner's name are read before anything is loaded, since LoadBench and
    // LoadSamplers change the file's current section.
    const std::vector<std::wstring> bench = ini.HasKey(L"Microscop") ? ListOf(ini, L"Microscop") : std::vector<std::wstring>{};
    const std::vector<std::wstring> samplers = ini.HasKey(L"Samplers") ? ListOf(ini, L"Samplers") : std::vector<std::wstring>{};
    const std::wstring win = ini.GetValueDef(L"WinSampler", L"SAMPLER3");
    if (!bench.empty()) LoadBench(ini, bench.front());
    LoadSamplers(ini, samplers, win);
    ClearSelection();
}

// Null stands for an empty name and an unknown item alike, with no log here; the caller decides
// whether it can go on.
CSpyItem* CMicroscope::ItemFromKey(Qorv::aFileSystem::aOptionsFile& ini, const wchar_t* key)
{
    const std::wstring name = ini.GetValue(key);
    return !name.empty() && HasItem(name) ? GetItem(name) : nullptr;
}

void CMicroscope::LoadBench(Qorv::aFileSystem::aOptionsFile& ini, const std::wstring& section)
{
    if (!ini.SetCurrentSection(section)) return;
    mBench.stage = ItemFromKey(ini, L"itemPlace");
    // Without a stage the rest is left unread, so there are no frames, buttons or scan button.
    if (!mBench.stage) return;
    const std::wstring litSuffix = ini.GetValue(L"frameOn");
    // A frame needs its plain and its lit item; a suffix of _ON would pair FRAME1 with FRAME1_ON.
    // One without its partner is left out.
    for (const std::wstring& name : ListOf(ini, L"frameRect"))
        if (HasItem(name) && HasItem(name + litSuffix))
            mBench.frames.push_back({GetItem(name), GetItem(name + litSuffix), {0.0f, 0.0f}, -1});
    const std::vector<std::wstring> coords = ListOf(ini, L"frameCoord");
    // Coordinates go by position to the frames kept above; surplus ones are ignored, and a frame
    // without one stays at (0, 0).
    for (std::size_t i = 0; i < std::min(coords.size(), mBench.frames.size()); ++i)
        if (HasItem(coords[i])) mBench.frames[i].position = GetItem(coords[i])->GetOrigPos();
    for (const std::wstring& entry : ListOf(ini, L"Buttons")) {
        // An entry reads name:test-colour. BLUE:2-FF0000FF would give the item BLUE, test index 2
        // and the colour 0xFF0000FF; the index is decimal, the colour hexadecimal.
        const std::size_t colon = entry.find(L':');
        const std::wstring name = entry.substr(0, colon);
        if (!HasItem(name)) continue;
        std::vector<std::wstring> parts;
        if (colon != std::wstring::npos) Qorv::Text::SplitToList(entry.substr(colon + 1), parts, L"-");
        if (parts.size() < 2) {
            LogPuzzleError(*this, L"CMicroscope::AfterLoadInit", L"button " + entry + L" needs a test index and a colour");
            continue;
        }
        MicroscopeTestButton button{GetItem(name), static_cast<std::int32_t>(std::wcstol(parts[0].c_str(), nullptr, 10)),
                                    static_cast<std::uint32_t>(std::wcstoul(parts[1].c_str(), nullptr, 16))};
        mBench.buttons.push_back(button);
    }
    ini.GetCurrentHex(L"colorNo", mBench.colorNo, 0x7FFFFFFFu);
    const std::wstring scan = ini.GetValueDef(L"scanButton", L"");
    if (!scan.empty() && HasItem(scan)) {
        mBench.scanButton = mBench.configuredScanButton = GetItem(scan);
        if (HasItem(scan + L"_HOVER_EX")) mBench.scanHover = GetItem(scan + L"_HOVER_EX");
        if (HasItem(scan + L"_PUSH")) mBench.scanPushed = GetItem(scan + L"_PUSH");
    }
    mBench.timeScan = ini.GetCurrentFloat(L"timeScan", 1.0f);
    // A scan time beyond the longest scan would never end: logged and bounded ("nan" or "inf" reads 0,
    // taken silently as 0 or less is; the NaN branch guards only a reader that would give one).
    if (std::isnan(mBench.timeScan) || mBench.timeScan > kLongestScan) {
        LogRoomDataLimit(GetRoomName(), L"CMicroscope::AfterLoadInit", {L"room_ext.ini", section, L"timeScan"},
                         ini.GetValue(L"timeScan"),
                         std::isnan(mBench.timeScan) ? L"not a number; 1 is taken" : L"above 3600; 3600 is taken");
        mBench.timeScan = std::isnan(mBench.timeScan) ? 1.0f : kLongestScan;
    }
    // The delete window has a section of its own. Without it the three items stay null, and
    // ClickBench, called with an item under the cursor, matches none of them.
    const std::wstring window = ini.GetValue(L"deleteWindow");
    if (window.empty() || !ini.SetCurrentSection(window)) return;
    mBench.deleteBack = ItemFromKey(ini, L"itemBack");
    mBench.deleteYes = ItemFromKey(ini, L"itemYes");
    mBench.deleteNo = ItemFromKey(ini, L"itemNo");
}

void CMicroscope::LoadSamplers(Qorv::aFileSystem::aOptionsFile& ini, const std::vector<std::wstring>& sections,
                               const std::wstring& winSection)
{
    for (const std::wstring& section : sections) {
        if (!ini.SetCurrentSection(section)) continue;
        MicroscopeSampler sampler;
        sampler.holder = ItemFromKey(ini, L"itemSampler");
        sampler.usedHolder = ItemFromKey(ini, L"itemSamplerX");
        sampler.label = ini.HasKey(L"itemSamplerText") ? ItemFromKey(ini, L"itemSamplerText") : nullptr;
        sampler.openHolder = ItemFromKey(ini, L"itemSamplerOpen");
        sampler.slide = ItemFromKey(ini, L"itemSamplerTest");
        sampler.scanImage = ItemFromKey(ini, L"itemDisplayTest");
        // Past this test the slide, the holders and the picture are not null, so methods such as
        // TakeFromHolder use the slide without a check; the label may be missing.
        if (!sampler.holder || !sampler.usedHolder || !sampler.openHolder || !sampler.slide || !sampler.scanImage)
            continue;
        sampler.main = ini.GetCurrentInt(L"isMain", 0) != 0;
        if (ini.HasKey(L"Test")) ini.GetIntList(L"Test", sampler.tests, L", ");
        // The index counts the samplers kept, not the sections listed: if the second of three is
        // left out, the third gets index 1.
        sampler.index = static_cast<std::int32_t>(mSamplers.size());
        if (section == winSection) mWinIndex = sampler.index;
        mSamplers.push_back(sampler);
    }
}

// ---- Lifecycle ------------------------------------------------------------------------------------------

void CMicroscope::Reset(bool full)
{
    CRoomBase::Reset(full);
    GetFlags().solveButton = true;
    mBadCheckPending = mSpeechStarted = mPulseOn = false;
    mState = Arranging;
    ClearBench(true);
    ClearSelection();
    for (MicroscopeSampler& sampler : mSamplers)
        sampler.FullReset(false, GetPosition());
}

void CMicroscope::Enter(CSpyItem* entryItem)
{
    CRoomBase::Enter(entryItem);
    // StopSounds silences a running scan without ending it, so entering the room during one starts
    // the sound again.
    if (mState == Scanning && mScanSound && !mScanSound->IsPlaying()) PlaySoundOnce(mScanSound);
}

void CMicroscope::StopSounds()
{
    CRoomBase::StopSounds();
    if (mScanSound) mScanSound->Stop();
}

MicroscopeSampler* CMicroscope::SamplerAt(std::int32_t index)
{
    // Any index outside the list, -1 included, gives null, which lets callers look up an empty
    // frame or stage directly. The pointer holds as long as mSamplers keeps its size.
    return IsSampler(index) ? &mSamplers[static_cast<std::size_t>(index)] : nullptr;
}

std::size_t CMicroscope::FilledFrames() const
{
    return static_cast<std::size_t>(std::count_if(mBench.frames.begin(), mBench.frames.end(),
                                                  [](const MicroscopeFrame& frame) { return frame.sampler >= 0; }));
}

void CMicroscope::EmptyStage()
{
    mBench.stageSampler = -1;
}

void CMicroscope::EmptyFrame(MicroscopeFrame& frame)
{
    // The sampler is looked up before the frame's index goes to -1, or its picture would stay on
    // the bench.
    if (MicroscopeSampler* sampler = SamplerAt(frame.sampler)) {
        ShowBenchItem(sampler->scanImage, false);
        sampler->scanned = false;
    }
    frame.sampler = -1;
    ShowBenchItem(frame.frame, false);
    ShowBenchItem(frame.lit, false);
}

void CMicroscope::ClearBench(bool completely)
{
    for (MicroscopeFrame& frame : mBench.frames) {
        frame.sampler = -1;
        ShowBenchItem(frame.frame, false);
        ShowBenchItem(frame.lit, false);
    }
    for (MicroscopeTestButton& button : mBench.buttons)
        ShowBenchItem(button.item, false);
    mBench.ShowDeleteWindow(false);
    mBench.ShowScanButton(true);
    if (mBench.stage) mBench.stage->EnableMagicStars(true);
    EmptyStage();
    // A new round stops here and keeps the main sampler, whose scan stays valid for the next
    // comparisons.
    if (!completely) return;
    mBench.mainSampler = -1;
    mBench.pushed = false;
    mBench.overlayFrame = nullptr;
}

// ---- Scanning -------------------------------------------------------------------------------------------

bool CMicroscope::Scan(std::int32_t index, bool forced)
{
    MicroscopeSampler* sampler = SamplerAt(index);
    if (!sampler) return false;
    // A comparison slide needs the main one scanned first, or it goes back to its holder; forced,
    // used by the skip, lifts this rule.
    if (mBench.mainSampler < 0 && !sampler->main && !forced) {
        sampler->ReturnToHolder(GetPosition());
        EmptyStage();
        return false;
    }
    if (sampler->scanned) return false;
    if (sampler->main) {
        sampler->StartScan({0.0f, 0.0f}, 1.0f);
        mBench.mainSampler = index;
        return true;
    }
    // Pictures fill the frames in list order, first free one first; with none free nothing starts.
    const auto frame = std::find_if(mBench.frames.begin(), mBench.frames.end(),
                                    [](const MicroscopeFrame& f) { return f.sampler < 0; });
    if (frame == mBench.frames.end()) return false;
    mBench.overlayFrame = frame->frame;
    ShowBenchItem(frame->frame, true);
    ShowBenchItem(frame->lit, false);
    sampler->StartScan(frame->position + GetPosition(), mBench.timeScan);
    frame->sampler = index;
    return true;
}

// The scan button pressed with a slide on the stage. A comparison with no free frame starts no scan; the
// scanning step then ends at once.
void CMicroscope::PressScanButton()
{
    // ProcessMouse has checked mSelected; any other caller must do so too, as the index is used
    // unchecked.
    MicroscopeSampler& sampler = mSamplers[static_cast<std::size_t>(mSelected)];
    mState = Scanning;
    mBench.stageSampler = mSelected;
    if (mBench.mainSampler < 0 && !sampler.main) {
        sampler.ReturnToHolder(GetPosition());
        EmptyStage();
        RunUserFunctionIfExist(L"BadComparisonSampleNoTest");
        mState = Arranging;
    } else if (sampler.scanned) {
        RunUserFunctionIfExist(L"BadComparisonSample");
        mState = Arranging;
    } else {
        Scan(mSelected, false);
        if (sampler.main) RunUserFunctionIfExist(L"SaveMainSampler");
        if (mScanSound && !mScanSound->IsPlaying()) PlaySoundOnce(mScanSound);
    }
}

void CMicroscope::StepScan(float dt)
{
    MicroscopeSampler* sampler = SamplerAt(mBench.stageSampler);
    if (!sampler) {
        mState = Arranging;
        return;
    }
    if (!sampler->ScanStep(dt)) return;
    mBench.overlayFrame = nullptr;
    // scanned is set when a scan starts, so the sampler whose run just ended counts. One unscanned
    // sampler is enough to go back to Arranging.
    const bool all = std::all_of(mSamplers.begin(), mSamplers.end(), [](const MicroscopeSampler& s) { return s.scanned; });
    if (all) {
        for (MicroscopeTestButton& button : mBench.buttons)
            ShowBenchItem(button.item, true);
        ShowBenchItem(mBench.scanButton, false);
        ShowBenchItem(mBench.scanHover, false);
        ShowBenchItem(mBench.scanPushed, false);
        if (mBench.stage) mBench.stage->EnableMagicStars(false);
        mState = Checking;
        RunUserFunctionIfExist(L"BeginPuzzleCheck");
    } else {
        mState = Arranging;
    }
    if (mScanSound) mScanSound->Stop();
}

// ---- Per frame ------------------------------------------------------------------------------------------

RoomState CMicroscope::Update(float dt, bool busy)
{
    if (IsActive()) {
        if (!busy) {
            // At most one step runs a frame, even when it changes mState. A busy room halts these
            // steps and pauses the sound, while pulse and bad check go on.
            if (mState == Arranging) StepScanButton();
            else if (mState == Checking) StepFrameHover();
            else if (mState == Scanning) StepScan(dt);
        }
        if (mScanSound && mScanSound->IsPlaying()) mScanSound->SetPaused(busy);
        if (mBadCheckPending) StepBadCheck();
        if (mPulseOn)
            for (MicroscopeSampler& sampler : mSamplers)
                sampler.PulseStep(dt, mState == Solved);
    }
    return CRoomBase::Update(dt, busy);
}

void CMicroscope::StepScanButton()
{
    if (!mBench.scanButton) return;
    const PuzzleMouse mouse = ReadPuzzleMouse();
    const Qorv::aShortRect rect = mBench.scanButton->GetRect();
    // Right and bottom edges are outside: a button at x 100, 50 wide, takes 100 to 149.
    const bool inside = mouse.x >= rect.x && mouse.x < rect.x + rect.width && mouse.y >= rect.y && mouse.y < rect.y + rect.height;
    const bool down = mouse.leftState == Qorv::aInputServer::STATE_PRESSED || mouse.leftState == Qorv::aInputServer::STATE_HELD;
    // Once pushed, the button keeps its pushed look while the mouse is held, even with the cursor
    // outside.
    if (!inside && !mBench.pushed) {
        mBench.ShowScanButton(true);
        return;
    }
    ShowBenchItem(mBench.scanButton, false);
    ShowBenchItem(mBench.scanHover, !down);
    // ProcessMouse takes a press as a scan when this pushed item is under the cursor, so it has to
    // be shown as the button goes down.
    ShowBenchItem(mBench.scanPushed, down);
    mBench.pushed = down;
}

void CMicroscope::StepFrameHover()
{
    // While the delete window is open the chosen frame stays lit, so hovering must not change it.
    if (IsBenchShown(mBench.deleteBack)) return;
    const CSpyItem* under = GetItemUnderCursor();
    for (MicroscopeFrame& frame : mBench.frames) {
        const MicroscopeSampler* sampler = SamplerAt(frame.sampler);
        if (!sampler) continue;
        const bool over = under && under == sampler->scanImage;
        ShowBenchItem(frame.lit, over);
        ShowBenchItem(frame.frame, !over);
    }
}

// Once the speech that the bad check caused is over, a new round starts; until a speech has started the
// room stays in the bad check.
void CMicroscope::StepBadCheck()
{
    CPersSpeechManager* speech = CPersSpeechManager::GetSingletonPtr();
    const bool idle = !speech || speech->IsIdle();
    if (!mSpeechStarted) {
        // The script's speech may start some frames later, so silence counts as the end just after
        // speech was heard.
        mSpeechStarted = !idle;
        return;
    }
    if (idle) StartNewRound();
}

void CMicroscope::StartNewRound()
{
    mBadCheckPending = mSpeechStarted = mPulseOn = false;
    mState = Arranging;
    ClearBench(false);
    ClearSelection();
    for (MicroscopeSampler& sampler : mSamplers) {
        // The main sampler keeps its scan and its picture and just loses stain and pulse; the
        // others must be scanned again.
        if (sampler.main) {
            sampler.pulseSpeed = -1.0f;
            sampler.SetColour(0xFFFFFFFFu);
        } else {
            sampler.FullReset(true, GetPosition());
        }
    }
    RunUserFunctionIfExist(L"BeginPuzzleSaving");
}

// ---- Clicks ---------------------------------------------------------------------------------------------

void CMicroscope::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    if (under && ReadPuzzleMouse().leftPressed) {
        if (mState == Arranging) {
            if (under == mBench.scanPushed && mBench.scanPushed && IsSampler(mSelected)) {
                mBench.pushed = true;
                PressScanButton();
                CRoomBase::ProcessMouse(dt);
                return;
            }
            for (MicroscopeSampler& sampler : mSamplers) {
                const bool fromStage = sampler.onStage == 1;
                if (!sampler.TakeFromHolder(*this, under) && !sampler.TakeFromStage(*this, under)) continue;
                // A slide taken from the stage leaves nothing selected, so the scan button has no
                // slide until one is put down again.
                if (fromStage) {
                    EmptyStage();
                    ClearSelection();
                }
                PlaySoundOnce(mGetSound);
                return;
            }
        } else if (mState == Checking && ClickBench(under)) {
            // ClickBench answers true when the click ended the comparison; other clicks in
            // Checking reach the base as well.
            return;
        }
    }
    CRoomBase::ProcessMouse(dt);
}

bool CMicroscope::ClickBench(CSpyItem* under)
{
    // selectedFrame may lie outside the list, as when SkipPuzzle has set 255, so it is tested
    // before use.
    const bool frameChosen = mBench.selectedFrame >= 0 && mBench.selectedFrame < static_cast<std::int32_t>(mBench.frames.size());
    bool counts = true;
    if (under == mBench.deleteYes) {
        if (frameChosen) EmptyFrame(mBench.frames[static_cast<std::size_t>(mBench.selectedFrame)]);
        mBench.ShowDeleteWindow(false);
    } else if (under == mBench.deleteNo) {
        if (frameChosen) {
            ShowBenchItem(mBench.frames[static_cast<std::size_t>(mBench.selectedFrame)].frame, true);
            ShowBenchItem(mBench.frames[static_cast<std::size_t>(mBench.selectedFrame)].lit, false);
        }
        mBench.ShowDeleteWindow(false);
    } else if (const auto button = std::find_if(mBench.buttons.begin(), mBench.buttons.end(),
                                                [under](const MicroscopeTestButton& b) { return b.item == under; });
               button != mBench.buttons.end()) {
        auto stain = [&](std::int32_t index) {
            MicroscopeSampler* sampler = SamplerAt(index);
            if (!sampler) return;
            // A test index outside the sampler's list counts as no reaction. With tests 1, 0 the
            // button for test 0 gives its own colour, those for 1 and 2 give colorNo.
            const bool reacts = button->test >= 0 && static_cast<std::size_t>(button->test) < sampler->tests.size() &&
                                sampler->tests[static_cast<std::size_t>(button->test)] != 0;
            sampler->SetColour(reacts ? button->colour : mBench.colorNo);
        };
        for (const MicroscopeFrame& frame : mBench.frames)
            stain(frame.sampler);
        stain(mBench.mainSampler);
    } else {
        counts = false;
        for (std::size_t i = 0; i < mBench.frames.size(); ++i) {
            MicroscopeFrame& frame = mBench.frames[i];
            const MicroscopeSampler* sampler = SamplerAt(frame.sampler);
            if (!sampler || sampler->scanImage != under) continue;
            ShowBenchItem(frame.frame, false);
            ShowBenchItem(frame.lit, true);
            mBench.ShowDeleteWindow(true);
            mBench.selectedFrame = static_cast<std::int32_t>(i);
            break;
        }
    }
    if (counts) PlaySoundOnce(mClickSound);
    // Runs after any click in Checking: if just one frame was filled from the start, the first
    // click already decides.
    return Check();
}

bool CMicroscope::Check()
{
    // The verdict falls when exactly one picture is left; with none or several the comparison goes
    // on.
    if (FilledFrames() != 1) return false;
    const auto last = std::find_if(mBench.frames.begin(), mBench.frames.end(),
                                   [](const MicroscopeFrame& frame) { return frame.sampler >= 0; });
    mPulseOn = true;
    if (last->sampler == mWinIndex) {
        mState = Solved;
        GetFlags().solveButton = false;
        ShowRoomButtons(*this, false, 0.0f);
        RunUserFunctionIfExist(L"GoodCheckSample");
    } else {
        // Update then waits through StepBadCheck for the speech before the new round;
        // mSpeechStarted must start false, or silence at this moment would end the wait.
        mBadCheckPending = true;
        mSpeechStarted = false;
        mState = BadCheck;
        RunUserFunctionIfExist(L"BadCheckSample");
    }
    return true;
}

void CMicroscope::ProcessMouseWithItem(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    CSpyItem* held = GetHeldItem();
    if (mState != Arranging || !under || !held || !ReadPuzzleMouse().leftPressed) {
        CRoomBase::ProcessMouseWithItem(dt);
        return;
    }
    const MicroscopeSampler* staged = SamplerAt(mBench.stageSampler);
    const MicroscopeSampler* selected = SamplerAt(mSelected);
    // The slide lying on the stage may cover it, so a click on that slide counts as the stage too.
    const bool onStage = under == mBench.stage || (staged && under == staged->slide) ||
                         (!staged && selected && under == selected->slide);
    for (MicroscopeSampler& sampler : mSamplers) {
        if (held != sampler.slide) continue;
        if (onStage) {
            sampler.PutOnStage(*this);
            if (MicroscopeSampler* previous = SamplerAt(mSelected)) previous->ReturnToHolder(GetPosition());
            mSelected = sampler.index;
            if (MicroscopeSampler* stage = SamplerAt(mBench.stageSampler); stage && stage != &sampler)
                stage->ReturnToHolder(GetPosition());
            // stageSampler names the slide being scanned, and the new one has not been started;
            // mSelected stands for it until the scan button is pressed.
            EmptyStage();
        } else if (under == sampler.openHolder) {
            sampler.PutBack(*this);
        } else {
            continue;
        }
        PlaySoundOnce(mPutSound);
        return;
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

// ---- Script calls and skip ------------------------------------------------------------------------------

void CMicroscope::RunUserFuncFromCode(const std::wstring& functionName)
{
    if (functionName == L"OnMainTest") PutMainOnStage();
}

void CMicroscope::PutMainOnStage()
{
    for (MicroscopeSampler& sampler : mSamplers) {
        if (!sampler.main) continue;
        sampler.PutOnStage(*this);
        mBench.stageSampler = sampler.index;
        // mState is not set to Scanning here, so in Arranging no StepScan follows and the main
        // picture shows whole at once.
        Scan(sampler.index, false);
    }
}

// The skip scans what is left (in arranging), keeps exactly the winning sample in a frame and solves the
// puzzle. A pending bad check and a running scan end with it, so that no later step undoes the solution.
void CMicroscope::SkipPuzzle()
{
    SkipWithBase(*this);
    if (mState == Arranging) {
        for (MicroscopeSampler& sampler : mSamplers) {
            if (sampler.scanned) continue;
            sampler.PutOnStage(*this);
            if (MicroscopeSampler* stage = SamplerAt(mBench.stageSampler); stage && stage != &sampler) {
                stage->ReturnToHolder(GetPosition());
                EmptyStage();
            }
            mBench.stageSampler = sampler.index;
            // Forced, so a comparison listed before the main sampler is scanned too. No time
            // passes here; the final state is Solved, so Draw shows the pictures whole.
            Scan(sampler.index, true);
            if (sampler.main) RunUserFunctionIfExist(L"MainBeforSaving");
        }
        RunUserFunctionIfExist(L"BeginPuzzleCheck");
    }
    if (IsBenchShown(mBench.deleteBack)) {
        mBench.ShowDeleteWindow(false);
        mBench.selectedFrame = 255;
    }
    for (MicroscopeFrame& frame : mBench.frames)
        if (frame.sampler >= 0 && frame.sampler != mWinIndex) EmptyFrame(frame);
    // Takes off stains and starts the pulse from full white, since PulseStep reads its level from
    // the colour.
    for (std::int32_t index : {mBench.mainSampler, mWinIndex})
        if (MicroscopeSampler* sampler = SamplerAt(index)) sampler->SetColour(0xFFFFFFFFu);
    mBadCheckPending = mSpeechStarted = false;
    RunUserFunctionIfExist(L"GoodCheckSample");
    mPulseOn = true;
    mState = Solved;
}

// ---- Drawing --------------------------------------------------------------------------------------------

void CMicroscope::Draw()
{
    // Partial drawing applies during a scan alone; in the other states the visible pictures are
    // left to the base.
    MicroscopeSampler* sampler = mState == Scanning ? SamplerAt(mBench.stageSampler) : nullptr;
    if (!sampler || !sampler->scanImage) {
        CRoomBase::Draw();
        return;
    }
    CSpyItem* overlay = mBench.overlayFrame;
    ShowBenchItem(overlay, false);
    // Hidden for the base's drawing, which would show the whole picture; made visible again below,
    // as the picture stays on the bench.
    sampler->scanImage->SetVisible(false);
    CRoomBase::Draw();
    if (const Qorv::aImage* image = ItemStateImage(sampler->scanImage); image && sampler->visible.height > 0) {
        Qorv::aShortRect source;
        // Takes the top rows: for a picture 200 x 300 at height 75, rows 0 to 74.
        Qorv::RectSet(source, 0, 0, sampler->visible.width, sampler->visible.height);
        image->DrawAt(sampler->visible.x, sampler->visible.y, &source, 0xFFFFFFFFu);
    }
    sampler->scanImage->SetVisible(true);
    // The frame comes last, so it lies over the picture; a main sampler's scan sets no frame to
    // draw.
    if (overlay) {
        overlay->SetVisible(true);
        overlay->Draw(false);
    }
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CMicroscope::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    // The nesting and order of these calls are the save format. Scan button, scan time and some
    // other settings are left out and come from LoadBench.
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializeVector(unit, mSamplers, [](aSerializeUnit& u, MicroscopeSampler& sampler) {
        SerializeInUnnamedChild(u, [&sampler](aSerializeUnit& child) { sampler.Serialize(child); });
    });
    SerializeInUnnamedChild(unit, [this](aSerializeUnit& bench) {
        SerializeVector(bench, mBench.frames, [](aSerializeUnit& u, MicroscopeFrame& frame) {
            SerializeInUnnamedChild(u, [&frame](aSerializeUnit& child) {
                SerializeSpyItemRef(child, frame.frame);
                SerializeSpyItemRef(child, frame.lit);
                SerializeFourBytes(child, frame.position.x);
                SerializeFourBytes(child, frame.position.y);
                child.SerializeInt(frame.sampler);
            });
        });
        bench.SerializeInt(mBench.mainSampler);
        SerializeVector(bench, mBench.buttons, [](aSerializeUnit& u, MicroscopeTestButton& button) {
            SerializeInUnnamedChild(u, [&button](aSerializeUnit& child) {
                SerializeSpyItemRef(child, button.item);
                child.SerializeInt(button.test);
                child.SerializeBytes(&button.colour, 4);
            });
        });
        SerializeInUnnamedChild(bench, [this](aSerializeUnit& window) {
            SerializeSpyItemRef(window, mBench.deleteBack);
            SerializeSpyItemRef(window, mBench.deleteYes);
            SerializeSpyItemRef(window, mBench.deleteNo);
            window.SerializeInt(mBench.selectedFrame);
        });
        bench.SerializeBytes(&mBench.colorNo, 4);
        SerializeSpyItemRef(bench, mBench.stage);
        bench.SerializeInt(mBench.stageSampler);
    });
    unit.SerializeInt(mWinIndex);
    SerializeFourBytes(unit, mState);
    SerializePuzzleFlag(unit, mBadCheckPending);
    SerializePuzzleFlag(unit, mSpeechStarted);
    SerializePuzzleFlag(unit, mPulseOn);
    SerializeSoundPtr(mScanSound, unit);
    unit.SerializeInt(mSelected);
    if (!unit.IsReading()) return;
    for (std::size_t i = 0; i < mSamplers.size(); ++i)
        mSamplers[i].index = static_cast<std::int32_t>(i);
    // Not saved either: after a load during a scan the base draws the frame itself until the next
    // scan sets this pointer.
    mBench.overlayFrame = nullptr;
    mBench.pushed = false;
    // Sampler indices that name no sampler (a damaged save) are logged and dropped.
    bool fits = mState >= Arranging && mState <= Scanning;
    auto check = [&](std::int32_t& index) {
        if (index == -1 || IsSampler(index)) return;
        fits = false;
        index = -1;
    };
    for (MicroscopeFrame& frame : mBench.frames)
        check(frame.sampler);
    check(mBench.mainSampler);
    check(mBench.stageSampler);
    check(mWinIndex);
    // A scan needs a slide to step, so Scanning with an empty stage is refused as well, also when
    // the check above has just emptied it.
    if (mState == Scanning && mBench.stageSampler < 0) fits = false;
    if (!fits) {
        LogPuzzleError(*this, L"CMicroscope::Serialize", L"saved samplers out of range, left out");
        // A usable state is kept even if some index was dropped; the others fall back to
        // Arranging, where the player can go on.
        if (mState < Arranging || mState > Scanning || (mState == Scanning && mBench.stageSampler < 0)) mState = Arranging;
    }
    if (!IsSampler(mSelected)) ClearSelection();
}
