/*
 * Checks the run log from single lines up to whole files shared by several writers. aLogFile
 * stamps lines and trims old runs; aGameLog writes a start marker when it opens, an end marker
 * when it closes, and passes errors on to its subscribers after recording them. The markers matter
 * beyond their looks, since trimming uses them to find where a run begins and ends. A log has to
 * be opened before it is written, and the tests close or destroy it before they compare the
 * complete file.
 */
#include "qorv/filesystem/a_log_file.h"

#include "a_zip_plugin_fixture.h"
#include "support/capture_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <boost/regex.hpp>
#include <filesystem>
#include <sstream>
#include <thread>

using namespace Qorv::aFileSystem;
using QorvTest::CaptureLog;

namespace {

// The file with every time stamp replaced by TT:TT:TT.TTT.
std::string WithoutTimes(const std::string& bytes)
{
    // The tab belongs to the pattern, so only a time directly followed by a tab is replaced. The
    // real times differ from run to run and could not be compared.
    return boost::regex_replace(bytes, boost::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}\t"), "TT:TT:TT.TTT\t");
}

// Gives bodyLines + 2 lines, or bodyLines + 1 without the end marker: 198 makes a run of 200, with
// its start at index 0 and its end at 199.
std::deque<std::wstring> MarkerRun(std::size_t bodyLines, bool withEnd = true)
{
    std::deque<std::wstring> lines{L"00:00:00.000\t<<START_LOG>>"};
    for (std::size_t i = 0; i < bodyLines; ++i)
        lines.push_back(L"00:00:00.001\tline " + std::to_wstring(i));
    if (withEnd)
        lines.push_back(L"00:00:00.002\t<<<END_LOG>>>");
    return lines;
}

class GameLog : public QorvTest::FileSystemTest {
protected:
    aPath LogPath() const { return aPath(EnginePath("qorv.log")); }
};

// Records what a subscriber hears. Several listeners can share one order list to show who was
// called first, and one with relog set logs a further error from inside its own callback.
struct Listener : Qorv::Utils::aEventReceiver {
    std::vector<std::wstring> heard;
    std::vector<std::string>* order = nullptr;
    std::string name;
    aGameLog* relog = nullptr;
    void OnLog(aGameLog*, int event, void* argument)
    {
        EXPECT_EQ(event, aGameLog::kEventError);
        // The argument points to the bare error text, without time stamp or line end, and is
        // copied into heard.
        heard.push_back(*static_cast<const std::wstring*>(argument));
        if (order)
            order->push_back(name);
        if (relog)
            relog->Error(L"from the listener");
    }
};

} // namespace

