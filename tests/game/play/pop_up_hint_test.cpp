// The pop-up hint's balloon holds every line of its text: resting the mouse on
// the Tasks button (a one-line hint) and then on the hint button (a hint of two
// lines), each line's words are drawn on the balloon, whose colour runs down
// its margin past the last line.
#include "platform/display/render_device.h"
#include "support/play/play_driver.h"

#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// What one shown hint drew: its lines of words and whether the balloon lies
// behind all of them.
struct HintPicture {
  std::wstring text;
  int lines = 0;       // bands of rows with white words, top to bottom
  int lastInkRow = -1; // window-relative row of the lowest white pixel
  int balloonRows = 0; // rows of the margin, from the first line's top to the
                       // last ink row, in the balloon's colour
  int marginRows = 0;  // the rows looked at
};

bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24)
      return false;
  return true;
}

const Qorv::GUI::Widget *HintWindow() {
  const Qorv::GUI::Server *gui = Qorv::GUI::Server::GetSingletonPtr();
  return gui ? gui->GetRoot()->FindChild(L"Hint", true) : nullptr;
}

// The hint fully faded in and not read yet.
bool ReadyToRead(const std::vector<HintPicture> &seen) {
  const Qorv::GUI::Widget *window = HintWindow();
  const Qorv::GUI::Widget *text =
      window ? window->FindChild(L"text", true) : nullptr;
  return text && window->IsVisible(true) && window->GetAlpha(true) >= 1.0f &&
         (seen.empty() || seen.back().text != text->GetText());
}

void Read(std::vector<HintPicture> &seen) {
  const Qorv::GUI::Widget *window = HintWindow();
  const Qorv::GUI::Widget *text = window->FindChild(L"text", true);
  Qorv::Platform::RenderDevice *device =
      Qorv::Platform::RenderDevice::Current();
  if (!device)
    return;
  const Qorv::aShortRect r = window->GetScreenRect();
  const int w = r.width;
  const int h = r.height;
  const std::vector<std::uint32_t> px =
      device->ReadPixels(r.x, r.y, std::uint32_t(w), std::uint32_t(h));
  if (px.size() != std::size_t(w) * std::size_t(h))
    return;
  HintPicture p;
  p.text = text->GetText();
  // A band of inked rows is a line; a gap of a few rows (an i's dot above its
  // stem) does not end it.
  constexpr int kLineGap = 3;
  for (int y = 0; y < h; ++y) {
    int white = 0;
    for (int x = text->GetX(); x < text->GetX() + text->GetWidth() && x < w;
         ++x)
      white += Near(px[std::size_t(y) * w + x], 0xFFFFFFFF);
    if (white == 0)
      continue;
    if (p.lastInkRow < 0 || y - p.lastInkRow > kLineGap)
      ++p.lines;
    p.lastInkRow = y;
  }
  // The margin's column beside the first line gives the balloon's colour; it
  // holds down to the last line.
  const int column = text->GetX() / 2;
  const std::uint32_t balloon = px[std::size_t(text->GetY()) * w + column];
  for (int y = text->GetY(); y <= p.lastInkRow; ++y, ++p.marginRows)
    p.balloonRows += Near(px[std::size_t(y) * w + column], balloon);
  seen.push_back(p);
}

TEST(PlayPopUpHint, TheBalloonHoldsEveryLineOfItsText) {
  std::vector<HintPicture> seen;
  QorvTest::PlayOptions options{};
  options.onFrame = [&seen](const QorvTest::PlayView &) {
    if (ReadyToRead(seen))
      Read(seen);
  };
  options.readsNextFrame = [](const QorvTest::PlayView &) {
    const Qorv::GUI::Widget *window = HintWindow();
    return window && window->IsVisible(true);
  };
  const std::string recording =
      std::string(QorvTest::kPlayFromAFreshAccount) +
      "frames 5\n"
      "move 40 728\n" // the Tasks button
      "wait 1.8\n"
      "expect text Hint/text Tasks: what is left to do here.\n"
      "move 600 300\n"
      "until widget Hint hidden\n"
      "move 914 705\n" // the hint button
      "wait 1.8\n"
      "expect text Hint/text Hint: shows where to look. It charges again after "
      "a while.\n"
      "close\n"
      "expect exit 0\n";
  const QorvTest::PlayResult result =
      QorvTest::PlayDriver(std::move(options))
          .Run(QorvTest::PlayScript::FromText(recording, "pop-up hint"));
  EXPECT_TRUE(result.failures.empty()) << result.Report();
  ASSERT_EQ(seen.size(), 2u);
  const int lines[] = {1, 2};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    const HintPicture &p = seen[i];
    SCOPED_TRACE(std::string(p.text.begin(), p.text.end()));
    EXPECT_EQ(p.lines, lines[i]);
    EXPECT_GE(p.lastInkRow, 0);
    EXPECT_GT(p.marginRows, 0);
    EXPECT_EQ(p.balloonRows, p.marginRows)
        << "the margin leaves the balloon's colour beside the words";
  }
}

} // namespace
