#pragma once
// A scene object: one visual element of a room (picture, animation, text, mask, particles, video or a bare
// rectangle) that scene items bind to their visual states. Main thread only.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/util/a_play_progress.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>

namespace Qorv {
class aGraphServer;
}
namespace Qorv::aFileSystem {
class aOptionsFile;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}

// The base type (type word "object"): a rectangle of "Width" x "Height" that draws nothing. Created by the
// object manager's type registry, loaded from the room's merged objects file, owned by the object manager.
// The owner resets an object before it is drawn or hit-tested; the state that Reset sets means nothing
// before that.
class CSpyObject : public Qorv::aSerialize::aSerializeEntity {
public:
    // "FlipMode" values ("None", "Vert", "Horz", "Full"); the same bits as the image mirror flags.
    enum FlipMode : std::int32_t { FLIP_NONE = 0, FLIP_VERT = 1, FLIP_HORZ = 2, FLIP_FULL = 3 };
    // The blend mode that draws the object and then writes its opaque pixels into the stencil buffer.
    static constexpr std::int32_t kBlendModeStencilWrite = 3;
    // An alpha-click threshold that is never hit; 0 is hit over the whole rectangle.
    static constexpr std::uint8_t kAlphaClickNever = 255;

    // Target of the hint ray relative to the item position; a negative x means the item's centre.
    struct HotSpot {
        std::int32_t x = -1;
        std::int32_t y = -1;
    };

    CSpyObject();
    virtual ~CSpyObject();
    CSpyObject(const CSpyObject&) = delete;
    CSpyObject& operator=(const CSpyObject&) = delete;

    virtual const std::wstring& GetTypeName() const;
    // Copies every field of the base part (names, flags and the resources flag included); a subclass copies
    // its own part too when the other object has its type word.
    virtual void Assign(const CSpyObject& other);
    // Saves or loads the dynamic state (the base layout, straight into the unit).
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
    // Reads the object's section, which the caller made current in the objects file.
    virtual void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
                      const std::wstring& roomFolder);

    // Declares the object's resource files to the resource manager's current load task.
    virtual void AddResourcesToTask();
    // Takes the resources (subclasses look theirs up first); with reset, ResetForResources follows.
    virtual void InitResources(bool reset);
    virtual void ClearResources();
    // Back to the loaded state.
    virtual void Reset();

    virtual void Draw();
    // The second draw pass that an item runs right after Draw (text objects draw their text here).
    virtual void DrawOver();
    virtual void Update(float dt);
    virtual bool HitTest(std::int32_t x, std::int32_t y);

    virtual Qorv::aVector2 GetPos() const;
    virtual Qorv::aVector2 GetOrigPos() const;
    virtual void SetPos(const Qorv::aVector2& pos);
    virtual float GetAngle() const;
    virtual void SetAngle(float angle);
    virtual Qorv::aVector2 GetPivot() const;
    virtual void SetPivot(const Qorv::aVector2& pivot);
    virtual Qorv::aVector2 GetZoom() const;
    virtual Qorv::aVector2 GetOrigZoom() const;
    // Negative (or not-a-number) components become 0; keep centre grows or shrinks the object about its
    // centre.
    virtual void SetZoom(const Qorv::aVector2& zoom, bool keepCentre);
    virtual std::uint32_t GetColor() const;
    virtual std::uint32_t GetOrigColor() const;
    virtual void SetColor(std::uint32_t argb);
    // A value outside 0 to 1 is logged as a soft assertion and stored anyway (draws keep it within 0 to 1).
    virtual void SetAlpha(float newAlpha);
    virtual float GetAlpha() const;
    virtual void SetFlipMode(std::int32_t mode);
    virtual std::int32_t GetFlipMode() const;

    // The displayed size: the base size times the zoom (the base size alone while unscaled).
    virtual float GetWidth() const;
    virtual std::uint32_t GetBaseWidth() const;
    virtual float GetHeight() const;
    virtual std::uint32_t GetBaseHeight() const;
    // The screen rectangle, each value rounded (+0.5, truncated toward zero).
    virtual Qorv::aShortRect GetRect() const;

    virtual void SetText(const std::wstring& text, bool checkFit);
    virtual std::wstring GetText() const;

    virtual void Play();
    virtual void SetPause(bool pause);
    virtual bool IsPaused() const;
    virtual bool IsAnimPlaying() const;
    // What a wait for the end of the object's animation, video or particles reads: the media's own, held
    // also by the object's pause. The base: playing as IsAnimPlaying, with no runs.
    virtual Qorv::aPlayProgress GetPlayProgress() const;
    virtual std::uint8_t GetAlphaClick() const;
    virtual void SetAlphaClick(std::uint8_t threshold);
    // Appends the names of the resources the object uses.
    virtual void CollectResourceNames(std::list<std::wstring>& names) const;
    // Runs when resources are ready (after InitResources with reset, at the end of Reset); the base only
    // checks that they are. Subclasses restart their media here.
    virtual void ResetForResources();

    // The stored position itself, for an emission area that follows the object (valid while it lives).
    const Qorv::aVector2& GetPosRef() const { return mPos; }
    HotSpot GetHintHotSpot() const;
    bool IsSerializable() const;
    // Maps a screen point into the object's unrotated frame, turning it about the pivot placed on the
    // rectangle; the result is truncated toward zero.
    void ToLocalPoint(const Qorv::aShortRect& rect, std::int32_t x, std::int32_t y, std::int32_t& localX,
                      std::int32_t& localY) const;
    // Makes a fresh object a copy of the source under a new name, optionally with other loaded values. The
    // caller resets it.
    void InitFrom(const CSpyObject& source, const std::wstring& newName, const Qorv::aVector2* origPos,
                  const Qorv::aVector2* origZoom, const std::uint32_t* origColor);
    // Set by the scene item while it is on the cursor or shown as an icon: no zoom, no stencil test.
    void SetUnscaled(bool unscaled);
    bool IsUnscaled() const;
    bool IsResourcesInitialized() const;

    const std::wstring& GetName() const;
    const std::wstring& GetRoomName() const;
    const std::wstring& GetRoomFolder() const;
    std::int32_t GetBlendMode() const;
    bool IsStencilEnabled() const;