TEST(LogFile, LinesCarryTheTimeSinceOpen)
{
    struct Case {
        std::uint32_t ms;
        std::wstring text;
        std::wstring line;
    };
    // 3725004 ms is 3600000 + 2 * 60000 + 5000 + 4, so 01:02:05.004. The hours wrap at 60, which
    // makes 59:59:59.999 the largest stamp, and a text ends at its first zero character.
    const Case cases[] = {
        {0, L"x", L"00:00:00.000\tx\r\n"},
        {3725004, L"text", L"01:02:05.004\ttext\r\n"},
        {60u * 3600000u, L"wrap", L"00:00:00.000\twrap\r\n"},
        {59u * 3600000u + 59u * 60000u + 59999u, L"", L"59:59:59.999\t\r\n"},
        {1, std::wstring(L"cut\0here", 8), L"00:00:00.001\tcut\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aLogFile::FormatLine(c.ms, c.text), c.line) << c.ms;
    // 12 characters of time, a tab and the 13 of the marker make 26; the line end adds 2.
    EXPECT_EQ(aLogFile::FormatLine(0, L"<<START_LOG>>").size(), 26u + 2u);
}

TEST(LogFile, TrimmingDropsWholeRunsFromTheFront)
{
    // At the limit nothing is dropped; one line more drops the first run.
    auto runs = MarkerRun(198);
    // 200 lines and 300 lines meet the limit of 500 exactly.
    auto second = MarkerRun(298);
    runs.insert(runs.end(), second.begin(), second.end());
    ASSERT_EQ(runs.size(), 500u);
    auto atLimit = runs;
    aLogFile::TrimRuns(atLimit, 500);
    EXPECT_EQ(atLimit.size(), 500u);
    auto over = runs;
    over.push_back(L"extra");
    aLogFile::TrimRuns(over, 500);
    // 501 lines are one too many, and the whole first run of 200 goes, not just the one line: 301
    // remain.
    EXPECT_EQ(over.size(), 301u);
    EXPECT_EQ(over.front(), L"00:00:00.000\t<<START_LOG>>");

    // 600 lines: the first run (start 0, end 199) and the separators go, up to the next start line.
    std::deque<std::wstring> log = MarkerRun(198);
    log.insert(log.end(), {L"", L"", L""});
    auto rest = MarkerRun(395);
    log.insert(log.end(), rest.begin(), rest.end());
    ASSERT_EQ(log.size(), 600u);
    aLogFile::TrimRuns(log, 500);
    // 200 lines of the first run and 3 separators are dropped from 600, which leaves the 397 of
    // the second run.
    EXPECT_EQ(log.size(), 397u);

    // A run that never ended (the program was killed) is never trimmed.
    auto killed = MarkerRun(700, false);
    aLogFile::TrimRuns(killed, 500);
    EXPECT_EQ(killed.size(), 701u);
}

TEST_F(GameLog, TwoRunsProduceTheExactMarkers)
{
    for (int run = 0; run < 2; ++run) {
        // The log lives for one pass of the loop, so its destructor closes the file and writes the
        // end marker before the next run opens it.
        aGameLog log;
        ASSERT_TRUE(log.Open(LogPath(), 500));
        EXPECT_TRUE(log.IsOpen());
        log.Message(L"run " + std::to_wstring(run) + L" \u00E9");
    }
    // The byte order mark stands once, at the start of the file. The three empty lines come from
    // the second opening, since nothing follows the last end marker.
    const std::string expected = "\xEF\xBB\xBF"
                                 "TT:TT:TT.TTT\t<<START_LOG>>\r\n"
                                 "TT:TT:TT.TTT\trun 0 \xC3\xA9\r\n"
                                 "TT:TT:TT.TTT\t<<<END_LOG>>>\r\n"
                                 "\r\n\r\n\r\n"
                                 "TT:TT:TT.TTT\t<<START_LOG>>\r\n"
                                 "TT:TT:TT.TTT\trun 1 \xC3\xA9\r\n"
                                 "TT:TT:TT.TTT\t<<<END_LOG>>>\r\n";
    EXPECT_EQ(WithoutTimes(mTemp.Read("qorv.log")), expected);
}

TEST_F(GameLog, AHeldLogMakesTheNextOpenWriteTheAlternateName)
{
    // All three stay open together, so each Open finds the names before it taken and moves on to
    // the next number.
    aGameLog first, second, third;
    ASSERT_TRUE(first.Open(LogPath(), 500));
    ASSERT_TRUE(second.Open(LogPath(), 500));
    ASSERT_TRUE(third.Open(LogPath(), 500));
    EXPECT_EQ(first.GetOpenPath(), LogPath());
    EXPECT_EQ(second.GetOpenPath().GetFileName(), L"qorv_00.log");
    EXPECT_EQ(third.GetOpenPath().GetFileName(), L"qorv_01.log");
    second.Message(L"second copy");
    EXPECT_TRUE(mTemp.Exists("qorv_00.log"));
    EXPECT_NE(mTemp.Read("qorv_00.log").find("second copy"), std::string::npos);
    EXPECT_EQ(mTemp.Read("qorv.log").find("second copy"), std::string::npos);

    // Once the first lets go, the name is free again.
    first.Close();
    aGameLog fourth;
    ASSERT_TRUE(fourth.Open(LogPath(), 500));
    // The second and third logs still hold their numbered names, but the search starts at the
    // plain name again and finds it free.
    EXPECT_EQ(fourth.GetOpenPath(), LogPath());
}

// A link planted at the log's name, to an existing file or to a missing one, is passed over like a held
// name: the lines go to the next name and nothing outside the folder is written or made.
TEST_F(GameLog, ALinkAtTheLogNameIsPassedOver)
{
    QorvTest::TempDir outside;
    outside.Write("secret", "secret");
    std::filesystem::create_symlink(outside.Path() / "secret", mTemp.Path() / "qorv.log");
    std::filesystem::create_symlink(outside.Path() / "made.log", mTemp.Path() / "qorv_00.log");
    {
        aGameLog log;
        ASSERT_TRUE(log.Open(LogPath(), 500));
        // Both the link to an existing file and the one to a missing file are skipped, which
        // leaves qorv_01.log as the first usable name.
        EXPECT_EQ(log.GetOpenPath().GetFileName(), L"qorv_01.log");
        log.Message(L"a line");
    }
    EXPECT_NE(mTemp.Read("qorv_01.log").find("a line"), std::string::npos);
    EXPECT_EQ(outside.Read("secret"), "secret");
    EXPECT_FALSE(outside.Exists("made.log"));
}

TEST_F(GameLog, OpenTrimsAnOverlongLogOnDisk)
{
    std::string old = "\xEF\xBB\xBF";
    // Each old run takes 15 lines: 12 from marker to marker and 3 empty ones. Of these 45,
    // dropping one run leaves 30, still above the limit of 20, and dropping two leaves 15.
    for (int run = 0; run < 3; ++run) {
        old += "00:00:00.000\t<<START_LOG>>\r\n";
        for (int i = 0; i < 10; ++i)
            old += "00:00:00.001\tline\r\n";
        old += "00:00:00.002\t<<<END_LOG>>>\r\n\r\n\r\n\r\n";
    }
    mTemp.Write("qorv.log", old);
    {
        aGameLog log;
        ASSERT_TRUE(log.Open(LogPath(), 20));
    }
    const std::string trimmed = mTemp.Read("qorv.log");
    // Searching backwards from position 0 can match only there, so this tests that the trimmed
    // file still begins with its mark.
    EXPECT_EQ(trimmed.rfind("\xEF\xBB\xBF", 0), 0u);
    std::size_t starts = 0;
    for (std::size_t at = trimmed.find("<<START_LOG>>"); at != std::string::npos;
         at = trimmed.find("<<START_LOG>>", at + 1))
        ++starts;
    EXPECT_EQ(starts, 2u); // the last old run and the new one
}

TEST_F(GameLog, ErrorsAreWrittenKeptAndSentToSubscribers)
{
    std::vector<std::string> order;
    Listener wide, own;
    wide.order = own.order = &order;
    wide.name = "wide";
    own.name = "own";
    aGameLog log;
    ASSERT_TRUE(log.Open(LogPath(), 500));
    log.Connect(&own, &Listener::OnLog);
    aGameLog::ConnectStatic(&wide, &Listener::OnLog);

    log.Error(L"first");
    // own was connected first, yet wide hears the error before it: static subscribers are served
    // ahead of those of the single log.
    EXPECT_EQ(order, (std::vector<std::string>{"wide", "own"}));
    EXPECT_EQ(own.heard, std::vector<std::wstring>{L"first"});

    // A subscriber that logs an error itself gets it written, not sent back to it.
    own.relog = &log;
    log.Error(L"second");
    EXPECT_EQ(own.heard, (std::vector<std::wstring>{L"first", L"second"}));
    // The listener's error comes after "second" because an error is recorded before it is sent
    // out.
    EXPECT_EQ(log.GetErrorTranscript(), L"first\r\nsecond\r\nfrom the listener\r\n");
    log.Close();
    EXPECT_NE(mTemp.Read("qorv.log").find("\tfrom the listener\r\n"), std::string::npos);
    // The static connection does not belong to this log, so it is taken off by hand before wide
    // goes out of scope.
    wide.DisconnectAll();
}

TEST_F(GameLog, ErrorsFromSeveralThreadsGiveWholeLines)
{
    aGameLog log;
    ASSERT_TRUE(log.Open(LogPath(), 500));
    Listener listener;
    log.Connect(&listener, &Listener::OnLog);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 100; ++i)
                log.Error(L"thread " + std::to_wstring(t) + L" error " + std::to_wstring(i));
        });
    for (auto& thread : threads)
        thread.join();
    log.Close();
    // OnLog appends to a plain vector without a lock, so the count of 400 relies on the log
    // calling its subscribers one at a time.
    EXPECT_EQ(listener.heard.size(), 400u);

    // The first 3 bytes are the byte order mark, which would keep the first line from matching.
    std::istringstream lines(mTemp.Read("qorv.log").substr(3));
    std::string line;
    int errors = 0;
    // getline removes only the line feed, so the pattern has to end with the carriage return. Two
    // errors mixed into one line would not match as a whole.
    const boost::regex whole("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}\t(thread [0-3] error [0-9]+|<<START_LOG>>|<<<END_LOG>>>)\r");
    while (std::getline(lines, line)) {
        EXPECT_TRUE(boost::regex_match(line, whole)) << line;
        errors += line.find("error") != std::string::npos;
    }
    EXPECT_EQ(errors, 400);
}

