// The end-of-case caption whatever its particle file ("Particles/InvestigationComplete.psys") says: the
// letter ends case "01", the caption plays its particles, pauses and fades, and case "02" loads in its hall.
#include "support/play/play_driver.h"

#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/InvestigationCompleteMsg.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/SpyMain.h"
#include "qorv/gfx/a_particle_system.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

namespace {

// From Play to the keeper's letter, the caption, and the puzzle case's hall.
const std::string kThroughTheCaption = std::string(QorvTest::kPlayFromAFreshAccount) + QorvTest::kQuayToTheKeepersRoom +
                                       QorvTest::kKeepersRoomToTheLetter +
                                       "until room PuzzleHub within 40\n"
                                       "until investigation 7\n"
                                       "expect log Load investigation: \"02\"\n"
                                       "close\n"
                                       "expect exit 0\n";

struct Caption {
    int particleFrames = 0; // frames of 0.02 s in the particle phase
    unsigned mostParticles = 0;
};

struct ParticleFile {
    const char* what;
    const char* lines; // put before the demo's lines: the first line of a key counts
    int least, most;   // the particle phase's frames
    QorvTest::DataForm form = QorvTest::DataForm::Folder;
};

void PrintTo(const ParticleFile& file, std::ostream* out)
{
    *out << file.what;
}

class PlayCaption : public testing::TestWithParam<ParticleFile> {};

// The demo's run lasts 0.6 s and its particles 0.6 to 1 s; a run is ended 10 s after the caption shows
// (then the particles die within 1 s), and the particle phase lasts 20 s at most.
const ParticleFile kFiles[] = {
    {"the demo's", "", 60, 81},
    {"a sparkle that restarts at once", "emitter_rtime 0 0\n", 60, 81},
    {"an endless emitter", "emitter_life -1 -1\n", 500, 551},
    {"particles outliving the restart", "emitter_rtime 0.5 0.5\nparticle_life 30 30\n", 1000, 1000},
    {"particles that never die", "particle_life 1e30 1e30\n", 1000, 1000},
    {"particles renewed in place", "loop_ps 1\n", 1000, 1000},
    {"a sparkle that restarts at once, from the data container", "emitter_rtime 0 0\n", 60, 81,
     QorvTest::DataForm::Pak},
};

TEST_P(PlayCaption, EndsTheCaseAndTheNextOneLoads)
{
    const ParticleFile& file = GetParam();
    QorvTest::PlayOptions options;
    options.form = file.form;
    options.dataTransform = [&file](const std::string& relative, const std::string& bytes) {
        return relative == "Particles/InvestigationComplete.psys" ? file.lines + bytes : bytes;
    };
    Caption caption;
    options.onFrame = [&caption](const QorvTest::PlayView& view) {
        GameDialogSet* dialogs = view.game && view.game->GetSpyMain() ? view.game->GetSpyMain()->GetGameDialogSet()
                                                                       : nullptr;
        if (!dialogs || dialogs->GetCompleteMsg().GetState() != CInvestigationCompleteMsg::STATE_PARTICLES)
            return;
        ++caption.particleFrames;
        Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
        const auto* particles = resources ? dynamic_cast<const Qorv::aParticleSystem*>(resources->GetResource(
                                                L"InvestigationComplete", L"", Qorv::ResKind::ParticleSystem, false))
                                          : nullptr;
        if (particles)
            caption.mostParticles = std::max(caption.mostParticles, particles->GetParticleCount());
    };
    const QorvTest::PlayResult result =
        QorvTest::PlayDriver(options).Run(QorvTest::PlayScript::FromText(kThroughTheCaption, "caption"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_GT(caption.mostParticles, 0u) << "the caption's particles were seen";
    EXPECT_GE(caption.particleFrames, file.least);
    EXPECT_LE(caption.particleFrames, file.most);
}

INSTANTIATE_TEST_SUITE_P(ParticleFiles, PlayCaption, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<ParticleFile>& info) {
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

} // namespace
