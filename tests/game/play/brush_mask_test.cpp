// The brush mask in the running game: no room class of the game owns one yet (the puzzle rooms that do are
// not written), so this test brings its own room class, "BrushPlayRoom", and a workshop room of that class
// written into a copy of the demo data. The quay's door leads there; dragging with the left button held
// rubs the dust picture away under the brush, and the room logs once the required share is done.
#include "support/play/play_driver.h"

#include "game/SpyGame/Rooms/MaskBrush.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/gfx/a_image.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "support/picture_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Where the dust picture is drawn, and its size.
constexpr float kDustX = 312.0f;
constexpr float kDustY = 200.0f;
constexpr int kDustWidth = 400;
constexpr int kDustHeight = 200;
constexpr int kBrushSide = 48;

// A room that owns a brush mask over its dust picture: the left button held rubs under the pointer.
class BrushPlayRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"BrushPlayRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }

    void InitAfterResources() override
    {
        CRoomBase::InitAfterResources();
        if (!mDust) {
            const Qorv::aFileSystem::aPath folder(GetRoomFolder() + L"Images/");
            mDust = Qorv::aImage::CreateFromFile(folder, L"dust");
            mBrush = Qorv::aImage::CreateFromFile(folder, L"brush");
        }
        mMask.SetImages(mDust.get(), mBrush.get(), nullptr);
        mMask.Init(nullptr, 64, 40, false);
        mDone = false;
    }

    RoomState Update(float dt, bool busy) override
    {
        const RoomState state = CRoomBase::Update(dt, busy);
        const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
        const Qorv::aInputServer* input = app ? app->GetInputServer() : nullptr;
        if (!input || !IsActive() || input->GetButtonState(0) < Qorv::aInputServer::STATE_PRESSED) return state;
        const Qorv::aInputServer::Point mouse = input->GetMousePoint();
        const Qorv::aVector2 at(static_cast<float>(mouse.x) - kDustX, static_cast<float>(mouse.y) - kDustY);
        const float centre = kBrushSide / 2.0f;
        if (mMask.Erase(at, {centre, centre}, 0.1f, true) && !mDone) {
            mDone = true;
            Qorv::Log::LogError(L"BrushPlayRoom. A tenth of the dust is rubbed away.");
        }
        return state;
    }

    void Draw() override
    {
        CRoomBase::Draw();
        mMask.DrawImageAlpha({kDustX, kDustY}, nullptr, 1.0f);
    }

private:
    std::unique_ptr<Qorv::aImage> mDust;
    std::unique_ptr<Qorv::aImage> mBrush;
    MaskBrush mMask;
    bool mDone = false;
};
[[maybe_unused]] const bool registered = RegisterRoomClass<BrushPlayRoom>(BrushPlayRoom::GetClassStaticName());

std::string Png(int width, int height, std::uint32_t argb)
{
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), argb);
    const auto bytes = QorvTest::MakePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), pixels);
    return {bytes.begin(), bytes.end()};
}

QorvTest::PlayOptions WorkshopData()
{
    QorvTest::PlayOptions options{};
    const std::string room = "_Locations/Lighthouse/Workshop/";
    const std::string investigation = "_Investigations/01/";
    options.dataFiles = {
        {room + "room.ini", "[Room]\r\nClass = BrushPlayRoom\r\nRoomSize = 1024 768\r\n"},
        {room + "Images/dust.png", Png(kDustWidth, kDustHeight, 0xFF8A7A5Au)},
        {room + "Images/brush.png", Png(kBrushSide, kBrushSide, 0xFF000000u)},
        {investigation + "_rooms.list", "Quay\r\nBoathouse\r\nKeepersRoom\r\nKeepersChest\r\nWorkshop\r\n"},
        {investigation + "Workshop/events.ini", "Room Entry\r\n{\r\n}\r\n"},
        {investigation + "Quay/events.ini", "Item DOOR\r\n{\r\n\tJumpRoom(Workshop)\r\n}\r\n"},
    };
    return options;
}

TEST(PlayBrushMask, DraggingTheBrushRubsTheDustAway)
{
    const QorvTest::PlayResult result = QorvTest::PlayDriver(WorkshopData()).Run(QorvTest::PlayScript::FromText(
        std::string(QorvTest::kPlayFromAFreshAccount) +
        "move 768 380\n" // the quay's door, now to the workshop
        "frames 5\n"
        "click\n"
        "until room Workshop\n"
        "until investigation 7\n"
        "wait 2.0\n"
        "expect pixel 400 300 ff8a7a5a\n" // the dust
        "move 340 300\n"
        "frames 2\n"
        "press\n"
        "frames 4\n" // four stamps take 4 x 64 of the alpha 255: it is gone
        "move 400 300\n"
        "frames 4\n"
        "move 460 300\n"
        "frames 4\n"
        "release\n"
        "frames 2\n"
        "expect pixel 400 300 ff000000\n" // rubbed away: the room's black shows through
        "expect pixel 440 310 ff000000\n"
        "expect pixel 400 380 ff8a7a5a\n" // below the stroke the dust stays
        "expect nolog A tenth of the dust\n"
        "move 350 250\n"
        "press\n"
        "move 650 250\n"
        "frames 4\n"
        "move 650 350\n"
        "frames 4\n"
        "move 350 350\n"
        "frames 4\n"
        "release\n"
        "frames 2\n"
        "expect log BrushPlayRoom. A tenth of the dust is rubbed away.\n"
        "close\n"
        "expect exit 0\n",
        "brush mask"));
    EXPECT_TRUE(result.failures.empty()) << result.Report();
    EXPECT_EQ(result.exitCode, 0);
}

} // namespace
