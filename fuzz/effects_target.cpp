// Fuzz entry point for the room effects' own data. The input is cut at lines "--8<--" into the room-class
// options text whose section "Flicker" drives a flickering light, and the weighted list of a random
// animation ("item:weight, ..."). A room with the items "A", "B" and "C" runs both for a while; the alphas
// must stay within 0..1, the flicker's save must restore and save the same bytes again. Built into the
// rooms tests (a bounded mutation run; the rooms' files own that binary's libFuzzer entry) and, with
// clang, into the libFuzzer target fuzz/effects_fuzz.cpp. Main thread.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/ItemFlicker.h"
#include "game/SpyGame/Rooms/RoomAnimObject.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/util/a_text_utils.h"
#include "support/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> SaveFlicker(ItemFlicker& flicker)
{
    std::vector<std::uint8_t> bytes;
    Qorv::aSerialize::aSerializeArchive archive;
    archive.StartWriteToBuffer(bytes);
    flicker.Serialize(archive);
    archive.Close();
    return bytes;
}

void RestoreFlicker(ItemFlicker& flicker, std::vector<std::uint8_t> bytes)
{
    Qorv::aSerialize::aSerializeArchive archive;
    archive.LoadFromBuffer(bytes);
    flicker.Serialize(archive);
    archive.Close();
}

} // namespace

int RoomEffectsFuzzOne(const std::uint8_t* data, std::size_t size)
{
    QorvTest::EnsureFuzzServices();
    const std::vector<std::string> pieces = QorvTest::CutPieces(data, size, 2);

    CRoomBase room;
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
        auto item = std::make_unique<CSpyItem>();
        item->Init({name, L"Hall"}, nullptr, &room.GetItems(), &room.GetItems().GetObjManager());
        room.GetItems().AddItem(std::move(item));
    }

    Qorv::aFileSystem::aOptionsFile file;
    file.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(pieces[0].data()), pieces[0].size());
    ItemFlicker flicker;
    flicker.Load(&room, file, L"Flicker");
    RoomAnimObject anim;
    anim.Load(pieces.size() > 1 ? Qorv::Text::ToWide(pieces[1]) : std::wstring(), &room);
    for (int frame = 0; frame < 300; ++frame) {
        flicker.Update(0.02f, nullptr, L"");
        anim.Update();
        for (const CSpyItem* item : room.GetItems().GetItems())
            if (!(item->GetAlpha() >= 0.0f && item->GetAlpha() <= 1.0f)) std::abort();
    }

    const std::vector<std::uint8_t> saved = SaveFlicker(flicker);
    ItemFlicker restored;
    RestoreFlicker(restored, saved);
    if (SaveFlicker(restored) != saved) std::abort();
    return 0;
}