TEST_F(GameLog, FailuresReturnFalse)
{
    CaptureLog capture;
    aLogFile file;
    EXPECT_FALSE(file.WriteLine(L"not open"));
    EXPECT_FALSE(file.WriteFormat(nullptr));
    EXPECT_TRUE(capture.HasError(L"incorrect input params."));
    EXPECT_FALSE(file.Open(aPath(EnginePath("no/such/folder/qorv.log")), 500));
    EXPECT_FALSE(file.IsOpen());

    ASSERT_TRUE(file.Open(LogPath(), 500));
    EXPECT_TRUE(file.WriteFormat(L"%s=%d", L"value", 7));
    {
        // The null format above already logged this message; a capture of its own proves that the
        // empty result logs it too.
        CaptureLog empty;
        EXPECT_FALSE(file.WriteFormat(L"%s", L"")); // formats to nothing
        EXPECT_TRUE(empty.HasError(L"incorrect input params."));
    }
    EXPECT_TRUE(file.WriteLineA("narrow"));
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    const std::string text = mTemp.Read("qorv.log");
    EXPECT_NE(text.find("\tvalue=7\r\n"), std::string::npos);
    EXPECT_NE(text.find("\tnarrow\r\n"), std::string::npos);
    // A tab directly before the line end would be a stamped line without text, so the refused
    // format wrote nothing at all.
    EXPECT_EQ(text.find("\t\r\n"), std::string::npos);

    mCore->Shutdown();
    // Opening needs a running core even for a path without an assign.
    EXPECT_FALSE(file.Open(LogPath(), 500));
}
