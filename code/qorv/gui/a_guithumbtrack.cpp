/*
 * Moves a thumb along one axis of its owner, from mouse movement or from a share of the track.
 * Press records the grab point, Drag then applies the mouse deltas until Release, and the caller
 * supplies the track length.
 */
#include "qorv/gui/a_guithumbtrack.h"

#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace Qorv::GUI {

int32_t ThumbTrack::Coordinate() const
{
    if (!thumb) return 0;
    return vertical ? thumb->GetY() : thumb->GetX();
}

int32_t ThumbTrack::TrackLength(const Widget& owner) const
{
    if (!thumb) return 0;
    const int32_t length = vertical ? owner.GetHeight() - thumb->GetHeight() : owner.GetWidth() - thumb->GetWidth();
    return std::max(0, length);
}

void ThumbTrack::MoveTo(int32_t coordinate)
{
    if (!thumb) return;
    const auto c = static_cast<int16_t>(coordinate);
    if (vertical)
        thumb->SetPosition(thumb->GetX(), c);
    else
        thumb->SetPosition(c, thumb->GetY());
}

void ThumbTrack::SetLength(uint16_t length)
{
    if (!thumb) return;
    if (vertical)
        thumb->SetHeight(length);
    else
        thumb->SetWidth(length);
}

// An owner 200 long with a thumb of 50 has a track of 150, so share 0.5 puts the thumb at 75.
void ThumbTrack::PlaceAt(const Widget& owner, float share)
{
    // A share that is not a number places the thumb at the start.
    MoveTo(Math::SaturatingCast<int32_t>(static_cast<float>(TrackLength(owner)) * share));
}

bool ThumbTrack::Press(const MouseEventArgs& args)
{
    if (args.button != MouseLeft) return false;
    dragging = true;
    anchor = vertical ? args.y : args.x;
    return true;
}

bool ThumbTrack::Release(const MouseEventArgs& args)
{
    if (args.button != MouseLeft) return false;
    dragging = false;
    return true;
}

std::optional<int32_t> ThumbTrack::Drag(const MouseEventArgs& args, int32_t track)
{
    if (!dragging || !thumb) return std::nullopt;
    const int32_t d = vertical ? args.dy : args.dx;
    const int32_t m = vertical ? args.y : args.x;
    const int32_t coordinate = Coordinate();
    int32_t moved = coordinate;
    if (d < 0) {
        // With the grab point at 10 and the mouse at 25 inside a stopped thumb, backward movement
        // is ignored until the mouse is at 10 or less.
        if (m > anchor || coordinate <= 0) return std::nullopt;
        // Stops at the end: from 3, a step of -8 gives 0.
        moved = std::max(0, coordinate + d);
    } else if (d > 0) {
        if (m < anchor || coordinate >= track) return std::nullopt;
        moved = std::min(track, coordinate + d);
    } else {
        return std::nullopt;
    }
    MoveTo(moved);
    return moved;
}

} // namespace Qorv::GUI
