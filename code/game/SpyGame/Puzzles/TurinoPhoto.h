#pragma once
// CTurinoPhoto ("TurinoPhoto"): a photo-editing device. Loose photographs dragged onto the device load into
// the editor (three images); the selection tool cuts the figure out of image 1 with a lasso and the text
// out of image 2 with a rectangle (TurinoPhotoSelection.cpp), the move tool drags both onto image 0, and
// the script's "HideLine1-3" replace the placed text's lines. The placed figure and the three replaced
// lines run "OnPictureComplete", once. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <optional>
#include <vector>

class CSpyItemManager;

// One loaded image of the editor: its scene items (moved between images while composing) and whether its
// photograph has been put on the device.
struct EditorImage {
    std::vector<CSpyItem*> items;
    bool added = false;

    // The image is added and its items include the item.
    bool Contains(const CSpyItem* item) const;
};

// The editor: its frame ("BaseItem"), its tool buttons and its images; the current image is drawn on top.
struct CPhotoEditor {
    static constexpr std::int32_t kNone = 3;

    std::vector<CSpyItem*> baseItems;
    std::vector<CSpyItem*> tools;
    std::vector<EditorImage> images;
    std::int32_t currentImage = kNone;
    std::int32_t selectedTool = kNone;
    std::int32_t reserved = 0;

    void Clear();
    // There is a base item and the first one is visible.
    bool IsVisible() const;
    // Shows or hides the frame and tools, and the added images with the current one drawn on top.
    void Show(bool show, CSpyItemManager& items);
    // Marks the image added and current; an open editor shows it again on top.
    void AddImage(std::int32_t index, CSpyItemManager& items);
    // The image of that index, or null.
    EditorImage* Image(std::int32_t index);
};

class CTurinoPhoto : public CRoomBase {
public:
    enum Tool : std::int32_t { kLineTool = 0, kMoveTool = 1, kSelectTool = 2 };
    static constexpr float kDashStep = 0.1f;

    CTurinoPhoto();
    ~CTurinoPhoto() override;

    static std::wstring GetClassStaticName() { return L"TurinoPhoto"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    // Closes the editor; the puzzle's own state stays as it is (the room's script shows what the skip does).
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;
    void CompleteInitResources() override;
    void ProcessMouse(float dt) override;
    void Draw() override;

    // Selections (TurinoPhotoSelection.cpp).
    // Every integer point of the segment, both ends included (Bresenham).
    static void AppendLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                           std::vector<Qorv::aVector2>& path);
    bool UpdateLasso();
    bool UpdateRectSelection();
    bool CheckLamonteSelection();
    bool CheckTextSelection();
    // The closed outline of the item's image, relative to the image's centre.
    void TraceOutline(const CSpyItem* item, float scale, std::vector<Qorv::aVector2>& path);
    void DrawPath(bool drawing, const std::vector<Qorv::aVector2>& path, const std::optional<Qorv::aVector2>& offset,
                  std::int32_t phase, float alpha) const;
    // The dashes of finished selections move on one point every 0.1 s.
    void AdvanceDashes(float dt);
    // The line pieces that DrawPath draws: pairs of path indices, in drawing order.
    static std::vector<std::pair<std::size_t, std::size_t>> DashSegments(std::size_t count, std::int32_t phase);

    const CPhotoEditor& GetEditor() const { return mEditor; }
    bool IsFigureSelected() const { return mFigureSelected; }
    bool IsTextSelected() const { return mTextSelected; }
    bool IsCutOutPlaced() const { return mCutOutPlaced; }
    bool IsTextPlaced() const { return mTextPlaced; }
    bool AreLinesReplaced() const { return mLinesReplaced; }
    bool IsPictureComplete() const { return mPictureComplete; }
    CSpyItem* GetDragged() const { return mDragged; }
    const std::vector<Qorv::aVector2>& GetLassoPath() const { return mLassoPath; }
    const std::vector<Qorv::aVector2>& GetRectPath() const { return mRectPath; }
    const std::vector<Qorv::aVector2>& GetOutline() const { return mOutline; }
    std::int32_t GetLassoPhase() const { return mLassoPhase; }
    std::int32_t GetRectPhase() const { return mRectPhase; }

private:
    // Splits a list value at commas and blanks; names that are no item of the room are logged and left out.
    void ReadItemList(const std::wstring& value, std::vector<CSpyItem*>& items, const wchar_t* key);
    void ReadEditorSettings(Qorv::aFileSystem::aOptionsFile& ini);
    void ReadDragItems(Qorv::aFileSystem::aOptionsFile& ini);
    void ReadTextItems(Qorv::aFileSystem::aOptionsFile& ini);
    // The editor needs three images and three tools; anything else is logged and the editor left empty.
    void CheckEditorShape();
    bool PickPhotoOrImage();
    bool SelectTool();
    bool StartDragLamonte();
    bool StartDragText();
    void StartDrag(CSpyItem* item);
    void OnImageClicked(std::int32_t index);
    void UpdateDrag();
    void UpdateCutOutDrag(std::int32_t state);
    void UpdateTextDrag(std::int32_t state);
    bool UpdatePieceDrag(std::int32_t state, CSpyItem* piece, std::int32_t sourceIndex, bool& pasted, bool placed);
    void UpdatePhotoDrag(std::int32_t state, std::int32_t x, std::int32_t y);
    void PlaceCutOut();
    void PlaceText();
    void MoveDraggedClamped(std::int32_t x, std::int32_t y, const Qorv::aShortRect& rect);
    void DropDragged(bool back);
    void ReplaceLine(std::size_t line);
    void CheckPictureComplete();
    // The union of the rectangles of an image's items, inset on every side.
    Qorv::aShortRect ImageArea(std::int32_t index, std::int16_t inset);
    static Qorv::aShortRect RectOf(const CSpyItem* item);

    CSpyItem* mLcd = nullptr;
    CSpyItem* mEditorRect = nullptr;
    float mDashTimer = 0.0f;
    std::vector<Qorv::aVector2> mOutline;
    CSpyItem* mCutOut = nullptr;
    CSpyItem* mFinalPicture = nullptr;
    CSpyItem* mFinalText = nullptr;
    CSpyItem* mText = nullptr;
    std::int32_t mRectStartX = 0;
    std::int32_t mRectStartY = 0;
    CSpyItem* mTextArea = nullptr;
    CSpyItem* mRectMax = nullptr;
    std::vector<CSpyItem*> mGameTexts;
    std::vector<CSpyItem*> mTextLines;
    std::vector<CSpyItem*> mControlPoints;
    CPhotoEditor mEditor;
    std::vector<CSpyItem*> mSources;
    std::vector<CSpyItem*> mTargets;
    CSpyItem* mDragged = nullptr;
    std::int32_t mGrabX = 0;
    std::int32_t mGrabY = 0;
    bool mLinesReplaced = false;
    bool mCutOutPlaced = false;
    bool mPictureComplete = false;
    bool mDraggingCutOut = false;
    bool mCutOutDropped = false;
    bool mCutOutPasted = false;
    Qorv::aVector2 mDragStart;
    bool mLassoDrawing = false;
    bool mFigureSelected = false;
    std::vector<Qorv::aVector2> mLassoPath;
    std::int32_t mLassoPhase = 0;
    bool mRectDrawing = false;
    bool mTextSelected = false;
    bool mDraggingText = false;
    bool mTextPasted = false;
    bool mTextPlaced = false;
    std::int32_t mRectPhase = 0;
    std::vector<Qorv::aVector2> mRectPath;
};
