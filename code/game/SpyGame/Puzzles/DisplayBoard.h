#pragma once
// CDisplayBoard ("DisplayBoard"): a wall board in four phases. Phase 0: the player inks the grid's lines
// with the "PEN" and corrects with the "ERASER" on a DrawBitmap over the board item; a line with enough
// ink is done and shows through its item ("OnDrawLines" once all are). Phases 1 and 2: cards (group
// "DBP_Cards") are pinned into the grid's cells, exchanged and taken back until each cell of the first
// rows, then of the last row, holds its expected card ("OnWinCardPuzzle1", "OnWinCardPuzzle2"). Phase 3 is
// final. Lines and pinned cards are mirrored in the room "PS_Lab". Main thread only.
#include "game/SpyGame/Puzzles/DrawBitmap.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CDisplayBoard : public CRoomBase {
public:
    struct LineArea {
        bool done = false;
        CSpyItem* item = nullptr;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t w = 0;
        std::int32_t h = 0;
    };
    struct CardCell {
        CSpyItem* cardCopy = nullptr;
        CSpyItem* card = nullptr;
        std::wstring expected;
        std::int16_t x = 0;
        std::int16_t y = 0;
        std::int16_t w = 0;
        std::int16_t h = 0;
    };
    struct AttachedItem {
        CSpyItem* item = nullptr;
        Qorv::aVector2 offset;
    };
    static constexpr std::int16_t kFirstColumnWidth = 122;
    static constexpr std::int32_t kMaxParts = 256;
    // A line wider than any screen is cut to this; saved line places and the board's beyond kMaxSavedPixel
    // are damage (the room never makes them, and the sums of its layout stay defined below it).
    static constexpr std::int32_t kMaxLineWidth = 8192;
    static constexpr std::int32_t kMaxSavedPixel = 1 << 20;

    CDisplayBoard();
    ~CDisplayBoard() override;

    static std::wstring GetClassStaticName() { return L"DisplayBoard"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void DrawHeldItem() override;
    void SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect = nullptr) override;
    void SkipPuzzle() override;
    void CompleteInitResources() override;
    void ProcessMouseWithItem(float dt) override;
    void ProcessMouse(float dt) override;
    void Draw() override;
    void StopSounds() override;

    // Strokes stamp every half marker radius from the start to the end point; the start is not stamped.
    void DrawStroke(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::int32_t shape, bool pen);
    // Marks the lines that have ink enough; true once every line is done (phase 1 then).
    bool CheckLines();
    bool CheckCards();

    std::int32_t GetPhase() const { return mPhase; }
    const std::vector<LineArea>& GetVerticalLines() const { return mVerticalLines; }
    const std::vector<LineArea>& GetHorizontalLines() const { return mHorizontalLines; }
    const std::vector<LineArea>& GetOtherAreas() const { return mOtherAreas; }
    const std::vector<CardCell>& GetCells() const { return mCells; }
    const DrawBitmap& GetCanvas() const { return mCanvas; }
    DrawBitmap& GetCanvas() { return mCanvas; }
    std::int32_t GetBandMinimum() const { return mBandMinimum; }
    std::int32_t GetRowsNeeded() const { return mRowsNeeded; }
    std::int32_t GetColumnsNeeded() const { return mColumnsNeeded; }
    float GetOtherAreaLimit() const { return mOtherAreaLimit; }
    std::int32_t GetParts() const { return mParts; }

    static bool IsCard(const CSpyItem* item);
    CSpyItem* GetBoardCard(const std::wstring& cardName);
    CSpyItem* GetLabItem(const std::wstring& name) const;

private:
    void ReadBoardSettings();
    void ReadThresholds(Qorv::aFileSystem::aOptionsFile& ini);
    float ReadFillPercent(Qorv::aFileSystem::aOptionsFile& ini, const wchar_t* key) const;
    void LayOutGeometry();
    void CreateCanvas();
    void LayOutOnceSized();
    void GrowAreas(const LineArea& line, std::size_t index, bool vertical);
    void RefuseSavedPixelsBeyondAnyBoard(const Qorv::aSerialize::aSerializeUnit& unit) const;
    void LayoutCells();
    void ReadCellsSection(Qorv::aFileSystem::aOptionsFile& ini);
    void StartSolved();
    void BringFrontItems();
    bool IsInvestigation05() const;

    // Phase 0.
    void ProcessTools(float dt);
    bool ProcessTool(float dt, const PuzzleMouse& mouse, bool pen);
    void StopToolSounds();
    void CompleteLine(LineArea& line, std::size_t index, bool vertical);
    void FinishDrawing();
    void DrawPhaseZero();

    // Phases 1 and 2.
    std::size_t CheckedCellCount() const;
    std::int32_t LabPlaceNumber(std::size_t cell) const;
    bool InsideBoard(std::int32_t x, std::int32_t y) const;
    void PinCard(std::size_t cell, CSpyItem* held);
    void PlaceCopy(CSpyItem* copy, const CardCell& cell, bool leftEdgeRule, std::size_t cellNumber);
    void PlaceLabCopy(CSpyItem* copy, std::int32_t place);
    void HideLabCopy(CSpyItem* card);
    void ShowAttached(CSpyItem* copy);
    void SetAttachedVisible(CSpyItem* copy, bool visible);
    void WinCardPuzzle();
    void SkipCards();
    void ReturnPinnedCards(std::size_t count);

    CSpyItem* mBoardItem = nullptr;
    std::int32_t mBandMinimum = 0;
    std::int32_t mRowsNeeded = 0;
    std::int32_t mColumnsNeeded = 0;
    std::int32_t mParts = 1;
    float mOtherAreaLimit = 0.0f;
    std::int32_t mLineWidth = 1;
    float mRowFillPercent = 0.0f;
    float mColFillPercent = 0.0f;
    bool mHasFillSettings = false;
    Qorv::aSound* mPenSound = nullptr;
    Qorv::aSound* mEraserSound = nullptr;
    std::map<CSpyItem*, std::vector<AttachedItem>> mAttachedItems;
    std::vector<CSpyItem*> mFrontItems;
    std::int32_t mPhase = 0;
    std::vector<LineArea> mVerticalLines;
    std::vector<LineArea> mHorizontalLines;
    std::vector<LineArea> mOtherAreas;
    DrawBitmap mCanvas;
    std::int32_t mLastX = -1;
    std::int32_t mLastY = -1;
    std::int32_t mBoardX = 0;
    std::int32_t mBoardY = 0;
    std::vector<CardCell> mCells;
    CHoldSound mPenHold;
    CHoldSound mEraserHold;
};
