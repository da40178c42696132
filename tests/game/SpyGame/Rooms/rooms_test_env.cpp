/*
 * Gives the rooms tests a room they can fill with known values and print as text, so that states
 * before and after a reset or restore can be compared as strings. Scribble sets the fields,
 * Describe prints them through the small formatting helpers, and the log filter picks out one
 * class's messages.
 */
#include "rooms_test_env.h"

#include "game/SpyGame/Rooms/RoomClassRegistry.h"

namespace RoomsTest {

// Lets a room.ini with "Class = ProbeRoom" produce this class through the manager's ordinary
// creation path.
SPY_REGISTER_ROOM_CLASS(ProbeRoom);

namespace {

std::wstring Text(const Qorv::aVector2& v)
{
    std::wostringstream out;
    out << v.x << L',' << v.y;
    return out.str();
}

std::wstring Text(const Qorv::aShortRect& r)
{
    std::wostringstream out;
    out << r.x << L',' << r.y << L',' << r.width << L',' << r.height;
    return out.str();
}

// Ends each text with a bar, so {Key, Lamp} gives "Key|Lamp|" and an empty container gives
// nothing.
template <class Container>
std::wstring Join(const Container& texts)
{
    std::wstring joined;
    for (const auto& text : texts)
        joined += text + L"|";
    return joined;
}

} // namespace

// Pointers are reduced to set or not set, and rays, animated items and stars to their counts, so
// the text holds no addresses and two room objects can compare equal. Flags print as adjacent
// digits: after Scribble(2) the first line is "hints=10".
std::wstring ProbeRoom::Describe() const
{
    std::wostringstream out;
    out << L"hints=" << mRoomHintsEnabled << mHintButtonEnabled << L"\nresources=" << int(mResourceState)
        << L"\nflags=" << mFlags.first << mFlags.showInventory << mFlags.solveButton << mFlags.clickMarkers
        << L"\nstate=" << int(mRoomState) << L"\nposition=" << Text(mPosition) << L"\nzoom=" << Text(mZoom)
        << L"\nalpha=" << mAlpha << L"\nrect=" << Text(mScreenRect) << L"\ncursor=" << mCursorOverRoom
        << mCursorOutsideRoom << L"\nheld=" << (mHeldItem != nullptr) << L"\nentry=" << (mEntryItem != nullptr)
        << L"\nskips=" << mSkipCount << L"\naction=" << mActionFlag << L"\nskipTimer=" << mSkipTimer
        << L"\narrival=" << mArrivalItemName << L"\ntarget=" << mTargetRoomName << L"\nhinted=" << Join(mHintedNames)
        << L"\nextHints=" << Join(mExtHintItems) << L"\nrays=" << mHintRays.size() << L"\nanimated="
        << mAnimatedItems.size() << L"\nstars=" << mMagicStarItems.size() << L"," << mMagicStarIndex << L","
        << mMagicStarFresh << L"\n";
    return out.str();
}

// Leaves the room state, resource state, held and entry items, rays, animated items and star items
// untouched; a test that needs those must set them itself.
void ProbeRoom::Scribble(int seed)
{
    const float f = static_cast<float>(seed);
    mRoomHintsEnabled = seed % 2 == 0;
    mHintButtonEnabled = seed % 3 == 0;
    mFlags = {seed % 2 == 1, seed % 3 == 1, true, false};
    // Halves and quarters are exact in binary, so small seeds print without rounding: seed 1 gives
    // "13.5,-7.25".
    mPosition = Qorv::aVector2(12.5f + f, -7.25f);
    mZoom = Qorv::aVector2(1.5f, 0.75f + f);
    mAlpha = 0.5f;
    // A negative left edge checks that the sign survives; seed 2 prints as "-5,4,1000,702".
    Qorv::RectSet(mScreenRect, static_cast<std::int16_t>(-3 - seed), 4, 1000, static_cast<std::uint16_t>(700 + seed));
    mCursorOverRoom = false;
    mCursorOutsideRoom = seed % 2 == 0;
    mSkipCount = 3 + seed;
    mActionFlag = true;
    mSkipTimer = 2.25f;
    mArrivalItemName = L"Door" + std::to_wstring(seed);
    mTargetRoomName = L"Cellar";
    mHintedNames = {L"Key", L"Lamp"};
    mExtHintItems = {L"Cup", L"Cup", L"Map"};
    mMagicStarIndex = 7u + static_cast<std::uint32_t>(seed);
    mMagicStarFresh = false;
}

std::vector<std::wstring> LinesFrom(const QorvTest::CaptureLog& log, const std::wstring& prefix)
{
    std::vector<std::wstring> lines;
    // Searching backwards from position 0 can match only at the start of the line, so a prefix
    // found further in does not count. Log order is kept.
    for (const std::wstring& line : log.errors)
        if (line.rfind(prefix, 0) == 0 && line != kNoPersonageLine) lines.push_back(line);
    return lines;
}

} // namespace RoomsTest
