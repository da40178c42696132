#pragma once
// The tiled-image scene object (type word "tiled_image"): a picture repeated over a rectangle that may
// scroll by itself. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "qorv/gfx/a_tiled_sprite.h"

// Measured and hit like its picture (or "Width" x "Height" without one); the tiled area is "Width" x
// "Height" of the tiled sprite.
class CSpyObjTiledImage : public CSpyObjImage {
public:
    CSpyObjTiledImage();
    ~CSpyObjTiledImage() override;

    const std::wstring& GetTypeName() const override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    void InitResources(bool reset) override;
    void ClearResources() override;
    void Reset() override;
    void Draw() override;
    // Scrolls, also while the object is paused.
    void Update(float dt) override;
    // The base rectangle test.
    bool HitTest(std::int32_t x, std::int32_t y) override;

    const Qorv::aTiledSprite& GetTiledSprite() const;

protected:
    Qorv::aVector2 mTileZoom{1.0f, 1.0f};
    float mHorzScrollSpeed = 0.0f; // pixels per second
    float mVertScrollSpeed = 0.0f;
    bool mPixelOverlapped = false;
    Qorv::aTiledSprite mTiledSprite;
};
