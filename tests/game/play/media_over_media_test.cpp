// A video or comics started while another plays, as a designer writes it in the lamp room's porthole
// block: two lines in a row, the first film or comics with the second at once over it, either of them
// possibly missing from the data. The second takes the first's place (a missing video just ends the first; a
// missing comics leaves the first playing) and the room comes back and takes clicks: the stairs lead down.
#include "support/play/play_driver.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct MediaPair {
    const char* name;
    const char* first;  // the porthole block's two lines
    const char* second;
    const char* shows;  // what plays over the room: "video", "comics" or "none"
    QorvTest::DataForm form = QorvTest::DataForm::Folder;
};

constexpr const char* kMediaFilm = "PlayVideo(01_intro.ogv, 1)";
constexpr const char* kMediaNoFilm = "PlayVideo(no_such_film)";
constexpr const char* kMediaComics = "PlayComics(01_keeper)";
constexpr const char* kMediaNoComics = "PlayComics(no_such_comics)";

const MediaPair kPairs[] = {
    {"VideoVideo", kMediaFilm, kMediaFilm, "video"},
    {"VideoMissingVideo", kMediaFilm, kMediaNoFilm, "none"},
    {"MissingVideoVideo", kMediaNoFilm, kMediaFilm, "video"},
    {"VideoComics", kMediaFilm, kMediaComics, "comics"},
    {"VideoMissingComics", kMediaFilm, kMediaNoComics, "video"},
    {"MissingVideoComics", kMediaNoFilm, kMediaComics, "comics"},
    {"ComicsVideo", kMediaComics, kMediaFilm, "video"},
    {"ComicsMissingVideo", kMediaComics, kMediaNoFilm, "none"},
    {"MissingComicsVideo", kMediaNoComics, kMediaFilm, "video"},
    {"ComicsComics", kMediaComics, kMediaComics, "comics"},
    {"ComicsMissingComics", kMediaComics, kMediaNoComics, "comics"},
    {"MissingComicsComics", kMediaNoComics, kMediaComics, "comics"},
};

// The same from the data container.
const MediaPair kPairsFromThePak[] = {
    {"VideoVideo", kMediaFilm, kMediaFilm, "video", QorvTest::DataForm::Pak},
    {"MissingVideoComics", kMediaNoFilm, kMediaComics, "comics", QorvTest::DataForm::Pak},
    {"ComicsMissingVideo", kMediaComics, kMediaNoFilm, "none", QorvTest::DataForm::Pak},
};

// The lamp room's script with the pair in the porthole's block and the way back down; no first-visit show.
std::string LampRoomEvents(const MediaPair& pair)
{
    return std::string("\xEF\xBB\xBF") + "Item PORTHOLE\r\n{\r\n\t" + pair.first + "\r\n\t" + pair.second +
           "\r\n}\r\nItem STAIRS\r\n{\r\n\tJumpRoom(KeepersRoom)\r\n}\r\n";
}

std::string Recording(const MediaPair& pair)
{
    std::string text = QorvTest::kPlayFromAFreshAccount;
    text += std::string(QorvTest::kQuayToTheKeepersRoom) + QorvTest::kKeepersRoomToTheLampRoom +
            "move 780 260\n"    // the porthole's glass
            "frames 5\n"
            "click\n";
    // A missing file is logged in the step of the click.
    for (const char* line : {pair.first, pair.second}) {
        if (std::string(line) == kMediaNoFilm) text += "until log Error play movie \"no_such_film\" within 1\n";
        if (std::string(line) == kMediaNoComics) text += "until log Comics not find \"no_such_comics\" within 1\n";
    }
    const std::string shows = pair.shows;
    if (shows == "video")
        text += "until investigation 12 within 2\n"
                "expect widget ScenePlayer visible\n"
                "expect widget ComicsPlayer hidden\n"
                "until investigation 7 within 10\n"; // the film's end
    else if (shows == "comics")
        text += "until investigation 23 within 2\n"
                "expect widget ComicsPlayer visible\n"
                "expect widget ScenePlayer hidden\n"
                "wait 1.0\n"
                "move 140 712\n" // its "Skip"
                "frames 5\n"
                "click\n"
                "until investigation 7 within 2\n";
    else
        text += "frames 10\n"
                "expect investigation 7\n";
    text += "expect widget ScenePlayer hidden\n"
            "expect widget ComicsPlayer hidden\n"
            "wait 1.0\n";
    text += QorvTest::kLampRoomToTheKeepersRoom;
    text += "close\n"
            "expect exit 0\n";
    return text;
}

void PrintTo(const MediaPair& pair, std::ostream* out) { *out << pair.first << " then " << pair.second; }

class PlayMediaOverMedia : public testing::TestWithParam<std::vector<MediaPair>> {};

TEST_P(PlayMediaOverMedia, TheSecondTakesThePlaceOfTheFirstAndTheRoomComesBack)
{
    std::vector<QorvTest::CheckedCase> cases;
    for (const MediaPair& pair : GetParam())
        cases.push_back(QorvTest::CleanCase(pair.name, Recording(pair),
                                            {{"_Investigations/01/LampRoom/events.ini", LampRoomEvents(pair)}}));
    QorvTest::PlayOptions options;
    options.form = GetParam().front().form;
    QorvTest::PlayAndCheck(cases, options);
}

std::string MediaChunkName(const testing::TestParamInfo<std::vector<MediaPair>>& info)
{
    return QorvTest::ChunkName(info.param.front().name, info.param.back().name);
}

INSTANTIATE_TEST_SUITE_P(LampRoom, PlayMediaOverMedia,
                         testing::ValuesIn(QorvTest::Chunks(std::vector<MediaPair>(std::begin(kPairs), std::end(kPairs)), 5)),
                         MediaChunkName);
// A start of its own for each.
INSTANTIATE_TEST_SUITE_P(LampRoomPak, PlayMediaOverMedia,
                         testing::ValuesIn(QorvTest::Chunks(std::vector<MediaPair>(std::begin(kPairsFromThePak), std::end(kPairsFromThePak)), 1)),
                         MediaChunkName);

} // namespace
