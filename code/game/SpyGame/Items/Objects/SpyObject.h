#pragma once
// A scene object: one visual element of a room (picture, animation, text, mask, particles, video or a bare
// rectangle) that scene items bind to their visual states. Main thread only.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <list>
#include <string>

namespace Qorv::aFileSystem {
class aOptionsFile;
}
namespace Qorv::aSerialize {
class aSerializeUnit;
}

// The base type (type word "object"): a rectangle of "Width" x "Height" that draws nothing. Created by the
// object manager's type registry, loaded from the room's merged objects file, owned by the object manager.
class CSpyObject : public Qorv::aSerialize::aSerializeEntity {
public:
    // "FlipMode" values.
    enum FlipMode : std::int32_t { FLIP_NONE = 0, FLIP_VERT = 1, FLIP_HORZ = 2, FLIP_FULL = 3 };
    // The blend mode that draws the object and then writes its opaque pixels into the stencil buffer.
    static constexpr std::int32_t kBlendModeStencilWrite = 3;
    // An alpha-click threshold that is never hit.
    static constexpr std::uint8_t kAlphaClickNever = 255;

    // Target of the hint ray relative to the item position; a negative x means none.
    struct HotSpot {
        std::int32_t x = -1;
        std::int32_t y = -1;
    };

    CSpyObject();
    virtual ~CSpyObject();
    CSpyObject(const CSpyObject&) = delete;
    CSpyObject& operator=(const CSpyObject&) = delete;

    virtual const std::wstring& GetTypeName() const;
    // Copies the base part of another object (and a subclass's own part when the type words match).
    virtual void Assign(const CSpyObject& other);
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
    // Reads the object's section, which the caller made current in the objects file.
    virtual void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
                      const std::wstring& roomFolder);

    virtual void AddResourcesToTask();
    virtual void InitResources(bool reset);
    virtual void ClearResources();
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
    virtual void SetZoom(const Qorv::aVector2& zoom, bool keepCentre);
    virtual std::uint32_t GetColor() const;
    virtual std::uint32_t GetOrigColor() const;
    virtual void SetColor(std::uint32_t argb);
    virtual void SetAlpha(float alpha);
    virtual float GetAlpha() const;
    virtual void SetFlipMode(std::int32_t mode);
    virtual std::int32_t GetFlipMode() const;

    virtual float GetWidth() const;
    virtual std::uint32_t GetBaseWidth() const;
    virtual float GetHeight() const;
    virtual std::uint32_t GetBaseHeight() const;
    virtual Qorv::aShortRect GetRect() const;

    virtual void SetText(const std::wstring& text, bool checkFit);
    virtual std::wstring GetText() const;

    virtual void Play();
    virtual void SetPause(bool pause);
    virtual bool IsPaused() const;
    virtual bool IsAnimPlaying() const;
    virtual std::uint8_t GetAlphaClick() const;
    virtual void SetAlphaClick(std::uint8_t threshold);
    // Appends the names of the resources the object uses.
    virtual void CollectResourceNames(std::list<std::wstring>& names) const;
    // Runs when resources are ready (after InitResources with reset, at the end of Reset).
    virtual void ResetForResources();

    HotSpot GetHintHotSpot() const;
    bool IsSerializable() const;
    // Maps a screen point into the object's unrotated frame (about the pivot of the given rectangle).
    void ToLocalPoint(const Qorv::aShortRect& rect, std::int32_t x, std::int32_t y, std::int32_t& localX,
                      std::int32_t& localY) const;
    // Makes a fresh object a copy of the source under a new name, optionally with other loaded values.
    void InitFrom(const CSpyObject& source, const std::wstring& newName, const Qorv::aVector2* origPos,
                  const Qorv::aVector2* origZoom, const std::uint32_t* origColor);
    // Set by the scene item while it is on the cursor or shown as an icon: no zoom, no stencil test.
    void SetUnscaled(bool unscaled);
    bool IsUnscaled() const;
    bool IsResourcesInitialized() const;

    const std::wstring& GetName() const;
    const std::wstring& GetRoomName() const;
    const std::wstring& GetRoomFolder() const;

protected:
    // The base layout in the next unnamed child unit, for subclasses that save more.
    void SerializeBaseUnit(Qorv::aSerialize::aSerializeUnit& unit);
};