protected:
    // The passes of the standard draw sequence.
    enum class DrawPass {
        Single,             // the one draw, in the object's blend mode or in the outer mode in force
        BeforeStencilWrite, // blend mode 3: the visible draw in the current mode
        StencilWrite,       // blend mode 3: the draw that writes the opaque pixels into the stencil buffer
    };

    // The other object as the class T when it has this object's type word (the part Assign copies), else
    // null.
    template <class T>
    const T* AsSameType(const CSpyObject& other) const
    {
        return other.GetTypeName() == GetTypeName() ? dynamic_cast<const T*>(&other) : nullptr;
    }

    // The base layout in the next unnamed child unit, for subclasses that save more.
    void SerializeBaseUnit(Qorv::aSerialize::aSerializeUnit& unit);
    // The base layout at the unit's position.
    void SerializeBase(Qorv::aSerialize::aSerializeUnit& unit);
    // The media's progress, not advancing while the object is paused.
    Qorv::aPlayProgress HeldByPause(Qorv::aPlayProgress progress) const;

    // The standard draw sequence around an engine draw: the stencil switch, and with no outer render mode
    // forced, the object's blend mode (two passes in mode 3); the graphics server's state is put back.
    void DrawInSequence(const std::function<void(DrawPass)>& draw) const;
    // Only the stencil switch of the sequence, for draws without blend passes.
    void DrawWithStencilSwitch(const std::function<void()>& draw) const;
    // The colour with its alpha byte times the alpha, the alpha kept within 0 to 1 (a larger factor would
    // carry out of the alpha byte).
    std::uint32_t ApplyAlpha(std::uint32_t argb) const;
    // The object's colour through ApplyAlpha.
    std::uint32_t GetDrawColor() const;
    // For effects copied fresh from their resource (at zoom 1): the object's zoom applied to them once.
    void ApplyZoomToFreshEffect();
    // The zoom handed to engine draws: null while unscaled.
    const Qorv::aVector2* GetDrawZoom() const;
    // The zoom that measures and hit-tests the object: (1, 1) while unscaled.
    Qorv::aVector2 GetEffectiveZoom() const;
    // The alpha-click rule for a threshold other than 0 and 255: the pixel's alpha, scaled by the colour's
    // alpha byte, reaches the threshold.
    bool IsPixelHit(std::uint32_t pixelArgb) const;
    // The steps a picture's hit test starts with: the point, turned into the object's frame, lies in its
    // rectangle; a threshold of 0 hits the whole rectangle and 255 nothing; a zero zoom has no pixels (an
    // unscaled object reads its picture 1:1). The answer when these decide; otherwise none, and the
    // picture's pixel under the point in pixelX, pixelY. With a zoom given, the pixel is found through it
    // whether or not the object is unscaled.
    std::optional<bool> DecideHitByRectangle(std::int32_t x, std::int32_t y, std::int32_t& pixelX,
                                             std::int32_t& pixelY, const Qorv::aVector2* zoom = nullptr) const;
    // "<function>(). Object "<name>", <message>"
    void LogObjectError(const wchar_t* function, const std::wstring& message) const;
    // The application's graphics server, or null.
    static Qorv::aGraphServer* GetGraphServer();
    // Truncation toward zero that stays defined for any float (not a number gives 0; out-of-range
    // values are held at the 32-bit limits).
    static std::int32_t TruncToInt(float value);
    // A pixel coordinate held at the 16-bit limits.
    static std::int16_t ClampToShort(std::int64_t value);

    // Loaded values.
    std::wstring mName;
    std::wstring mRoomName;   // the resource group of the object's resources
    std::wstring mRoomFolder; // ends with a separator
    Qorv::aVector2 mOrigPos;
    std::uint32_t mBaseWidth = 0;
    std::uint32_t mBaseHeight = 0;
    Qorv::aVector2 mOrigZoom{1.0f, 1.0f};
    std::uint32_t mOrigColor = 0xFFFFFFFF;
    std::uint8_t mOrigAlphaClick = 1;
    bool mEnableStencil = false;
    std::uint8_t mStencilAlphaRef = 255;
    std::int32_t mBlendMode = 0;
    std::int32_t mOrigFlipMode = FLIP_NONE;
    HotSpot mHintHotSpot;

    // Current state.
    Qorv::aVector2 mPos;
    Qorv::aVector2 mZoom{1.0f, 1.0f};
    std::uint32_t mColor = 0xFFFFFFFF;
    float mAlpha = 1.0f;
    float mAngle = 0.0f;
    Qorv::aVector2 mPivot;
    std::int32_t mFlipMode = FLIP_NONE;
    std::uint8_t mAlphaClick = 1;
    bool mResourcesInitialized = false;
    bool mPaused = false;
    bool mUnscaled = false;
    bool mSerializable = true;
};
