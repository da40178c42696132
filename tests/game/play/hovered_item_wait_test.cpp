// A script's wait on the animation of the item just clicked: the pointer rests on the lamp, which shows its
// hover look meanwhile, and the wait holds; once the pointer leaves, the animation plays to its end and only
// then does the next line run. From the folder and from the data container.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(PlayHoveredItemWait, TheClickedItemsAnimationEndsBeforeTheNextLineRuns)
{
    for (const QorvTest::DataForm form : {QorvTest::DataForm::Folder, QorvTest::DataForm::Pak}) {
        SCOPED_TRACE(form == QorvTest::DataForm::Pak ? "GameData.pak" : "GameData/");
        QorvTest::PlayOptions options;
        options.form = form;
        // The lamp turns once (three frames at 4 a second) and has a hover look; a click restarts it and waits.
        options.dataFiles = {
            {"_Locations/Lighthouse/LampRoom/AdvAnims/beam.anim",
             "[_General_]\nWidth = 192\nHeight = 128\nAutoStart = 1\nNLoops = 1\n[Turn]\nTexture = beam_strip\n"
             "Frame = (Rect=0 0 192 128)\nFrame = (Rect=192 0 192 128)\nFrame = (Rect=384 0 192 128)\n"
             "[_Play_]\nTurn = (Fps=4)\n"},
            {"_Locations/Lighthouse/LampRoom/layouts.list",
             "background {X=0, Y=0}\n@beam {Class=adv_animation, X=416, Y=96}\n"
             "@beam_hover {Class=image, Image=lens, X=488, Y=136}\nstairs {X=880, Y=420}\n"},
            {"_Investigations/01/LampRoom/items_ext.ini", "[BEAM]\nObject=beam\n\n[STAIRS]\nObject=stairs\n"},
            {"_Investigations/01/LampRoom/events.ini",
             "Room Reset\n{\n\tint waited = 0\n\tint early = 0\n}\n"
             "Item BEAM\n{\n\tRestartAnimation(BEAM)\n\tWaitAnimEnd(BEAM)\n"
             "\tif IsAnimPlaying(BEAM)\n\t{\n\t\t++early\n\t}\n\t++waited\n}\n"
             "Item STAIRS\n{\n\tJumpRoom(KeepersRoom)\n}\n"}};
        const QorvTest::PlayResult result = QorvTest::PlayDriver(std::move(options)).Run(QorvTest::PlayScript::FromText(
            "until state 9\nkey Escape\nuntil state 8\nmove 512 314\nframes 2\nclick\nuntil investigation 7\n"
            "expect room Quay\nframes 5\nmove 768 380\nframes 5\nclick\nuntil room KeepersRoom\nuntil investigation 7\n"
            "wait 2.0\nmove 960 340\nframes 5\nclick\nuntil room LampRoom\nuntil investigation 7\nwait 2.0\n"
            "move 512 160\nframes 5\nclick\n" // the lamp's middle, opaque in every frame
            "wait 2.0\n"                      // the pointer rests on it
            "expect param LampRoom waited 0\n"
            "move 650 600\nframes 2\n" // the floor
            "expect param LampRoom waited 0\n"
            "until param LampRoom waited 1 within 2\nexpect param LampRoom early 0\n"
            "expect cleanlog\nclose\nexpect exit 0\n"));
        EXPECT_TRUE(result.failures.empty()) << result.Report();
        EXPECT_EQ(result.exitCode, 0);
    }
}

} // namespace
