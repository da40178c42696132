// A program linked like the game (through the target `qorv`) that names no engine class: whatever the
// engine registers at static initialisation must be there all the same.
#include "qorv/resources_manager/a_resource.h"

#include <gtest/gtest.h>

#include <string>

TEST(LinkedLikeTheGame, EveryResourceKindIsRegisteredWithoutItsClassNamed)
{
    const wchar_t* const kinds[] = {
        Qorv::ResKind::Image,   Qorv::ResKind::Font,           Qorv::ResKind::String,
        Qorv::ResKind::Cursor,  Qorv::ResKind::Sound,          Qorv::ResKind::Ambient,
        Qorv::ResKind::AdvAnim, Qorv::ResKind::ParticleSystem, Qorv::ResKind::ParticlesGroup,
        Qorv::ResKind::Mask,
    };
    for (const wchar_t* kind : kinds)
        EXPECT_EQ(Qorv::GetResourceCreators().count(kind), 1u) << "kind not registered: " << std::wstring(kind);
}
