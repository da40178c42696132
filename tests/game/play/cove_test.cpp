// The cove's fisherman and his note: a conversation whose questions are offered again after each answer
// (and that one "Close" over an answer ends),
// and an inventory item that is still drawn after the media of the room it came from were freed.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayCove, TheFishermanAnswersAndOffersHisQuestionsAgain)
{
    QorvTest::ExpectCleanPlay("cove_fisherman.play");
}

TEST(PlayCove, OneCloseOverTheFishermansAnswerClosesTheConversation)
{
    QorvTest::ExpectCleanPlay("cove_fisherman_close.play");
}

TEST(PlayCove, TheNoteIsStillDrawnAfterTheCoveIsFreed)
{
    QorvTest::ExpectCleanPlay("carried_note.play");
}

} // namespace
