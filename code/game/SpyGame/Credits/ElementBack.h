#pragma once
// The credits background element "Back": a picture repeated over the whole screen, the pattern scrolled
// by the element's position. Its value names an options file whose first section gives "BackImage".
// Main thread only.
#include "game/SpyGame/Credits/ElementBase.h"

namespace UC {

class ElementBack : public ElementBase {
public:
    void Load(const std::wstring& value, const Properties& properties) override;
    Qorv::aVector2 GetBaseSize() const override { return {1.0f, 1.0f}; }
    float GetWidth() const override { return 1.0f; }
    float GetHeight() const override { return 1.0f; }
    void Update(float) override {}
    void Draw(const Qorv::aVector2& origin) override;

    // The top-left corner of the first tile for a position and tile length: in (-length, 0].
    static float FirstTile(float position, int length);

private:
    Qorv::aImage* mImage = nullptr;
    int mTileWidth = 0;
    int mTileHeight = 0;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
};

} // namespace UC
