#pragma once
// CMicroscope ("Microscope"): sample slides taken from their holders are laid one at a time on the stage and
// scanned; the main sample's scan fills the main display, each comparison's the next free frame. Once all
// are scanned, colour-test buttons stain the scans of the samples that react, and the player deletes
// comparison scans until one frame is left: the winning sample solves the puzzle, any other starts a new
// round once the speech it causes is over. The script is told through user functions. Samplers are
// referred to by index everywhere, so a load that resizes the samplers leaves nothing dangling. Main
// thread only.
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>
#include <vector>

struct MicroscopeSampler {
    CSpyItem* holder = nullptr;
    CSpyItem* usedHolder = nullptr;
    CSpyItem* label = nullptr;
    CSpyItem* openHolder = nullptr;
    CSpyItem* slide = nullptr;
    std::int32_t onStage = 0;
    CSpyItem* scanImage = nullptr;
    bool main = false;
    bool scanned = false;
    std::vector<std::int32_t> tests;
    std::uint32_t colour = 0xFFFFFFFFu;
    float pulseSpeed = -1.0f;
    Qorv::aShortRect full;
    Qorv::aShortRect visible;
    float elapsed = 0.0f;
    float duration = 0.0f;
    float rate = 0.0f;
    float progress = 0.0f;
    std::int32_t index = 0;

    void ReturnToHolder(const Qorv::aVector2& roomPosition);
    void FullReset(bool used, const Qorv::aVector2& roomPosition);
    // A click on the holder or the used holder while in the holder; false when the click is not taken.
    bool TakeFromHolder(CRoomBase& room, const CSpyItem* clicked);
    bool TakeFromStage(CRoomBase& room, const CSpyItem* clicked);
    void PutOnStage(CRoomBase& room);
    void PutBack(CRoomBase& room);
    void StartScan(const Qorv::aVector2& position, float seconds);
    // True when the scan has finished.
    bool ScanStep(float dt);
    void PulseStep(float dt, bool good);
    void SetColour(std::uint32_t argb);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

private:
    void PlaceSlide(const Qorv::aVector2& roomPosition, bool visible);
};

struct MicroscopeFrame {
    CSpyItem* frame = nullptr;
    CSpyItem* lit = nullptr;
    Qorv::aVector2 position;
    std::int32_t sampler = -1;
};

struct MicroscopeTestButton {
    CSpyItem* item = nullptr;
    std::int32_t test = -1;
    std::uint32_t colour = 0;
};

struct MicroscopeBench {
    std::vector<MicroscopeFrame> frames;
    std::int32_t mainSampler = -1;
    std::vector<MicroscopeTestButton> buttons;
    CSpyItem* scanButton = nullptr;
    CSpyItem* scanHover = nullptr;
    CSpyItem* scanPushed = nullptr;
    bool pushed = false;
    CSpyItem* deleteBack = nullptr;
    CSpyItem* deleteYes = nullptr;
    CSpyItem* deleteNo = nullptr;
    std::int32_t selectedFrame = -1;
    std::uint32_t colorNo = 0x7FFFFFFFu;
    float timeScan = 1.0f;
    CSpyItem* overlayFrame = nullptr;
    CSpyItem* configuredScanButton = nullptr;
    CSpyItem* stage = nullptr;
    std::int32_t stageSampler = -1;

    void ShowDeleteWindow(bool show);
    void ShowScanButton(bool show);
};

class CMicroscope : public CRoomBase {
public:
    enum State : std::int32_t { Arranging = 0, Checking = 1, Solved = 2, BadCheck = 3, Scanning = 4 };

    CMicroscope();
    ~CMicroscope() override;

    static std::wstring GetClassStaticName() { return L"Microscope"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void Enter(CSpyItem* entryItem) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void ProcessMouseWithItem(float dt) override;
    void ProcessMouse(float dt) override;
    void Draw() override;
    void StopSounds() override;

    std::int32_t GetPuzzleState() const { return mState; }
    const std::vector<MicroscopeSampler>& GetSamplers() const { return mSamplers; }
    const MicroscopeBench& GetBench() const { return mBench; }
    std::int32_t GetSelected() const { return mSelected; }
    std::int32_t GetWinIndex() const { return mWinIndex; }
    bool IsPulseOn() const { return mPulseOn; }
    // Frames that hold a sampler.
    std::size_t FilledFrames() const;

private:
    void LoadBench(Qorv::aFileSystem::aOptionsFile& ini, const std::wstring& section);
    void LoadSamplers(Qorv::aFileSystem::aOptionsFile& ini, const std::vector<std::wstring>& sections,
                      const std::wstring& winSection);
    CSpyItem* ItemFromKey(Qorv::aFileSystem::aOptionsFile& ini, const wchar_t* key);
    MicroscopeSampler* SamplerAt(std::int32_t index);
    bool IsSampler(std::int32_t index) const { return index >= 0 && index < static_cast<std::int32_t>(mSamplers.size()); }
    void ClearSelection() { mSelected = static_cast<std::int32_t>(mSamplers.size()); }
    void EmptyStage();
    // The scan of the sampler on the stage; false when none starts.
    bool Scan(std::int32_t index, bool forced);
    void PressScanButton();
    void ClickInHolders(CSpyItem* under);
    // True when the click led to a check result.
    bool ClickBench(CSpyItem* under);
    bool Check();
    void EmptyFrame(MicroscopeFrame& frame);
    void ClearBench(bool completely);
    void StepScanButton();
    void StepFrameHover();
    void StepScan(float dt);
    void StepBadCheck();
    void StartNewRound();
    void PutMainOnStage();

    std::vector<MicroscopeSampler> mSamplers;
    MicroscopeBench mBench;
    std::int32_t mSelected = 0;
    std::int32_t mWinIndex = -1;
    bool mBadCheckPending = false;
    bool mSpeechStarted = false;
    bool mPulseOn = false;
    std::int32_t mState = Arranging;
    Qorv::aSound* mGetSound = nullptr;
    Qorv::aSound* mPutSound = nullptr;
    Qorv::aSound* mClickSound = nullptr;
    Qorv::aSound* mScanSound = nullptr;
};
