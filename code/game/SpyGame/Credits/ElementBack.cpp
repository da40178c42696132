/*
 * Covers the screen with copies of one picture. Load reads the picture's name from an options file
 * and notes the picture and screen sizes once; Draw lays its grid from these stored values.
 * FirstTile turns the element's position into the start of the grid, so moving the element scrolls
 * the pattern.
 */
#include "game/SpyGame/Credits/ElementBack.h"

#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"

#include <cmath>

namespace UC {

void ElementBack::Load(const std::wstring& value, const Properties&)
{
    mBaseColor = mColor = 0xFFFFFFFFu;
    const Qorv::aFileSystem::aOptionsFile file(value);
    if (!file.HasKey(L"BackImage"))
        return;
    mImage = FindImage(file.GetValue(L"BackImage"));
    if (mImage) {
        mTileWidth = mImage->GetWidth();
        mTileHeight = mImage->GetHeight();
    }
    if (const Qorv::aGraphServer* graphics = Graphics(L"Credits")) {
        mScreenWidth = graphics->GetScreenWidth();
        mScreenHeight = graphics->GetScreenHeight();
    }
}

float ElementBack::FirstTile(float position, int length)
{
    if (length <= 0 || !std::isfinite(position))
        return 0.0f;
    // The remainder of the truncated division, exact also far from the origin.
    float first = std::fmod(position, static_cast<float>(length));
    // Tiling must start at or left of the edge: position 250 with length 100 leaves 50, which
    // becomes -50. Starting at 50 would leave a bare strip; -30 is already fine and stays.
    if (first > 0.0f)
        first -= static_cast<float>(length);
    return first;
}

void ElementBack::Draw(const Qorv::aVector2&)
{
    Qorv::aGraphServer* graphics = Graphics();
    // A tile length of 0 would keep the loops below from ever advancing.
    if (!mImage || !graphics || mTileWidth <= 0 || mTileHeight <= 0)
        return;
    const float left = FirstTile(mX, mTileWidth);
    const float top = FirstTile(mY, mTileHeight);
    const auto width = static_cast<float>(mTileWidth);
    const auto height = static_cast<float>(mTileHeight);
    for (float x = left; x < static_cast<float>(mScreenWidth); x += width)
        for (float y = top; y < static_cast<float>(mScreenHeight); y += height)
            graphics->DrawImage(mImage, x, y, nullptr, mColor, nullptr, 0.0f, nullptr, 0);
}

} // namespace UC
