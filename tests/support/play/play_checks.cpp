// The checks of the play recordings ("expect <word> ..." / "until <word> ..."). Each part of the game adds
// the checks its play tests need to the table at the end (a room, the inventory, the task list).
#include "support/play/play_driver.h"
#include "support/play/play_screen.h"
#include "support/window_lock_solver.h"
#include "support/reference_picture.h"

#include "game/SpyGame/Comics/ComicsPlayer.h"
#include "game/SpyGame/Credits/ElementSearchMod.h"
#include "game/SpyGame/Credits/UCServer.h"
#include "game/SpyGame/CutScenes/ScenePlayer.h"
#include "game/SpyGame/Dialogs/DialogEventsAndSpeakPers.h"
#include "game/SpyGame/Dialogs/GameDialogSet.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogSpyGamePanel.h"
#include "game/SpyGame/Dialogs/GamePanel/DialogTaskPanel.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelDynamic.h"
#include "game/SpyGame/Dialogs/GamePanel/GamePanelStatic.h"
#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"
#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"
#include "game/SpyGame/Dialogs/PersSpeechManager.h"
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Investigation/Inventory.h"
#include "game/SpyGame/Investigation/Investigation.h"
#include "game/SpyGame/Items/Objects/SpyObjAdvAnim.h"
#include "game/SpyGame/Items/Objects/SpyObjEdit.h"
#include "game/SpyGame/Items/Objects/SpyObjText.h"
#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Personages/Personage.h"
#include "game/SpyGame/Program/Game.h"
#include "game/SpyGame/Program/Main.h"
#include "game/SpyGame/Puzzles/Alcove.h"
#include "game/SpyGame/Puzzles/Alpha.h"
#include "game/SpyGame/Puzzles/BSExterior.h"
#include "game/SpyGame/Puzzles/BSInterior.h"
#include "game/SpyGame/Puzzles/CH_Exterior.h"
#include "game/SpyGame/Puzzles/EdgeOfTheIsland.h"
#include "game/SpyGame/Puzzles/BoardPuzzle.h"
#include "game/SpyGame/Puzzles/DoorLock.h"
#include "game/SpyGame/Puzzles/BC_Cellar_Boiler.h"
#include "game/SpyGame/Puzzles/DisplayBoard.h"
#include "game/SpyGame/Puzzles/HuntTheShotgunMan.h"
#include "game/SpyGame/Puzzles/JacintaRoom_Chest_Puzzle.h"
#include "game/SpyGame/Puzzles/LockPick.h"
#include "game/SpyGame/Puzzles/PW_Balcony_CombinationLock.h"
#include "game/SpyGame/Puzzles/WaterStopCock.h"
#include "game/SpyGame/Puzzles/Microscope.h"
#include "game/SpyGame/Puzzles/PS_Lab_Scanner.h"
#include "game/SpyGame/Puzzles/SY_HutInterior_CupboardLock.h"
#include "game/SpyGame/Puzzles/PatchOfLeaves.h"
#include "game/SpyGame/Puzzles/SYTable.h"
#include "game/SpyGame/Puzzles/LimoUnderside.h"
#include "game/SpyGame/Puzzles/PSPowerPanel.h"
#include "game/SpyGame/Puzzles/Footprint.h"
#include "game/SpyGame/Puzzles/Manhole.h"
#include "game/SpyGame/Puzzles/ScrewDown.h"
#include "game/SpyGame/Puzzles/ScrewTop.h"
#include "game/SpyGame/Puzzles/TurinoPhoto.h"
#include "game/SpyGame/Puzzles/WindowLock.h"
#include "game/SpyGame/Items/Objects/SpyObjImage.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/gfx/a_image.h"
#include "game/SpyGame/Puzzles/LI_Sewer_VenusPoster.h"
#include "game/SpyGame/Puzzles/LSCave.h"
#include "game/SpyGame/Puzzles/WHApartment.h"
#include "game/SpyGame/Puzzles/LS_Interior_Couch.h"
#include "game/SpyGame/Puzzles/StreetLamp.h"
#include "game/SpyGame/Puzzles/UCLamp.h"
#include "game/SpyGame/Puzzles/UCValve.h"
#include "game/SpyGame/Puzzles/UndergroundChamber.h"
#include "game/SpyGame/Puzzles/WHHeatLamp.h"
#include "game/SpyGame/Puzzles/TheOldTunnels.h"
#include "game/SpyGame/Puzzles/BSInteriorCat.h"
#include "game/SpyGame/Puzzles/GumMachine.h"
#include "game/SpyGame/Puzzles/Trapdoor.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomShowAnimationSet.h"
#include "game/SpyGame/Rooms/RoomShowAnimations.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/Shell/GameIni.h"
#include "game/SpyGame/Shell/Profile.h"
#include "game/SpyGame/Shell/ProfilesManager.h"
#include "game/SpyGame/Shell/ResLoader.h"
#include "qorv/audio/a_fmod_engine.h"
#include "qorv/audio/a_music_player.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/gui/a_guiwidget.h"
#include "qorv/video/a_theora_video.h"

#include "platform/display/input.h"
#include "platform/display/message_box.h"
#include "platform/display/render_device.h"
#include "platform/display/window.h"
#include "platform/system/system_info.h"
#include "platform/system/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace QorvTest {

namespace {

using Arguments = std::vector<std::string>;

std::string Joined(const Arguments& words)
{
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    return text;
}

std::string State(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "no state number given";
    if (!view.game) return "no game object";
    const int state = view.game->GetState();
    return state == std::atoi(a[0].c_str()) ? "" : "state " + std::to_string(state);
}

std::string Log(const Arguments& a, const PlayView& view)
{
    return view.LogText().find(Joined(a)) != std::string::npos ? "" : "no such line in qorv.log";
}

// "logcount N <text>": qorv.log has the text exactly N times.
std::string LogCount(const Arguments& a, const PlayView& view)
{
    if (a.size() < 2) return "logcount needs a count and a text";
    const std::string text = Joined(Arguments(a.begin() + 1, a.end()));
    const std::string log = view.LogText();
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count == std::atoi(a[0].c_str()) ? "" : "qorv.log has it " + std::to_string(count) + " times";
}

std::string NoLog(const Arguments& a, const PlayView& view)
{
    return view.LogText().find(Joined(a)) == std::string::npos ? "" : "qorv.log has it";
}

// "cleanlog": no line of qorv.log says "not found", "not find", "cannot find" or "error" (in any case), the
// sound device's own lines ("aFModEngine") aside. What it saw lists the first such lines.
std::string CleanLog(const Arguments&, const PlayView& view)
{
    static const char* const kFaults[] = {"not found", "not find", "cannot find", "error"};
    std::istringstream lines(view.LogText());
    std::string seen;
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (line.find("aFModEngine") != std::string::npos) continue;
        if (std::none_of(std::begin(kFaults), std::end(kFaults),
                         [&](const char* fault) { return lower.find(fault) != std::string::npos; }))
            continue;
        if (++count <= 5) seen += (seen.empty() ? "" : "; ") + line;
    }
    return count == 0 ? "" : std::to_string(count) + " lines, such as: " + seen;
}

std::string Box(const Arguments& a, const PlayView&)
{
    const std::wstring text = Qorv::Platform::FromUtf8(Joined(a));
    std::string seen = "no such message box";
    for (const Qorv::Platform::RecordedBox& box : Qorv::Platform::RecordedBoxes()) {
        if (box.text.find(text) != std::wstring::npos) return "";
        seen += "; one says \"" + Qorv::Platform::ToUtf8(box.text) + "\"";
    }
    return seen;
}

std::string Exit(const Arguments& a, const PlayView& view)
{
    if (!view.exitCode) return "the program still runs";
    // Decimal or 0x hexadecimal; failure codes are result codes such as 0x8A760003.
    const uint32_t expected = a.empty() ? 0u : static_cast<uint32_t>(std::strtoll(a[0].c_str(), nullptr, 0));
    if (a.empty() || static_cast<uint32_t>(*view.exitCode) == expected) return "";
    std::ostringstream seen;
    seen << "exit code 0x" << std::hex << static_cast<uint32_t>(*view.exitCode);
    return seen.str();
}

std::string Ini(const Arguments& a, const PlayView&)
{
    const CGameIni* ini = CGameIni::GetSingletonPtr();
    if (!ini) return "no Game.ini object";
    if (a.size() < 2) return "ini needs a key and a value";
    const std::map<std::string, std::string> values = {
        {"HiColor", std::to_string(ini->HiColor)},
        {"ShowFPS", std::to_string(ini->ShowFPS)},
        {"ScrWidth", std::to_string(ini->ScrWidth)},
        {"ScrHeight", std::to_string(ini->ScrHeight)},
        {"Language", Qorv::Platform::ToUtf8(ini->Language)},
        {"SplashScrEnabled", std::to_string(ini->SplashScrEnabled)},
        {"FastStart", std::to_string(ini->FastStart)},
        {"EnableCheatKeys", std::to_string(ini->EnableCheatKeys)},
        {"DisableSaves", std::to_string(ini->DisableSaves)},
        {"Ambient", std::to_string(ini->Ambient)},
        {"Music", std::to_string(ini->Music)},
    };
    const auto found = values.find(a[0]);
    if (found == values.end()) return "no such Game.ini key";
    return found->second == a[1] ? "" : a[0] + " is " + found->second;
}

std::string WidgetCheck(const Arguments& a, const PlayView&)
{
    if (a.size() < 2) return "widget needs a name and visible, hidden or missing";
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    const Qorv::GUI::Widget* widget =
        server ? server->GetRoot()->FindChild(Qorv::Platform::FromUtf8(a[0]), true) : nullptr;
    const std::string seen = !widget ? "missing" : widget->IsVisible(false) ? "visible" : "hidden";
    return seen == a[1] ? "" : seen;
}

// The text a widget shows; "Window/child" finds the child below the window.
std::string WidgetText(const Arguments& a, const PlayView&)
{
    if (a.size() < 2) return "text needs a widget name and the text";
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    const Qorv::GUI::Widget* widget = server ? server->GetRoot() : nullptr;
    std::stringstream path(a[0]);
    for (std::string name; widget && std::getline(path, name, '/');)
        widget = widget->FindChild(Qorv::Platform::FromUtf8(name), true);
    if (!widget) return "no such widget";
    const std::string text = Qorv::Platform::ToUtf8(widget->GetText());
    return text == Joined(Arguments(a.begin() + 1, a.end())) ? "" : "the text is \"" + text + "\"";
}

std::string LoadBar(const Arguments& a, const PlayView&)
{
    if (a.size() < 2) return "loadbar needs above or below and a length";
    const CResLoader* loader = CResLoader::GetSingletonPtr();
    if (!loader) return "no loading screen";
    const int length = loader->GetProgressLength();
    const int bound = std::atoi(a[1].c_str());
    const bool holds = a[0] == "above" ? length > bound : a[0] == "below" ? length < bound : false;
    return holds ? "" : "the bar is " + std::to_string(length) + " pixels long";
}

// The ground of words inside a screen rectangle: no block of 8 x 8 pixels in it is pale all over (every pixel's
// luma, 0.299 R + 0.587 G + 0.114 B, above the bound), so pale letters drawn there stand off what lies behind
// them; strokes of letters are thinner than a block.
std::string Backdrop(const Arguments& a, const PlayView&)
{
    if (a.size() < 5) return "backdrop needs x, y, width, height and a luma bound";
    Qorv::Platform::RenderDevice* device = Qorv::Platform::RenderDevice::Current();
    if (!device) return "no render device";
    const int x = std::atoi(a[0].c_str()), y = std::atoi(a[1].c_str());
    const int width = std::atoi(a[2].c_str()), height = std::atoi(a[3].c_str());
    const double bound = std::atof(a[4].c_str());
    constexpr int kBlock = 8;
    if (width < kBlock || height < kBlock) return "a box smaller than a block";
    const std::vector<uint32_t> read =
        device->ReadPixels(x, y, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (read.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return "nothing read back";
    auto pale = [&](int col, int row) {
        const uint32_t c = read[static_cast<std::size_t>(row) * width + col];
        return 0.299 * ((c >> 16) & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * (c & 0xFF) > bound;
    };
    for (int top = 0; top + kBlock <= height; ++top)
        for (int left = 0; left + kBlock <= width; ++left) {
            bool all = true;
            for (int row = top; all && row < top + kBlock; ++row)
                for (int col = left; all && col < left + kBlock; ++col)
                    all = pale(col, row);
            if (all) {
                std::ostringstream seen;
                seen << "a pale ground at " << x + left << " " << y + top << ": " << std::hex
                     << read[static_cast<std::size_t>(top) * width + left];
                return seen.str();
            }
        }
    return "";
}

// The whole frame written as a PNG file (a path relative to the working folder): a picture of what the player
// sees, for a person to look at. Always holds once written.
std::string Shot(const Arguments& a, const PlayView&)
{
    if (a.empty()) return "shot needs a file name";
    Qorv::Platform::RenderDevice* device = Qorv::Platform::RenderDevice::Current();
    if (!device) return "no render device";
    const uint32_t width = device->BackBufferWidth();
    const uint32_t height = device->BackBufferHeight();
    const std::vector<uint32_t> read = device->ReadPixels(0, 0, width, height);
    if (read.size() != static_cast<std::size_t>(width) * height) return "nothing read back";
    QorvTest::WriteReferencePicture(a[0], width, height, read);
    return std::filesystem::exists(a[0]) ? "" : "could not write " + a[0];
}

std::string Pixel(const Arguments& a, const PlayView&)
{
    if (a.size() < 3) return "pixel needs x, y and an AARRGGBB colour";
    Qorv::Platform::RenderDevice* device = Qorv::Platform::RenderDevice::Current();
    if (!device) return "no render device";
    const std::vector<uint32_t> read = device->ReadPixels(std::atoi(a[0].c_str()), std::atoi(a[1].c_str()), 1, 1);
    if (read.empty()) return "nothing read back";
    const uint32_t expected = static_cast<uint32_t>(std::strtoul(a[2].c_str(), nullptr, 16));
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((read[0] >> shift) & 0xFF) - int((expected >> shift) & 0xFF);
        if (d < -1 || d > 1) {
            std::ostringstream seen;
            seen << "the pixel is " << std::hex << read[0];
            return seen.str();
        }
    }
    return "";
}

// Words drawn in a colour inside a screen rectangle: some pixel row crosses into and out of the colour (each
// channel within 24) at least 8 times, as a line of letters does and a plain bar or an empty box does not.
std::string InkIn(int x, int y, int width, int height, uint32_t colour)
{
    Qorv::Platform::RenderDevice* device = Qorv::Platform::RenderDevice::Current();
    if (!device) return "no render device";
    if (width <= 0 || height <= 0) return "an empty box";
    const std::vector<uint32_t> read =
        device->ReadPixels(x, y, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (read.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) return "nothing read back";
    auto near = [colour](uint32_t c) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((c >> shift) & 0xFF) - int((colour >> shift) & 0xFF)) > 24) return false;
        return true;
    };
    int most = 0;
    int inked = 0;
    for (int row = 0; row < height; ++row) {
        int crossings = 0;
        bool in = false;
        for (int col = 0; col < width; ++col) {
            const bool now = near(read[static_cast<std::size_t>(row) * width + col]);
            inked += now;
            crossings += now != in;
            in = now;
        }
        most = std::max(most, crossings);
    }
    if (most >= 8) return "";
    std::ostringstream seen;
    seen << inked << " pixels of the colour in " << width << " x " << height << " at " << x << " " << y
         << ", at most " << most << " crossings in a row";
    return seen.str();
}

// "ink <x> <y> <width> <height> <AARRGGBB>": words drawn in that colour inside the rectangle (see InkIn).
std::string Ink(const Arguments& a, const PlayView&)
{
    if (a.size() < 5) return "ink needs x, y, width, height and an AARRGGBB colour";
    return InkIn(std::atoi(a[0].c_str()), std::atoi(a[1].c_str()), std::atoi(a[2].c_str()), std::atoi(a[3].c_str()),
                 static_cast<uint32_t>(std::strtoul(a[4].c_str(), nullptr, 16)));
}

// "display fullscreen|window W H": how the game is presented, and the size of its back buffer.
std::string Display(const Arguments& a, const PlayView& view)
{
    if (a.size() < 3) return "display needs fullscreen or window, a width and a height";
    const Qorv::aGraphServer* graph = view.main ? view.main->GetGraphServer() : nullptr;
    Qorv::Platform::RenderDevice* device = Qorv::Platform::RenderDevice::Current();
    if (!graph || !device) return "no graphics server";
    std::ostringstream seen;
    seen << (graph->IsFullscreen() ? "fullscreen " : "window ") << device->BackBufferWidth() << " "
         << device->BackBufferHeight();
    return seen.str() == a[0] + " " + a[1] + " " + a[2] ? "" : "the display is " + seen.str();
}

std::string FrameTime(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "frametime needs seconds";
    if (!view.main) return "no main object";
    const float t = view.main->GetFrameTime();
    return std::fabs(t - float(std::atof(a[0].c_str()))) < 1e-5f ? "" : "the last frame took " + std::to_string(t);
}

std::string Title(const Arguments& a, const PlayView&)
{
    const Qorv::Platform::Window* window = Qorv::Platform::MainWindow();
    if (!window) return "no window";
    const std::string title = Qorv::Platform::ToUtf8(window->GetTitle());
    return title == Joined(a) ? "" : "the title is \"" + title + "\"";
}

std::string Url(const Arguments& a, const PlayView&)
{
    std::string seen = "no such address opened";
    for (const std::wstring& url : Qorv::Platform::Test::OpenedUrls()) {
        if (Qorv::Platform::ToUtf8(url) == Joined(a)) return "";
        seen += "; opened " + Qorv::Platform::ToUtf8(url);
    }
    return seen;
}

std::string NoUrl(const Arguments&, const PlayView&)
{
    const std::vector<std::wstring> urls = Qorv::Platform::Test::OpenedUrls();
    return urls.empty() ? "" : "opened " + Qorv::Platform::ToUtf8(urls.front());
}

std::string ProfileName(const Arguments& a, const PlayView&)
{
    const std::string name = Qorv::Platform::ToUtf8(Profile::GetCurrent().GetName());
    return name == Joined(a) ? "" : "the current player is \"" + name + "\"";
}

std::string ProfileCount(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "profiles needs a count";
    const ProfilesManager* profiles = view.main ? view.main->GetProfilesManager() : nullptr;
    if (!profiles) return "no profiles manager";
    const int count = profiles->GetCount();
    return count == std::atoi(a[0].c_str()) ? "" : "there are " + std::to_string(count) + " profiles";
}

// A file of that name anywhere in the user folders (the user-data folder holds the profiles and saves).
std::string UserFile(const Arguments& a, const PlayView& view)
{
    if (a.size() < 2) return "userfile needs a file name and exists or missing";
    bool found = false;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(view.userFolders, error), end; !error && it != end;
         it.increment(error))
        found = found || it->path().filename() == a[0];
    const std::string seen = found ? "exists" : "missing";
    return seen == a[1] ? "" : "the file " + seen;
}

// The volume of a main channel group ("~Music~", "~SFX~"), within 0.01.
std::string Volume(const Arguments& a, const PlayView&)
{
    if (a.size() < 2) return "volume needs a channel group and a value";
    Qorv::aChannelsGroup* group = Qorv::aSound::GetMainChannelsGroup(Qorv::Platform::FromUtf8(a[0]));
    if (!group) return "no such channel group";
    const float volume = group->GetVolume();
    return std::fabs(volume - float(std::atof(a[1].c_str()))) < 0.01f ? "" : "the volume is " + std::to_string(volume);
}

// Whether all sound is paused: "soundpause on|off".
std::string SoundPause(const Arguments& a, const PlayView&)
{
    if (a.empty()) return "soundpause needs on or off";
    const std::string seen = Qorv::aSound::GetEngine().GetGlobalPause() ? "on" : "off";
    return seen == a[0] ? "" : "all sound pause is " + seen;
}

// A volume of the current player's options (music, sound, ambient), within 0.01, or a switch (vsync,
// effects) as 1 or 0.
std::string Option(const Arguments& a, const PlayView&)
{
    if (a.size() < 2) return "option needs music, sound, ambient, vsync or effects and a value";
    const Profile& options = Profile::GetCurrent();
    const float value = a[0] == "music"     ? options.GetMusicVolume()
                        : a[0] == "sound"   ? options.GetSoundVolume()
                        : a[0] == "vsync"   ? float(options.IsVSync())
                        : a[0] == "effects" ? float(options.IsHighQualityEffects())
                                            : options.GetAmbientVolume();
    return std::fabs(value - float(std::atof(a[1].c_str()))) < 0.01f ? "" : a[0] + " is " + std::to_string(value);
}

CSpyMain* Controller(const PlayView& view)
{
    return view.game ? view.game->GetSpyMain() : nullptr;
}

// The gameplay controller's state number.
std::string ControllerState(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "no state number given";
    const CSpyMain* controller = Controller(view);
    if (!controller) return "no gameplay controller";
    const int state = controller->GetState();
    return state == std::atoi(a[0].c_str()) ? "" : "controller state " + std::to_string(state);
}

// The running investigation's state number.
std::string InvestigationState(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "no state number given";
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    if (!investigation) return "no investigation";
    const int state = investigation->GetState();
    return state == std::atoi(a[0].c_str()) ? "" : "investigation state " + std::to_string(state);
}

// The investigation's current room ("none" when it has none).
std::string RoomCheck(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "room needs a name";
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    if (!investigation) return "no investigation";
    const CRoomBase* room = investigation->GetCurrentRoom();
    const std::string name = room ? Qorv::Platform::ToUtf8(room->GetRoomName()) : "none";
    return name == a[0] ? "" : "the room is " + name;
}

// "roomdrawn": the current room drawn whole where it stands: no transition running, full opacity, no zoom.
std::string RoomDrawn(const Arguments&, const PlayView& view)
{
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    const CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    if (!room) return "no room";
    if (investigation->GetRunningTransition() != RoomShowAnimationSet::None)
        return "transition " + std::to_string(investigation->GetRunningTransition()) + " running";
    if (room->GetAlpha() != 1.0f) return "the room's opacity is " + std::to_string(room->GetAlpha());
    if (room->GetZoom().x != 1.0f || room->GetZoom().y != 1.0f)
        return "the room is zoomed " + std::to_string(room->GetZoom().x);
    return "";
}

// The music player's current track ("none" when it has none).
std::string Music(const Arguments& a, const PlayView&)
{
    if (a.empty()) return "music needs a name or none";
    const Qorv::aMusicPlayer* player = Qorv::aMusicPlayer::GetSingletonPtr();
    std::wstring name, group;
    const std::string seen = player && player->GetCurrentMusic(name, group) ? Qorv::Platform::ToUtf8(name) : "none";
    return seen == a[0] ? "" : "the music is " + seen;
}

// The game panel: "mode N", "strip hidden|shown|opening|closing", "tab N", "hints N" (ready hints) or
// "dynamic visible|invisible" (the dynamic panel as the rooms show and hide it).
std::string PanelCheck(const Arguments& a, const PlayView& view)
{
    if (a.size() < 2) return "panel needs mode, strip, tab, hints, dynamic or map and a value";
    CSpyMain* controller = Controller(view);
    GameDialogSet* dialogs = controller ? controller->GetGameDialogSet() : nullptr;
    if (!dialogs) return "no in-game dialogs";
    CDialogSpyGamePanel& panel = dialogs->GetGamePanel();
    std::string seen;
    if (a[0] == "mode") {
        seen = std::to_string(panel.GetMode());
    } else if (a[0] == "tab") {
        seen = std::to_string(panel.GetDynamicPanel().GetTab());
    } else if (a[0] == "hints") {
        seen = std::to_string(panel.GetStaticPanel().GetHintCount());
    } else if (a[0] == "dynamic") {
        seen = panel.GetDynamicPanel().IsVisible() ? "visible" : "invisible";
    } else if (a[0] == "map") {
        const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
        const Qorv::GUI::Widget* button = server ? server->GetRoot()->FindChild(L"BtnMap", true) : nullptr;
        seen = !button ? "missing" : button->IsEnabled(true) ? "enabled" : "disabled";
    } else if (a[0] == "strip") {
        static const char* const names[] = {"shown", "hidden", "opening", "closing", "held", "before-init"};
        const int state = panel.GetDynamicPanel().GetSlideState();
        seen = state >= 0 && state < 6 ? names[state] : std::to_string(state);
    } else {
        return "unknown panel check " + a[0];
    }
    return seen == a[1] ? "" : "the panel's " + a[0] + " is " + seen;
}

CDialogSpyGamePanel* GamePanelOf(const PlayView& view)
{
    CSpyMain* controller = Controller(view);
    GameDialogSet* dialogs = controller ? controller->GetGameDialogSet() : nullptr;
    return dialogs ? &dialogs->GetGamePanel() : nullptr;
}

// A row of the room task panel on the strip, by its key: "taskrow <key> open|struck|missing [<text>]"; struck
// means the stroke has been drawn across the whole row.
std::string TaskRow(const Arguments& a, const PlayView& view)
{
    if (a.size() < 2) return "taskrow needs a key and open, struck or missing";
    CDialogSpyGamePanel* panel = GamePanelOf(view);
    if (!panel) return "no game panel";
    CDialogTaskPanel& rows = panel->GetDynamicPanel().GetTaskPanel();
    const aMCBox_Task* row = nullptr;
    for (int32_t i = 0; i < rows.GetRowCount() && !row; ++i)
        if (rows.GetRow(i) && rows.GetRow(i)->GetKey() == Qorv::Platform::FromUtf8(a[0])) row = rows.GetRow(i);
    const std::string seen = !row ? "missing" : !row->IsStruck() ? "open" : row->GetProgress() >= 1.0f ? "struck" : "striking";
    if (seen != a[1]) return "the row is " + seen;
    if (a.size() < 3 || !row) return "";
    const std::string text = Qorv::Platform::ToUtf8(row->GetText());
    return text == Joined(Arguments(a.begin() + 2, a.end())) ? "" : "the row says \"" + text + "\"";
}

// The task window: "tasks open|closed|opening|closing", or "tasks <id> typing|shown|striking|struck|missing"
// for one of its lines (typing: not every character shown yet).
std::string TaskWindow(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "tasks needs a state or a line id and its state";
    CDialogSpyGamePanel* panel = GamePanelOf(view);
    if (!panel) return "no game panel";
    const CGameTasks& tasks = panel->GetStaticPanel().GetTasks();
    if (a.size() == 1) {
        static const char* const names[] = {"closed", "open", "opening", "closing", "closing", "closing"};
        const int32_t state = tasks.GetSlideState();
        const std::string seen = state >= 0 && state < 6 ? names[state] : std::to_string(state);
        return seen == a[0] ? "" : "the task window is " + seen;
    }
    std::string seen = "missing";
    for (const CGameTasks::TaskLine& line : tasks.GetLines())
        if (line.id == Qorv::Platform::FromUtf8(a[0])) {
            static const char* const names[] = {"typing", "shown", "striking", "struck"};
            seen = line.state >= 0 && line.state < 4 ? names[line.state] : std::to_string(line.state);
            if (seen == "typing" && line.text.visible >= line.text.text.size()) seen = "typed";
        }
    if (seen == "missing")
        for (const std::wstring& id : tasks.GetCompletedIds())
            if (id == Qorv::Platform::FromUtf8(a[0])) seen = "completed";
    return seen == a[1] ? "" : "the line is " + seen;
}

// The speech panels: "speech <queued count> [fading-in|shown|fading-out]" (the state of the first unfinished
// panel).
std::string SpeechCheck(const Arguments& a, const PlayView&)
{
    if (a.empty()) return "speech needs a count";
    const CPersSpeechManager* speech = CPersSpeechManager::GetSingletonPtr();
    if (!speech) return "no speech panels";
    const std::size_t count = speech->GetQueue().size();
    if (count != std::strtoul(a[0].c_str(), nullptr, 10)) return std::to_string(count) + " speeches queued";
    if (a.size() < 2) return "";
    static const char* const names[] = {"new", "fading-in", "shown", "fading-out", "finished"};
    for (const CPersSpeechManager::SpeechPanel& panel : speech->GetQueue())
        if (panel.state != 4) {
            const std::string seen = panel.state >= 0 && panel.state < 5 ? names[panel.state] : "?";
            return seen == a[1] ? "" : "the speech is " + seen;
        }
    return "every speech is finished";
}

// A room's media: "resources <room> none|queued|loaded|free-requested".
std::string ResourcesCheck(const Arguments& a, const PlayView& view)
{
    if (a.size() < 2) return "resources needs a room and a state";
    CSpyMain* controller = Controller(view);
    CRoomsManager* rooms = controller ? controller->GetRoomsManager() : nullptr;
    if (!rooms) return "no rooms";
    const auto found = rooms->GetRooms().find(Qorv::Platform::FromUtf8(a[0]));
    if (found == rooms->GetRooms().end() || !found->second) return "no such room";
    static const char* const names[] = {"none", "queued", "loaded", "free-requested"};
    const auto state = static_cast<int>(found->second->GetResourceState());
    const std::string seen = state >= 0 && state < 4 ? names[state] : "?";
    return seen == a[1] ? "" : "its media are " + seen;
}

// What a room shows and counts: its script's parameters and which of its items are shown (the one on the
// pointer aside), one "name=value" a line.
std::string RoomKeptState(const CRoomBase& room)
{
    std::string state;
    for (const auto& [name, param] : const_cast<CRoomBase&>(room).GetEvents().GetUserParams())
        state += Qorv::Platform::ToUtf8(name) + "=" + Qorv::Platform::ToUtf8(param.mCurrent) + "\n";
    for (const CSpyItem* item : const_cast<CRoomBase&>(room).GetItems().GetItems()) {
        if (room.GetHeldItem() == item) continue;
        state += Qorv::Platform::ToUtf8(item->GetName()) + (item->IsVisible() ? "=shown\n" : "=hidden\n");
    }
    return state;
}

// "kept <room> note" notes the room's parameters and shown items (always holds); "kept <room>" holds while
// they are as noted. What differs is listed.
std::string KeptCheck(const Arguments& a, const PlayView& view)
{
    static std::map<std::string, std::string> noted;
    if (a.empty()) return "kept needs a room";
    CSpyMain* controller = Controller(view);
    CRoomsManager* rooms = controller ? controller->GetRoomsManager() : nullptr;
    if (!rooms) return "no rooms";
    const auto found = rooms->GetRooms().find(Qorv::Platform::FromUtf8(a[0]));
    if (found == rooms->GetRooms().end() || !found->second) return "no such room";
    const std::string state = RoomKeptState(*found->second);
    if (a.size() > 1 && a[1] == "note") {
        noted[a[0]] = state;
        return "";
    }
    const auto before = noted.find(a[0]);
    if (before == noted.end()) return "nothing noted of the room";
    if (before->second == state) return "";
    const auto lines = [](const std::string& text) {
        std::set<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) out.insert(line);
        return out;
    };
    const std::set<std::string> was = lines(before->second);
    std::string changed;
    for (const std::string& line : lines(state))
        if (!was.contains(line)) changed += (changed.empty() ? "" : ", ") + line;
    return "changed since noted: " + changed;
}

// The questions the conversation window offers: "question none", or "question <n> <x> <y>": the n-th
// question row from the top is shown and covers the client point (x, y). What it saw lists each row's
// screen lines and text.
std::string QuestionCheck(const Arguments& a, const PlayView& view)
{
    if (a.empty() || (a[0] != "none" && a.size() < 3)) return "question needs none or a row number and a point";
    CSpyMain* controller = Controller(view);
    GameDialogSet* dialogs = controller ? controller->GetGameDialogSet() : nullptr;
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    const Qorv::GUI::Widget* window = server ? server->GetRoot()->FindChild(L"PersDialogWindow", true) : nullptr;
    const Qorv::GUI::Widget* rowTemplate = window ? window->FindChild(L"dialog_back", true) : nullptr;
    if (!dialogs || !rowTemplate) return "no conversation window";
    const CDialogEventsAndSpeakPers& conversation = dialogs->GetConversation();
    const Qorv::aShortRect area = rowTemplate->GetScreenRect();
    std::vector<Qorv::aShortRect> rows;
    std::string seen;
    if (conversation.IsOpen())
        for (const DialogMessage& message : conversation.GetMessages()) {
            if (message.questionIndex == -1) continue;
            const int top = area.y + message.y;
            rows.push_back(
                {area.x, static_cast<std::int16_t>(top), area.width, static_cast<std::uint16_t>(message.height)});
            seen += "; y " + std::to_string(top) + ".." + std::to_string(top + message.height) + " \"" +
                    Qorv::Platform::ToUtf8(message.text) + "\"";
        }
    const std::string report = std::to_string(rows.size()) + " questions" + seen;
    if (a[0] == "none") return rows.empty() ? "" : report;
    const std::size_t n = std::strtoul(a[0].c_str(), nullptr, 10);
    if (n == 0 || n > rows.size()) return report;
    const Qorv::aShortRect& row = rows[n - 1];
    const int x = std::atoi(a[1].c_str());
    const int y = std::atoi(a[2].c_str());
    const bool inside = x >= row.x && x < row.x + row.width && y >= row.y && y < row.y + row.height;
    return inside ? "" : report;
}

// "rowink line <AARRGGBB>" or "rowink question <n> <AARRGGBB>": the conversation's last spoken line, or its
// n-th question row from the top, is drawn in words of that colour inside the row's text box (the part of
// it within the log's visible area).
std::string RowInk(const Arguments& a, const PlayView& view)
{
    const bool line = !a.empty() && a[0] == "line";
    if (a.size() < (line ? 2u : 3u)) return "rowink needs line and a colour, or question, a row number and a colour";
    CSpyMain* controller = Controller(view);
    GameDialogSet* dialogs = controller ? controller->GetGameDialogSet() : nullptr;
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    const Qorv::GUI::Widget* window = server ? server->GetRoot()->FindChild(L"PersDialogWindow", true) : nullptr;
    const Qorv::GUI::Widget* rowTemplate = window ? window->FindChild(L"dialog_back", true) : nullptr;
    const Qorv::GUI::Widget* text = rowTemplate ? rowTemplate->FindChild(L"msgText", true) : nullptr;
    if (!dialogs || !text) return "no conversation window";
    const CDialogEventsAndSpeakPers& conversation = dialogs->GetConversation();
    if (!conversation.IsOpen()) return "the conversation window is closed";
    const DialogMessage* row = nullptr;
    std::size_t questions = 0;
    const std::size_t wanted = line ? 0 : std::strtoul(a[1].c_str(), nullptr, 10);
    for (const DialogMessage& message : conversation.GetMessages()) {
        if (line && message.questionIndex == -1) row = &message;
        if (!line && message.questionIndex != -1 && ++questions == wanted) row = &message;
    }
    if (!row) return line ? "no spoken line" : "no such question row";
    const Qorv::aShortRect area = rowTemplate->GetScreenRect();
    const int top = std::max(0, row->y);
    const int bottom = std::min(static_cast<int>(area.height), row->y + row->height);
    return InkIn(area.x + text->GetArea().x, area.y + top, static_cast<int>(text->GetWidth()), bottom - top,
                 static_cast<uint32_t>(std::strtoul(a[line ? 1 : 2].c_str(), nullptr, 16)));
}

// The room buttons' skip: "skip hidden|charging|ready"; charging also takes "above <pixels>" for the drawn
// charge; ready means enabled with its particles emitting.
std::string SkipCheck(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "skip needs hidden, charging or ready";
    CDialogSpyGamePanel* panel = GamePanelOf(view);
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    const Qorv::GUI::Widget* buttons = server ? server->GetRoot()->FindChild(L"SkipBtnPanel", true) : nullptr;
    if (!panel || !buttons) return "no room buttons";
    const cRoomButtons& skip = panel->GetRoomButtons();
    const Qorv::aParticlesGroup* particles = skip.GetParticles();
    const std::string seen = !buttons->IsVisible(false) ? "hidden"
                             : skip.IsSkipEnabled()      ? (particles && particles->IsEmitting() ? "ready" : "enabled")
                                                         : "charging";
    if (seen != a[0]) return "the skip is " + seen;
    if (a.size() >= 3 && a[1] == "above" && skip.GetFillWidth() <= std::atoi(a[2].c_str()))
        return "the charge is " + std::to_string(skip.GetFillWidth()) + " pixels wide";
    return "";
}

// A room script's parameter: "param <room> <name> <value>".
std::string ParamCheck(const Arguments& a, const PlayView& view)
{
    if (a.size() < 3) return "param needs a room, a parameter name and a value";
    CSpyMain* controller = Controller(view);
    CRoomsManager* rooms = controller ? controller->GetRoomsManager() : nullptr;
    if (!rooms) return "no rooms";
    const auto found = rooms->GetRooms().find(Qorv::Platform::FromUtf8(a[0]));
    if (found == rooms->GetRooms().end() || !found->second) return "no such room";
    const auto& params = found->second->GetEvents().GetUserParams();
    const auto param = params.find(Qorv::Platform::FromUtf8(a[1]));
    if (param == params.end()) return "the script has no such parameter";
    const std::string value = Qorv::Platform::ToUtf8(param->second.mCurrent);
    return value == a[2] ? "" : a[1] + " is " + value;
}

// "idle": the investigation is in a room (7) or on the map (17) with nothing over it, no transition running,
// no move recorded, no screen-wide message waiting, the current room's script idle and the conversation window
// closed.
std::string IdleCheck(const Arguments&, const PlayView& view)
{
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    if (!investigation) return "no investigation";
    CRoomBase* room = investigation->GetCurrentRoom();
    GameDialogSet* dialogs = controller->GetGameDialogSet();
    std::string busy;
    const int state = investigation->GetState();
    if (state != CInvestigation::STATE_IN_ROOM && state != CInvestigation::STATE_GLOBAL_MAP)
        busy += ", investigation state " + std::to_string(state);
    if (investigation->GetRunningTransition() != RoomShowAnimationSet::None)
        busy += ", transition " + std::to_string(investigation->GetRunningTransition()) + " running";
    if (investigation->GetJumpKind() != 0) busy += ", a jump or zoom recorded";
    if (investigation->GetGoBackRequest() > 0 || investigation->GetGlobalMapRequest() > 0)
        busy += ", a go-back or map move recorded";
    if (investigation->IsMessageWaiting()) busy += ", the screen-wide message waiting";
    if (!room) busy += ", no room";
    else if (!room->GetEvents().IsIdle()) busy += ", the room's script running";
    if (dialogs && dialogs->GetConversation().IsOpen()) busy += ", the conversation open";
    return busy.empty() ? "" : busy.substr(2);
}

// The current personage's name; with a room name and a count, also the number of records of that room's task
// list.
std::string PersonageCheck(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "personage needs a name";
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CPersonage* personage = investigation ? investigation->GetCurrentPersonage() : nullptr;
    if (!personage) return "no current personage";
    const std::string name = Qorv::Platform::ToUtf8(personage->GetName());
    if (name != a[0]) return "the personage is " + name;
    if (a.size() < 3) return "";
    const std::size_t tasks = personage->GetRoomInfo(Qorv::Platform::FromUtf8(a[1])).roomTasks.size();
    return tasks == std::strtoul(a[2].c_str(), nullptr, 10) ? "" : std::to_string(tasks) + " room tasks";
}

// The current room's item held on the cursor ("none" when the cursor is empty).
std::string HeldItem(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "held needs an item name or none";
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    const CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    if (!room) return "no room";
    const CSpyItem* held = room->GetHeldItem();
    const std::string name = held ? Qorv::Platform::ToUtf8(held->GetName()) : "none";
    return name == a[0] ? "" : "the cursor holds " + name;
}

// An item of the current room: "shown" or "hidden" in the room, "flying" to the inventory, or "done" (its
// icon form).
std::string ItemCheck(const Arguments& a, const PlayView& view)
{
    if (a.size() < 2) return "item needs a name and shown, hidden, flying, done, text <text> or caret <n>";
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    CSpyItem* item = room ? room->GetItems().GetItemConst(Qorv::Platform::FromUtf8(a[0]), false) : nullptr;
    if (!item) return "no such item in the room";
    if (a[1] == "text") {
        std::string wanted;
        for (std::size_t i = 2; i < a.size(); ++i) wanted += (i > 2 ? " " : "") + a[i];
        const std::string seen = Qorv::Platform::ToUtf8(item->GetText());
        return seen == wanted ? "" : "the item's text is \"" + seen + "\"";
    }
    if (a[1] == "caret") {
        const CSpyObjEdit* edit = item->GetEditObject(ITEM_STATE_MAIN);
        if (!edit) return "the item has no edit object";
        const std::string seen = std::to_string(edit->GetInput().caret);
        return a.size() > 2 && seen == a[2] ? "" : "the caret is at " + seen;
    }
    const std::string seen = room->IsItemFlying(item) ? "flying"
                             : item->IsIconState()    ? "done"
                             : item->IsVisible()      ? "shown"
                                                      : "hidden";
    return seen == a[1] ? "" : "the item is " + seen;
}

// The current personage's inventory strip: "inventory <item names in strip order>" ("inventory" alone: empty),
// or "inventory first <n>", its scroll position (the index of the item in the leftmost cell; the slide of a
// scroll has ended).
std::string InventoryCheck(const Arguments& a, const PlayView& view)
{
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CPersonage* personage = investigation ? investigation->GetCurrentPersonage() : nullptr;
    if (!personage) return "no current personage";
    const CInventory& inventory = personage->GetInventory();
    if (a.size() == 2 && a[0] == "first") {
        const std::string seen = std::to_string(inventory.GetFirstIndex());
        if (seen != a[1]) return "the first index is " + seen;
        return inventory.GetScrollOffset() == 0.0f ? "" : "still sliding";
    }
    std::string names;
    for (const CSpyItem* item : inventory.GetItems())
        names += (names.empty() ? "" : " ") + Qorv::Platform::ToUtf8(item->GetName());
    return names == Joined(a) ? "" : "the inventory holds \"" + names + "\"";
}

CInvestigation* RunningInvestigation(const PlayView& view)
{
    CSpyMain* controller = Controller(view);
    return controller ? controller->GetInvestigation() : nullptr;
}

// The room transition running: "transition none" or "transition <index>", optionally followed by
// "centre <x> <y>" (a zoom's centre, within a pixel), "level <value>" (its progress, within 0.05; "<value"
// or ">value" for below or above it, where frames that also create resources make the steps uneven) or
// "text <alpha>" (the message's text alpha, within 0.05).
std::string TransitionCheck(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "transition needs none or an index";
    const CInvestigation* investigation = RunningInvestigation(view);
    if (!investigation) return "no investigation";
    const unsigned running = investigation->GetRunningTransition();
    const std::string seen = running == RoomShowAnimationSet::None ? "none" : std::to_string(running);
    if (seen != a[0]) return "the transition running is " + seen;
    if (a.size() < 2) return "";
    const CRoomShowAnimations::CBaseAnimation* current = investigation->GetRoomTransitions()->GetCurrent();
    if (!current) return "the set runs no transition";
    if (a[1] == "level" && a.size() >= 3) {
        const float level = current->GetProgress();
        const char side = a[2].front();
        const float wanted = float(std::atof(a[2].c_str() + (side == '<' || side == '>' ? 1 : 0)));
        const bool ok = side == '<'   ? level < wanted
                        : side == '>' ? level > wanted
                                      : std::fabs(level - wanted) <= 0.05f;
        return ok ? "" : "its level is " + std::to_string(level);
    }
    if (a[1] == "text" && a.size() >= 3) {
        const auto* message = dynamic_cast<const CRoomShowAnimations::CRoomGlobalMessageShow*>(current);
        if (!message) return "not the message transition";
        const float alpha = message->GetTextAlpha();
        return std::fabs(alpha - float(std::atof(a[2].c_str()))) <= 0.05f ? "" : "its text alpha is " + std::to_string(alpha);
    }
    if (a[1] == "centre" && a.size() >= 4) {
        const auto* zoom = dynamic_cast<const CRoomShowAnimations::CZoomRoomBase*>(current);
        if (!zoom) return "not a zoom transition";
        const Qorv::aVector2& c = zoom->GetCentre();
        const bool near = std::fabs(c.x - float(std::atof(a[2].c_str()))) <= 1.0f &&
                          std::fabs(c.y - float(std::atof(a[3].c_str()))) <= 1.0f;
        return near ? "" : "its centre is " + std::to_string(c.x) + " " + std::to_string(c.y);
    }
    return "unknown transition check " + a[1];
}

// The current room's hints: "hint none" (no ray runs), "hint <item>" (the latest ray circles that item),
// "hint open" (the latest ray circles an item still to be found: shown in the room, not done or flying) or
// "hint cycle <n>" (n different items hinted since the cycle began).
std::string HintCheck(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "hint needs none, open, cycle or an item name";
    const CInvestigation* investigation = RunningInvestigation(view);
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    if (!room) return "no room";
    if (a[0] == "cycle") {
        const std::size_t count = room->GetHintedNames().size();
        return a.size() >= 2 && count == std::strtoul(a[1].c_str(), nullptr, 10)
                   ? ""
                   : std::to_string(count) + " items hinted in this cycle";
    }
    const std::vector<CHintRay>& rays = room->GetHintRays();
    CSpyItem* item = rays.empty() ? nullptr : rays.back().GetItem();
    const std::string name = item ? Qorv::Platform::ToUtf8(item->GetName()) : "none";
    if (a[0] == "open") {
        if (!item) return "no hint ray runs";
        const bool open = item->IsVisible() && !item->IsIconState() && !room->IsItemFlying(item);
        return open ? "" : "the hint rings " + name + ", already found";
    }
    return name == a[0] ? "" : "the hint rings " + name;
}

// The global map: "map <location> shown|hidden", "map <location> hovered|idle" (its pulse runs or not),
// "map <location> target <room or none>" (the room a click leads to first), "map new <location names>"
// (the new-locations list; "map new" alone: empty).
std::string MapCheck(const Arguments& a, const PlayView& view)
{
    const CInvestigation* investigation = RunningInvestigation(view);
    auto* map = investigation ? dynamic_cast<CGlobalMap*>(investigation->GetGlobalMap()) : nullptr;
    if (!map) return "no global map";
    if (!a.empty() && a[0] == "new") {
        std::string names;
        for (const std::wstring& name : map->GetNewLocations())
            names += (names.empty() ? "" : " ") + Qorv::Platform::ToUtf8(name);
        const Arguments wanted(a.begin() + 1, a.end());
        return names == Joined(wanted) ? "" : "the new locations are \"" + names + "\"";
    }
    if (a.size() < 2) return "map needs a location and shown, hidden or target";
    const auto& locations = map->GetLocations();
    const auto it = locations.find(Qorv::Platform::FromUtf8(a[0]));
    if (it == locations.end()) return "no such location";
    const GlobalMapLocation& location = it->second;
    if (a[1] == "target") {
        const std::string target = location.mTarget.empty() ? "none" : Qorv::Platform::ToUtf8(location.mTarget);
        return a.size() >= 3 && target == a[2] ? "" : "its target is " + target;
    }
    if (a[1] == "hovered" || a[1] == "idle") {
        const std::string hover = location.mHovered ? "hovered" : "idle";
        return hover == a[1] ? "" : "the location is " + hover;
    }
    const std::string seen = location.mItem && location.mItem->IsVisible() ? "shown" : "hidden";
    return seen == a[1] ? "" : "the location is " + seen;
}

// The item of the current room by name, or null.
CSpyItem* CurrentRoomItem(const PlayView& view, const std::string& name)
{
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    return room ? room->GetItems().GetItemConst(Qorv::Platform::FromUtf8(name), false) : nullptr;
}

// "point item <name>": the centre of an item of the current room.
std::string ItemCentre(const CSpyItem* item, const char* missing, int& x, int& y)
{
    if (!item) return missing;
    const Qorv::aVector2 centre = item->GetCenter();
    x = static_cast<int>(std::lround(centre.x));
    y = static_cast<int>(std::lround(centre.y));
    return "";
}

std::string ItemTarget(const Arguments& a, const PlayView& view, int& x, int& y)
{
    if (a.empty()) return "item needs a name";
    return ItemCentre(CurrentRoomItem(view, a[0]), "no such item in the room", x, y);
}

// "point inv <NAME>": the centre of an item of the current character's inventory (in the strip while it
// is shown).
std::string InventoryItemTarget(const Arguments& a, const PlayView& view, int& x, int& y)
{
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CPersonage* personage = investigation ? investigation->GetCurrentPersonage() : nullptr;
    const CSpyItem* item = personage && !a.empty() ? personage->GetInventory().FindItem(Qorv::Platform::FromUtf8(a[0])) : nullptr;
    return ItemCentre(item, "no such item in the inventory", x, y);
}

// A visible widget by its path ("Window/child"), or null.
const Qorv::GUI::Widget* VisibleWidget(const std::string& path)
{
    const Qorv::GUI::Server* server = Qorv::GUI::Server::GetSingletonPtr();
    const Qorv::GUI::Widget* widget = server ? server->GetRoot() : nullptr;
    std::stringstream names(path);
    for (std::string name; widget && std::getline(names, name, '/');)
        widget = widget->FindChild(Qorv::Platform::FromUtf8(name), true);
    return widget && widget->IsVisible(false) ? widget : nullptr;
}

// "alone": the screens over the room take turns: no window of a screen shows but the running state's (the
// conversation's in the script run and the subject choice), and the film's and the comics' players hold
// their content (picture and sound) only in their own state's turn. Not for a pause over a screen.
std::string ScreensAlone(const Arguments&, const PlayView& view)
{
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    GameDialogSet* dialogs = controller ? controller->GetGameDialogSet() : nullptr;
    if (!investigation || !dialogs) return "no investigation";
    const int state = investigation->GetState();
    // Before the case runs the film's player plays the game's own intro.
    if (state < CInvestigation::STATE_PAUSED || state == CInvestigation::STATE_FINISHED_NEXT ||
        state == CInvestigation::STATE_FINISHED_GAME)
        return "";
    struct Window {
        const char* name;
        int state;
        int alsoIn;
    };
    static const Window windows[] = {{"ScenePlayer", 12, 12},      {"ComicsPlayer", 23, 23},
                                     {"PickItems", 21, 21},        {"FindAllIntro", 18, 18},
                                     {"FindAllFoundItem", 19, 19}, {"DialogYesNo", 13, 13},
                                     {"PersDialogWindow", 11, 10}};
    std::string seen;
    for (const Window& window : windows)
        if (VisibleWidget(window.name) && state != window.state && state != window.alsoIn)
            seen += std::string(", ") + window.name + " shows";
    if (dialogs->GetScenePlayer().GetContent() && state != CInvestigation::STATE_VIDEO) seen += ", a film is loaded";
    if (dialogs->GetComicsPlayer().IsPlaying() && state != CInvestigation::STATE_COMICS) seen += ", a comics plays";
    return seen.empty() ? "" : "in state " + std::to_string(state) + seen;
}

// "point interruption <x> <y>": where a player clicks to end what shows over the room, the topmost first:
// the film's "Skip", the comics' "Skip" or "Continue", the key items' "Continue", the find-all messages'
// "OK", the conversation's "Next" or "Close" while it is open; the given point (somewhere a click does
// nothing) when none shows. Only a button a player can press now is taken: one that shows but is hidden
// under another screen or not drawn fails the target with what keeps the player from it.
std::string InterruptionTarget(const Arguments& a, const PlayView& view, int& x, int& y)
{
    if (a.size() < 2) return "interruption needs a point for the room";
    std::vector<const char*> buttons = {"ScenePlayer/skip",         "ComicsPlayer/CmxSkip",    "ComicsPlayer/CmxContinue",
                                        "PickItems/Continue",       "FindAllIntro/btn_Ok",     "FindAllFoundItem/btn_Ok"};
    CSpyMain* controller = Controller(view);
    GameDialogSet* dialogs = controller ? controller->GetGameDialogSet() : nullptr;
    if (dialogs && dialogs->GetConversation().IsOpen())
        buttons.insert(buttons.end(), {"PersDialogWindow/BtnNext", "PersDialogWindow/BtnClose"});
    std::string unpressable;
    for (const char* path : buttons) {
        const Qorv::GUI::Widget* button = VisibleWidget(path);
        if (!button) continue;
        std::string why = WhyNotPressable(*button, view);
        // The film's skip fades out while the player is idle and back in when the pointer moves to it as long
        // as the film plays: the driver looks again when it clicks.
        if (path == std::string("ScenePlayer/skip") && why.rfind("not drawn: faded out", 0) == 0) why.clear();
        if (!why.empty()) {
            unpressable += (unpressable.empty() ? "" : "; ") + std::string(path) + " shows but is " + why;
            continue;
        }
        const Qorv::aShortRect rect = button->GetScreenRect();
        x = rect.x + rect.width / 2;
        y = rect.y + rect.height / 2;
        return "";
    }
    if (!unpressable.empty()) return "no button a player can press: " + unpressable;
    x = std::atoi(a[0].c_str());
    y = std::atoi(a[1].c_str());
    return "";
}

// The current room as a room class, or null.
template <class Room>
Room* CurrentRoomAs(const PlayView& view)
{
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    return investigation ? dynamic_cast<Room*>(investigation->GetCurrentRoom()) : nullptr;
}

// "point wire wanted": the clamp of the wire the blinking diode asks for; "point wire other": the clamp of
// an uncut wire that is not the one asked for.
std::string WireTarget(const Arguments& a, const PlayView& view, int& x, int& y)
{
    const CAlpha* room = CurrentRoomAs<CAlpha>(view);
    if (!room || a.empty()) return "wire needs the wire box and wanted or other";
    std::int32_t wire = -1;
    if (a[0] == "wanted") wire = room->GetWantedWire();
    for (const CAlpha::Link& link : room->GetLinks())
        if (a[0] == "other" && wire < 0 && link.cut == 0 && link.wire >= 0 && link.wire != room->GetWantedWire())
            wire = link.wire;
    if (wire < 0) return "no such wire";
    return ItemTarget({"#M_CLEM1_" + std::to_string(wire)}, view, x, y);
}

// "point leaf <name> <dx> <dy>": an item's centre moved by (dx, dy), to drag a leaf a set distance.
std::string LeafTarget(const Arguments& a, const PlayView& view, int& x, int& y)
{
    if (a.size() < 3) return "leaf needs a name and an offset";
    const std::string missing = ItemTarget({a[0]}, view, x, y);
    x += std::atoi(a[1].c_str());
    y += std::atoi(a[2].c_str());
    return missing;
}

// "point inventory <name>": the centre of an item's picture in the current personage's inventory strip.
std::string InventoryTarget(const Arguments& a, const PlayView& view, int& x, int& y)
{
    if (a.empty()) return "inventory needs an item name";
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CPersonage* personage = investigation ? investigation->GetCurrentPersonage() : nullptr;
    const CSpyItem* item = personage ? personage->GetInventory().FindItem(Qorv::Platform::FromUtf8(a[0])) : nullptr;
    if (!item) return "no such item in the inventory";
    const Qorv::aVector2 centre = item->GetCenter();
    x = static_cast<int>(std::lround(centre.x));
    y = static_cast<int>(std::lround(centre.y));
    return "";
}

// "point windowlock move": where a player clicks next to open the window lock: the tile that slides next
// on a shortest way, or once every switch has a fitting tile, an open latch that its switch asks for.
std::string WindowLockTarget(const Arguments& a, const PlayView& view, int& x, int& y)
{
    const CWindowLock* room = CurrentRoomAs<CWindowLock>(view);
    const CLockField* field = room ? room->GetField() : nullptr;
    if (!field || a.empty() || a[0] != "move") return "windowlock needs the window lock and move";
    std::vector<int> tiles;
    std::vector<int> switches;
    for (const auto& tile : field->GetTiles())
        tiles.push_back(tile->GetType());
    for (const auto& lockSwitch : field->GetSwitches())
        switches.push_back(lockSwitch->GetType());
    const int slide = NextWindowLockSlide(tiles, switches, field->GetTilesPerLine());
    const Qorv::aVector2 origin = room->GetPosition();
    if (slide >= 0) {
        const Qorv::aVector2 corner = field->GetTiles()[static_cast<std::size_t>(slide)]->GetPosition() + origin;
        x = static_cast<int>(corner.x + field->GetTileSize().x / 2);
        y = static_cast<int>(corner.y + field->GetTileSize().y / 2);
        return "";
    }
    if (slide == -2) return "no slides sort the field";
    for (const auto& lockSwitch : field->GetSwitches()) {
        const int type = lockSwitch->GetType();
        const bool left = (type == 1 || type == 3 || type == 4 || type == 6) && !lockSwitch->IsLeftClosed();
        const bool right = (type == 2 || type == 3 || type == 5 || type == 6) && !lockSwitch->IsRightClosed();
        if (!left && !right) continue;
        const Qorv::aShortRect& rect = lockSwitch->GetCurrentScreenRect(left);
        x = rect.x + rect.width / 2;
        y = rect.y + rect.height / 2;
        return "";
    }
    return "every latch is closed";
}

const std::map<std::string, PlayTarget>& Targets()
{
    static const std::map<std::string, PlayTarget> targets = {
        {"item", ItemTarget},
        {"inventory", InventoryTarget},
        {"wire", WireTarget},
        {"leaf", LeafTarget},
        {"inv", InventoryItemTarget},
        {"windowlock", WindowLockTarget},
        {"interruption", InterruptionTarget},
    };
    return targets;
}

// The wire box: "alpha state <n>", "alpha step <n>" (the next cut wanted, 20 once solved), "alpha cuts <n>"
// (the cut wires' pictures shown; which wires they are depends on the deal).
std::string AlphaCheck(const Arguments& a, const PlayView& view)
{
    CAlpha* room = CurrentRoomAs<CAlpha>(view);
    if (!room) return "the room is not a wire box";
    if (a.size() < 2) return "alpha needs state, step or cuts and a number";
    if (a[0] == "cuts") {
        int shown = 0;
        for (int wire = 0; wire < CAlpha::kWires; ++wire) {
            const std::wstring name = L"CLEM0_" + std::to_wstring(wire);
            shown += room->HasItem(name) && room->GetItem(name)->IsVisible() ? 1 : 0;
        }
        return std::to_string(shown) == a[1] ? "" : std::to_string(shown) + " cut wires are shown";
    }
    const int seen = a[0] == "state" ? room->GetPuzzleState() : room->GetStep();
    return std::to_string(seen) == a[1] ? "" : a[0] + " is " + std::to_string(seen);
}

// The lock pick: "lockpick done|open", "lockpick phase <n>", "lockpick pins <0 and 1 per pin, down and up>".
std::string LockPickCheck(const Arguments& a, const PlayView& view)
{
    const LockPick* room = CurrentRoomAs<LockPick>(view);
    if (!room) return "the room is not a lock pick";
    if (a.empty()) return "lockpick needs done, open, phase or pins";
    if (a[0] == "done" || a[0] == "open") return room->IsDone() == (a[0] == "done") ? "" : "the lock is not " + a[0];
    if (a[0] == "phase" && a.size() > 1)
        return std::to_string(room->GetPhase()) == a[1] ? "" : "the phase is " + std::to_string(room->GetPhase());
    std::string pins;
    for (const LockPick::Pin& pin : room->GetPins())
        pins += pin.up ? "1" : "0";
    return a[0] == "pins" && a.size() > 1 && pins == a[1] ? "" : "the pins are " + pins;
}

// The cupboard lock: "cupboard solved|open", "cupboard counter <i>" (the counter's digit is its target,
// though the drum may still turn), "cupboard targets <six targets>".
std::string CupboardCheck(const Arguments& a, const PlayView& view)
{
    const CSY_HutInterior_CupboardLock* room = CurrentRoomAs<CSY_HutInterior_CupboardLock>(view);
    if (!room) return "the room is not a cupboard lock";
    if (a.empty()) return "cupboard needs solved, open, counter or targets";
    if (a[0] == "solved" || a[0] == "open")
        return room->IsSolved() == (a[0] == "solved") ? "" : "the lock is not " + a[0];
    const auto& counters = room->GetCounters();
    if (a[0] == "counter" && a.size() > 1) {
        const std::size_t i = static_cast<std::size_t>(std::atoi(a[1].c_str()));
        if (i >= counters.size()) return "no such counter";
        const auto& counter = counters[i];
        return counter.digit == counter.target
                   ? ""
                   : "counter " + a[1] + " shows " + std::to_string(counter.digit) + " for " + std::to_string(counter.target);
    }
    std::string targets;
    for (const auto& counter : counters)
        targets += (targets.empty() ? "" : " ") + std::to_string(counter.target);
    return a[0] == "targets" && targets == Joined(Arguments(a.begin() + 1, a.end())) ? "" : "the targets are " + targets;
}

// The patch of leaves: "leaves done|sweeping", "leaves ready" (outlines fitted), "leaves grass <n>" (leaves
// on the grass), "leaves held <n>" (leaves the brush holds), "leaves outlined" (every live leaf has one).
std::string LeavesCheck(const Arguments& a, const PlayView& view)
{
    const CPatchOfLeaves* room = CurrentRoomAs<CPatchOfLeaves>(view);
    if (!room) return "the room is not a patch of leaves";
    if (a.empty()) return "leaves needs done, sweeping, ready, grass, held or outlined";
    if (a[0] == "done" || a[0] == "sweeping")
        return room->IsDone() == (a[0] == "done") ? "" : "the sweeping is not " + a[0];
    if (a[0] == "ready") return room->IsPolygonsReady() ? "" : "the outlines are not ready";
    if (a[0] == "outlined") {
        for (const auto& subject : room->GetSubjects())
            if (subject.polygon.size() < 3) return "a leaf has no outline";
        return "";
    }
    const int wanted = a.size() > 1 ? std::atoi(a[1].c_str()) : -1;
    if (a[0] == "grass") {
        const int seen = room->CountLeavesOnGrass();
        return seen == wanted ? "" : std::to_string(seen) + " leaves on the grass";
    }
    if (a[0] == "held") {
        int seen = 0;
        for (std::int32_t id : room->GetHeld())
            if (id >= 0) ++seen;
        return seen == wanted ? "" : std::to_string(seen) + " leaves held";
    }
    return "unknown leaves check";
}

// The box and the neon: "boxneon box <x>" (the box's room x along its line, within a pixel), "boxneon
// under|out" (the last alarm report), "boxneon idle" (no push under way).
std::string BoxNeonCheck(const Arguments& a, const PlayView& view)
{
    const CBSExterior* room = CurrentRoomAs<CBSExterior>(view);
    if (!room) return "the room is not the box and the neon";
    if (a.empty()) return "boxneon needs box, under, out or idle";
    const float x = room->GetBoxPosition().x;
    if (a[0] == "box" && a.size() > 1)
        return std::fabs(x - static_cast<float>(std::atof(a[1].c_str()))) <= 1.0f ? ""
                   : "the box is at " + std::to_string(x) + " (the screen edge's point at " +
                         std::to_string(room->GetLeftScreenPoint().x) + ", the far end at " +
                         std::to_string(room->GetLeftEnd().x) + ")";
    if (a[0] == "under") return room->IsUnderAlarm() ? "" : "the box is not under the alarm";
    if (a[0] == "out") return room->IsOutOfAlarm() ? "" : "the box is not out of the alarm's zone";
    if (a[0] == "idle") return room->IsDragging() ? "the box is being pushed" : "";
    return "boxneon needs box, under, out or idle";
}

// The underground chamber: "chamber rats on|off" (the random rats), "chamber run playing|over" (the first
// run), "chamber retired <rat>" (the rat no longer runs).
std::string ChamberCheck(const Arguments& a, const PlayView& view)
{
    const CUndergroundChamber* room = CurrentRoomAs<CUndergroundChamber>(view);
    if (!room) return "the room is not the underground chamber";
    if (a.size() < 2) return "chamber needs rats, run or retired and a word";
    if (a[0] == "rats") return room->AreRandomRatsOn() == (a[1] == "on") ? "" : "the random rats are not " + a[1];
    if (a[0] == "run") return room->IsRunGroupPlaying() == (a[1] == "playing") ? "" : "the first run is not " + a[1];
    if (a[0] == "retired") {
        for (const CUndergroundChamber::RatRecord& rat : room->GetRats())
            if (rat.item && rat.item->NameEquals(Qorv::Platform::FromUtf8(a[1]))) return rat.retired ? "" : a[1] + " still runs";
        return "no rat " + a[1];
    }
    return "chamber needs rats, run or retired";
}

std::string InRange(const char* what, float value, const std::string& low, const std::string& high);

// The table: "table cover <1|2> <low> <high>" (pixels the cover has slid up, as its item stands),
// "table play <low> <high>" (the bug's play in degrees), "table gripping|free".
std::string TableCheck(const Arguments& a, const PlayView& view)
{
    const CSYTable* room = CurrentRoomAs<CSYTable>(view);
    if (!room) return "the room is not the table";
    if (a.size() >= 4 && a[0] == "cover" && (a[1] == "1" || a[1] == "2")) {
        const SlidingCover& cover = room->GetCover(a[1] == "1" ? 0 : 1);
        const auto adapter = cover.item ? cover.item->GetScrAdapter() : nullptr;
        if (!adapter) return "the cover has no item";
        return InRange("the slide", cover.startOffset.y - adapter->GetObjectOffset().y, a[2], a[3]);
    }
    if (a.size() >= 3 && a[0] == "play")
        return InRange("the play", (room->GetUpperLimit() - room->GetLowerLimit()) / CSYTable::kDegree, a[1], a[2]);
    if (a.size() == 1 && (a[0] == "gripping" || a[0] == "free"))
        return room->IsGripping() == (a[0] == "gripping") ? "" : "the bug is not " + a[0];
    return "table needs cover, play, gripping or free";
}

// The car jack: "jack progress <low> <high>", "jack held|free", "jack ended|raising".
std::string JackCheck(const Arguments& a, const PlayView& view)
{
    const CLimoUnderside* room = CurrentRoomAs<CLimoUnderside>(view);
    if (!room) return "the room is not the car jack";
    if (a.size() >= 3 && a[0] == "progress") return InRange("the progress", room->GetProgress(), a[1], a[2]);
    if (a.size() == 1 && (a[0] == "held" || a[0] == "free"))
        return room->IsDragging() == (a[0] == "held") ? "" : "the crank is not " + a[0];
    if (a.size() == 1 && (a[0] == "ended" || a[0] == "raising"))
        return room->IsEnded() == (a[0] == "ended") ? "" : "the jack is not " + a[0];
    return "jack needs progress, held, free, ended or raising";
}

// The power panel: "power range <low> <high>" (the handle's play in degrees), "power holding|free".
std::string PowerPanelCheck(const Arguments& a, const PlayView& view)
{
    const CPSPowerPanel* room = CurrentRoomAs<CPSPowerPanel>(view);
    if (!room) return "the room is not the power panel";
    if (a.size() >= 3 && a[0] == "range")
        return InRange("the range", (room->GetUpperLimit() - room->GetLowerLimit()) / CPSPowerPanel::kDegree, a[1], a[2]);
    if (a.size() == 1 && (a[0] == "holding" || a[0] == "free"))
        return room->IsHolding() == (a[0] == "holding") ? "" : "the handle is not " + a[0];
    return "power needs range, holding or free";
}

// The alcove: "alcove closed|opening|open", "alcove phase <n>" (-1 none, 0 lights, 1 door, 2 finishing),
// "alcove light <min> <max>" (the lights' level).
std::string AlcoveCheck(const Arguments& a, const PlayView& view)
{
    const CAlcove* room = CurrentRoomAs<CAlcove>(view);
    if (!room) return "the room is not the alcove";
    if (a.empty()) return "alcove needs closed, opening, open, phase or light";
    if (a[0] == "closed" || a[0] == "opening" || a[0] == "open") {
        const std::string seen = room->IsOpen() ? "open" : room->IsOpening() ? "opening" : "closed";
        return seen == a[0] ? "" : "the door is " + seen;
    }
    if (a[0] == "phase" && a.size() > 1)
        return std::to_string(room->GetPhase()) == a[1] ? "" : "the phase is " + std::to_string(room->GetPhase());
    const float level = room->GetLightLevel();
    if (a[0] == "light" && a.size() > 2)
        return level >= std::strtof(a[1].c_str(), nullptr) && level <= std::strtof(a[2].c_str(), nullptr)
                   ? ""
                   : "the lights' level is " + std::to_string(level);
    return "alcove needs closed, opening, open, phase or light";
}

// The shaking bush: "bush swinging|waiting|none" (none: the room has no bush), "bush angle <min> <max>" (the
// bush's turn from upright, in degrees either way).
std::string BushCheck(const Arguments& a, const PlayView& view)
{
    const CCH_Exterior* room = CurrentRoomAs<CCH_Exterior>(view);
    if (!room) return "the room is not the shaking bush";
    if (a.empty()) return "bush needs swinging, waiting, none or angle";
    const CCH_Exterior::BushShaker& bush = room->GetBush();
    if (a[0] == "swinging" || a[0] == "waiting" || a[0] == "none") {
        const std::string seen = !bush.item ? "none" : bush.state == CCH_Exterior::BushShaker::kSwinging ? "swinging" : "waiting";
        return seen == a[0] ? "" : "the bush is " + seen;
    }
    if (a[0] == "angle" && a.size() > 2 && bush.item) {
        const float degrees = std::abs(bush.item->GetAngle()) * 180.0f / 3.1415927f;
        return degrees >= std::strtof(a[1].c_str(), nullptr) && degrees <= std::strtof(a[2].c_str(), nullptr)
                   ? ""
                   : "the bush is turned by " + std::to_string(degrees) + " degrees";
    }
    return "bush needs swinging, waiting, none or angle";
}

// The random-animation interior: "interior playing <item>|none", "interior shown <n>" (the list's items shown).
std::string InteriorCheck(const Arguments& a, const PlayView& view)
{
    const CBSInterior* room = CurrentRoomAs<CBSInterior>(view);
    if (!room) return "the room is not the random-animation interior";
    if (a.size() < 2) return "interior needs playing or shown and a value";
    const RoomAnimObject& animations = room->GetAnimations();
    if (a[0] == "playing") {
        const CSpyItem* shown = animations.GetShown();
        const std::string seen = shown ? Qorv::Platform::ToUtf8(shown->GetName()) : "none";
        return seen == a[1] ? "" : "playing " + seen;
    }
    int shown = 0;
    for (const CSpyItem* item : animations.GetItems())
        shown += item->IsVisible() ? 1 : 0;
    return a[0] == "shown" && std::to_string(shown) == a[1] ? "" : std::to_string(shown) + " shown";
}

// The cave: "cave glints <n>": the light drives n glints, each at the light's current alpha.
std::string CaveCheck(const Arguments& a, const PlayView& view)
{
    const CLSCave* room = CurrentRoomAs<CLSCave>(view);
    if (!room) return "the room is not the cave";
    if (a.size() < 2 || a[0] != "glints") return "cave needs glints <n>";
    for (const CSpyItem* glint : room->GetGlints()) {
        if (glint->GetAlpha() != room->GetLighter().GetValue())
            return Qorv::Platform::ToUtf8(glint->GetName()) + " is at " + std::to_string(glint->GetAlpha());
    }
    const std::string count = std::to_string(room->GetGlints().size());
    return count == a[1] ? "" : "the light drives " + count + " glints";
}

// The apartment's surges: "apartment surging|waiting", "apartment sound" (the surge sound was found);
// "apartment keep" remembers the surge schedule (its steps and position) and "apartment kept" holds while the
// schedule is the remembered one, at or past its position (the remembered one lives on across a restart).
std::string ApartmentCheck(const Arguments& a, const PlayView& view)
{
    static std::vector<FlickerStep> keptSteps;
    static std::uint32_t keptIndex = 0;
    const CWHApartment* room = CurrentRoomAs<CWHApartment>(view);
    if (!room) return "the room is not the apartment";
    const ItemFlicker& flicker = room->GetFlicker();
    if (a.empty()) return "apartment needs surging, waiting, sound, keep or kept";
    if (a[0] == "sound") return room->GetSurgeSound() ? "" : "the room has no surge sound";
    if (a[0] == "surging" || a[0] == "waiting")
        return flicker.IsWaiting() == (a[0] == "waiting") ? "" : "the lamps are not " + a[0];
    if (a[0] == "keep") {
        keptSteps = flicker.GetSteps();
        keptIndex = flicker.GetStepIndex();
        return keptSteps.empty() ? "no schedule" : "";
    }
    if (a[0] != "kept") return "apartment needs surging, waiting, sound, keep or kept";
    const std::vector<FlickerStep>& steps = flicker.GetSteps();
    if (steps.size() != keptSteps.size()) return "the schedule has " + std::to_string(steps.size()) + " steps";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].wait != keptSteps[i].wait || steps[i].minAlpha != keptSteps[i].minAlpha ||
            steps[i].fadeTime != keptSteps[i].fadeTime || steps[i].repeats != keptSteps[i].repeats)
            return "step " + std::to_string(i) + " is not the kept one";
    }
    const std::uint32_t index = flicker.GetStepIndex();
    return index >= keptIndex ? "" : "the schedule is back at step " + std::to_string(index);
}

// The edge of the island: "island gust|pause" (leaves of a gust still falling or none), "island waiting|falling|
// idle <leaf item>", "island factor <item> <min> <max>" (the speed factor the room gives the item).
std::string IslandCheck(const Arguments& a, const PlayView& view)
{
    const CEdgeOfTheIsland* room = CurrentRoomAs<CEdgeOfTheIsland>(view);
    if (!room) return "the room is not the edge of the island";
    if (a.empty()) return "island needs gust, pause, waiting, falling, idle or factor";
    const FallingLeaves& leaves = room->GetLeaves();
    if (a[0] == "gust" || a[0] == "pause") {
        const std::string seen = leaves.GetActive().empty() ? "pause" : "gust";
        return seen == a[0] ? "" : "the wind is in its " + seen;
    }
    if (a.size() < 2) return "island needs an item";
    const std::wstring name = Qorv::Platform::FromUtf8(a[1]);
    if (a[0] == "factor" && a.size() > 3) {
        const CSpyItem* item = nullptr;
        for (const FallingLeaves::Leaf& leaf : leaves.GetLeaves())
            if (leaf.item->GetName() == name) item = leaf.item;
        const float factor = leaves.GetLeafFactor(item);
        return factor >= std::strtof(a[2].c_str(), nullptr) && factor <= std::strtof(a[3].c_str(), nullptr)
                   ? ""
                   : "the factor is " + std::to_string(factor);
    }
    for (const FallingLeaves::Leaf& leaf : leaves.GetLeaves()) {
        if (leaf.item->GetName() != name) continue;
        const std::string seen = leaf.state == FallingLeaves::Leaf::Falling   ? "falling"
                                 : leaf.state == FallingLeaves::Leaf::Waiting ? "waiting"
                                                                              : "idle";
        return seen == a[0] ? "" : a[1] + " is " + seen;
    }
    return "no leaf " + a[1];
}

// The heat lamp: "heatlamp revealed|hidden|won", "heatlamp shown <min share>" (the share of the text
// counted as shown), "heatlamp light <min> <max>" (the lamp light's alpha).
std::string HeatLampCheck(const Arguments& a, const PlayView& view)
{
    const CWHHeatLamp* room = CurrentRoomAs<CWHHeatLamp>(view);
    if (!room) return "the room is not a heat lamp";
    if (a.empty()) return "heatlamp needs revealed, hidden, won, shown or light";
    if (a[0] == "revealed" || a[0] == "hidden")
        return room->IsRevealed() == (a[0] == "revealed") ? "" : "the text is not " + a[0];
    if (a[0] == "won") return room->IsWon() ? "" : "the lamp is not won";
    const float share = static_cast<float>(room->GetBrush().GetCounted()) * room->GetBrush().GetInverseTotal();
    if (a[0] == "shown" && a.size() > 1)
        return share >= std::strtof(a[1].c_str(), nullptr) ? "" : "the shown share is " + std::to_string(share);
    const float alpha = room->GetLightAlpha();
    if (a[0] == "light" && a.size() > 2)
        return alpha >= std::strtof(a[1].c_str(), nullptr) && alpha <= std::strtof(a[2].c_str(), nullptr)
                   ? ""
                   : "the light's alpha is " + std::to_string(alpha);
    return "heatlamp needs revealed, hidden, won, shown or light";
}

// The lab scanner: "scanner solved|open", "scanner revealed" (the sweep has uncovered the whole photo),
// "scanner flips <h><v>" (1 mirrored, 0 not), "scanner rotation <n>", "scanner chosen <n>" (-1 none),
// "scanner value <0 brightness|1 contrast|2 gamma> <min> <max>".
std::string ScannerCheck(const Arguments& a, const PlayView& view)
{
    const CPS_Lab_Scanner* room = CurrentRoomAs<CPS_Lab_Scanner>(view);
    if (!room) return "the room is not a lab scanner";
    if (a.empty()) return "scanner needs solved, open, revealed, flips, rotation, chosen or value";
    if (a[0] == "solved" || a[0] == "open")
        return room->IsSolved() == (a[0] == "solved") ? "" : "the scanner is not " + a[0];
    if (a[0] == "revealed") return room->GetReveal() == 1.0f ? "" : "the reveal is " + std::to_string(room->GetReveal());
    std::string seen;
    if (a[0] == "flips") seen = std::string(room->IsMirroredH() ? "1" : "0") + (room->IsMirroredV() ? "1" : "0");
    else if (a[0] == "rotation") seen = std::to_string(room->GetRotation());
    else if (a[0] == "chosen") seen = std::to_string(room->GetChosenValue());
    if (!seen.empty()) return a.size() > 1 && seen == a[1] ? "" : a[0] + " is " + seen;
    if (a[0] == "value" && a.size() > 3) {
        const std::size_t i = std::strtoul(a[1].c_str(), nullptr, 10);
        if (i >= room->GetValues().size()) return "no value " + a[1];
        const float value = room->GetValues()[i];
        return value >= std::strtof(a[2].c_str(), nullptr) && value <= std::strtof(a[3].c_str(), nullptr)
                   ? ""
                   : "value " + a[1] + " is " + std::to_string(value);
    }
    return "scanner needs solved, open, revealed, flips, rotation, chosen or value";
}

// The microscope: "microscope state <n>" (0 arranging, 1 checking, 2 solved, 3 bad check, 4 scanning),
// "microscope frames <sampler index per frame, -1 for none>", "microscope main <sampler index>",
// "microscope scanned <0 and 1 per sampler>", "microscope stage <sampler index lying on the stage>".
std::string MicroscopeCheck(const Arguments& a, const PlayView& view)
{
    const CMicroscope* room = CurrentRoomAs<CMicroscope>(view);
    if (!room) return "the room is not a microscope";
    if (a.empty()) return "microscope needs state, frames, main, scanned or stage";
    std::string seen;
    if (a[0] == "state") seen = std::to_string(room->GetPuzzleState());
    else if (a[0] == "main") seen = std::to_string(room->GetBench().mainSampler);
    else if (a[0] == "frames")
        for (const MicroscopeFrame& frame : room->GetBench().frames)
            seen += (seen.empty() ? "" : " ") + std::to_string(frame.sampler);
    else if (a[0] == "scanned")
        for (const MicroscopeSampler& sampler : room->GetSamplers())
            seen += sampler.scanned ? "1" : "0";
    else if (a[0] == "stage") {
        seen = "-1";
        for (const MicroscopeSampler& sampler : room->GetSamplers())
            if (sampler.onStage == 1) seen = std::to_string(sampler.index);
    } else
        return "microscope needs state, frames, main, scanned or stage";
    return seen == Joined(Arguments(a.begin() + 1, a.end())) ? "" : a[0] + " is " + seen;
}

// The boiler route: "boiler solved|playing", "boiler keys <n>", "boiler dragging <i>|none",
// "boiler figure <i> <cell x> <cell y>" (the cell the figure sits in now), "boiler locked|free <i>".
std::string BoilerCheck(const Arguments& a, const PlayView& view)
{
    const CBC_Cellar_Boiler* room = CurrentRoomAs<CBC_Cellar_Boiler>(view);
    if (!room) return "the room is not a boiler route";
    if (a.empty()) return "boiler needs solved, playing, keys, dragging, figure, locked or free";
    if (a[0] == "solved" || a[0] == "playing")
        return room->IsSolved() == (a[0] == "solved") ? "" : "the route is not " + a[0];
    if (a.size() < 2) return "boiler " + a[0] + " needs a number";
    if (a[0] == "keys")
        return std::to_string(room->GetKeysSet()) == a[1] ? "" : "the keys are " + std::to_string(room->GetKeysSet());
    if (a[0] == "dragging") {
        const std::string seen = room->GetDraggedFigure() < 0 ? "none" : std::to_string(room->GetDraggedFigure());
        return seen == a[1] ? "" : "dragging " + seen;
    }
    const std::size_t i = std::strtoul(a[1].c_str(), nullptr, 10);
    if (i >= room->GetFigures().size()) return "no figure " + a[1];
    const BoilerFigure& figure = room->GetFigures()[i];
    if (a[0] == "locked" || a[0] == "free") return figure.locked == (a[0] == "locked") ? "" : "the figure is not " + a[0];
    if (a[0] != "figure" || a.size() < 4) return "boiler figure needs a figure and a cell";
    const BoilerCell cell = room->CurrentCell(figure);
    const std::string seen = std::to_string(cell.x) + " " + std::to_string(cell.y);
    return seen == a[2] + " " + a[3] ? "" : "the figure is at " + seen;
}

// The display board: "displayboard phase <n>", "displayboard line L0|H0 done|open", "displayboard ink <min>
// <max>" (mask bytes set), "displayboard cell <i> <CARD>|empty"; "displayboard lab <item> shown|hidden" reads
// an item of the room "PS_Lab" from any room, and "displayboard lab card <CARD> shown|hidden" the lab copy
// "#N_<CARD>".
std::string DisplayBoardCheck(const Arguments& a, const PlayView& view)
{
    if (a.size() > 2 && a[0] == "lab") {
        CRoomBase* current = CurrentRoomAs<CRoomBase>(view);
        CRoomsManager* rooms = current ? current->GetRoomsManager() : nullptr;
        CRoomBase* lab = rooms ? rooms->GetRoom(L"PS_Lab") : nullptr;
        const bool card = a[1] == "card" && a.size() > 3;
        const std::string name = card ? "#N_" + a[2] : a[1];
        const CSpyItem* item = lab ? lab->GetItems().GetItemConst(Qorv::Platform::FromUtf8(name), false) : nullptr;
        if (!item) return "the lab has no " + name;
        const std::string& wanted = card ? a[3] : a[2];
        return item->IsVisible() == (wanted == "shown") ? "" : name + " is not " + wanted;
    }
    CDisplayBoard* room = CurrentRoomAs<CDisplayBoard>(view);
    if (!room) return "the room is not a display board";
    if (a.size() < 2) return "displayboard needs phase, line, ink, cell or lab and its arguments";
    if (a[0] == "phase")
        return std::to_string(room->GetPhase()) == a[1] ? "" : "the phase is " + std::to_string(room->GetPhase());
    if (a[0] == "line" && a.size() > 2) {
        const auto& lines = a[1][0] == 'L' ? room->GetVerticalLines() : room->GetHorizontalLines();
        const std::size_t i = std::strtoul(a[1].c_str() + 1, nullptr, 10);
        if (i >= lines.size()) return "no line " + a[1];
        return lines[i].done == (a[2] == "done") ? "" : "the line is not " + a[2];
    }
    if (a[0] == "ink" && a.size() > 2) {
        const auto& mask = room->GetCanvas().GetMask();
        const long set = static_cast<long>(std::count_if(mask.begin(), mask.end(), [](std::uint8_t b) { return b != 0; }));
        return set >= std::atol(a[1].c_str()) && set <= std::atol(a[2].c_str()) ? "" : "the ink covers " + std::to_string(set);
    }
    if (a[0] == "cell" && a.size() > 2) {
        const std::size_t i = std::strtoul(a[1].c_str(), nullptr, 10);
        if (i >= room->GetCells().size()) return "no cell " + a[1];
        const CSpyItem* card = room->GetCells()[i].card;
        const std::string seen = card ? Qorv::Platform::ToUtf8(card->GetName()) : "empty";
        return seen == a[2] ? "" : "the cell holds " + seen;
    }
    return "unknown board check " + a[0];
}

// A number within a range: "" when it holds, else what was seen.
std::string InRange(const char* what, float value, const std::string& low, const std::string& high)
{
    if (value >= std::strtof(low.c_str(), nullptr) && value <= std::strtof(high.c_str(), nullptr)) return "";
    std::ostringstream seen;
    seen << what << " is " << value;
    return seen.str();
}

// The valve room: "valve won|open", "valve danger|safe", "valve v|h <low> <high>" (a valve's opening ratio).
std::string ValveCheck(const Arguments& a, const PlayView& view)
{
    const CUCValve* room = CurrentRoomAs<CUCValve>(view);
    if (!room) return "the room is not the valve room";
    if (a.empty()) return "valve needs won, open, danger, safe, v or h";
    if (a[0] == "won" || a[0] == "open") return room->IsWon() == (a[0] == "won") ? "" : "the valves are not " + a[0];
    if (a[0] == "danger" || a[0] == "safe")
        return room->IsDanger() == (a[0] == "danger") ? "" : "the valves are not " + a[0];
    if ((a[0] == "v" || a[0] == "h") && a.size() >= 3)
        return InRange("the ratio", (a[0] == "v" ? room->GetVerticalValve() : room->GetHorizontalValve()).GetRatio(),
                       a[1], a[2]);
    return "valve needs won, open, danger, safe, v or h";
}

// The chamber lamp: "lamp lit|dark", "lamp frame <n>" (the frame the bulb's animation stands at: the whole
// seconds of it the turning has played).
std::string LampCheck(const Arguments& a, const PlayView& view)
{
    CUCLamp* room = CurrentRoomAs<CUCLamp>(view);
    if (!room) return "the room is not the chamber lamp";
    if (a.size() >= 2 && a[0] == "frame") {
        const CSpyItem* bulb = room->GetItems().GetItemConst(L"LIGHTBULB", false);
        const auto* object = bulb ? dynamic_cast<const CSpyObjAdvAnim*>(bulb->GetStateObject(0)) : nullptr;
        const Qorv::aAdvAnim* anim = object ? object->GetAnim() : nullptr;
        if (!anim) return "the bulb has no animation";
        return std::to_string(anim->GetCurrentFrame()) == a[1] ? "" : "the bulb is at frame " + std::to_string(anim->GetCurrentFrame());
    }
    if (a.empty() || (a[0] != "lit" && a[0] != "dark")) return "lamp needs lit, dark or frame";
    return room->IsWon() == (a[0] == "lit") ? "" : "the lamp is not " + a[0];
}

// The street lamp: "streetlamp out|in" (the bulb unscrewed or not), "streetlamp rise <low> <high>" (pixels).
std::string StreetLampCheck(const Arguments& a, const PlayView& view)
{
    const CStreetLamp* room = CurrentRoomAs<CStreetLamp>(view);
    if (!room) return "the room is not the street lamp";
    if (!a.empty() && (a[0] == "out" || a[0] == "in")) return room->IsOut() == (a[0] == "out") ? "" : "the bulb is not " + a[0];
    if (a.size() >= 3 && a[0] == "rise") return InRange("the rise", room->GetRise(), a[1], a[2]);
    return "streetlamp needs out, in or rise";
}

// The screw-top: "screwtop <1|2> depth <low> <high>" (how far the screw still sits in),
// "screwtop <1|2> grabbed|free".
std::string ScrewTopCheck(const Arguments& a, const PlayView& view)
{
    const CScrewTop* room = CurrentRoomAs<CScrewTop>(view);
    if (!room) return "the room is not the screw-top";
    if (a.size() < 2 || (a[0] != "1" && a[0] != "2")) return "screwtop needs a screw 1 or 2 and what to check";
    const ScrewRecord& screw = room->GetScrew(a[0] == "1" ? 0 : 1);
    if (a[1] == "depth" && a.size() >= 4) return InRange("the depth", screw.depth, a[2], a[3]);
    if (a[1] == "grabbed" || a[1] == "free")
        return screw.grabbed == (a[1] == "grabbed") ? "" : "the screw is not " + a[1];
    return "screwtop needs depth, grabbed or free";
}

// The dust-brushing rooms (screw-down, footprint): "dust erased <low> <high>" (the share of the counted
// pixels erased), "dust cleared|dusty", "dust brushing|idle".
const DustBrushing* CurrentDust(const PlayView& view)
{
    if (const CScrewDown* room = CurrentRoomAs<CScrewDown>(view)) return &room->GetDust();
    if (const CFootprint* room = CurrentRoomAs<CFootprint>(view)) return &room->GetDust();
    return nullptr;
}

std::string DustCheck(const Arguments& a, const PlayView& view)
{
    const DustBrushing* dust = CurrentDust(view);
    if (!dust) return "the room brushes no dust";
    if (a.size() >= 3 && a[0] == "erased") return InRange("the erased share", dust->GetErasedShare(), a[1], a[2]);
    if (!a.empty() && (a[0] == "cleared" || a[0] == "dusty"))
        return dust->IsCleared() == (a[0] == "cleared") ? "" : "the dust is not " + a[0];
    if (!a.empty() && (a[0] == "brushing" || a[0] == "idle"))
        return dust->IsBrushing() == (a[0] == "brushing") ? "" : "the brush is not " + a[0];
    return "dust needs erased, cleared, dusty, brushing or idle";
}

// The manhole: "manhole hits <low> <high>" (the ring's hit sum), "manhole sprayed|unsprayed",
// "manhole spraying|idle", "manhole sliding|still", "manhole progress <low> <high>" (the slide's share).
std::string ManholeCheck(const Arguments& a, const PlayView& view)
{
    const CManhole* room = CurrentRoomAs<CManhole>(view);
    if (!room) return "the room is not the manhole";
    if (a.size() >= 3 && a[0] == "hits") return InRange("the hit sum", float(room->GetHitSum()), a[1], a[2]);
    if (a.size() >= 3 && a[0] == "progress") return InRange("the slide", room->GetSlideProgress(), a[1], a[2]);
    if (a.empty()) return "manhole needs what to check";
    if (a[0] == "sprayed" || a[0] == "unsprayed")
        return room->IsSprayDone() == (a[0] == "sprayed") ? "" : "the ring is not " + a[0];
    if (a[0] == "spraying" || a[0] == "idle")
        return room->IsSpraying() == (a[0] == "spraying") ? "" : "the spray is not " + a[0];
    if (a[0] == "sliding" || a[0] == "still")
        return room->IsSliding() == (a[0] == "sliding") ? "" : "the cover is not " + a[0];
    return "manhole needs hits, progress, sprayed, unsprayed, spraying, idle, sliding or still";
}

// The sliding lid: "lid closed|falling|fallen", "lid held|free", "lid slide <low> <high>" (pixels down).
std::string LidCheck(const Arguments& a, const PlayView& view)
{
    const CBSInteriorCat* room = CurrentRoomAs<CBSInteriorCat>(view);
    if (!room) return "the room is not the sliding lid";
    if (a.empty()) return "lid needs closed, falling, fallen, held, free or slide";
    static const char* const states[] = {"closed", "falling", "fallen"};
    const std::int32_t state = room->GetLidState();
    if (a[0] == "closed" || a[0] == "falling" || a[0] == "fallen")
        return state >= 0 && state < 3 && a[0] == states[state] ? "" : "the lid is in state " + std::to_string(state);
    if (a[0] == "held" || a[0] == "free") return room->IsHolding() == (a[0] == "held") ? "" : "the lid is not " + a[0];
    if (a[0] == "slide" && a.size() >= 3) return InRange("the slide", room->GetSlide(), a[1], a[2]);
    return "lid needs closed, falling, fallen, held, free or slide";
}

// The gum machine: "gum pointer <index>" (the position the pointer rests on, from 0), "gum idle|pulling".
std::string GumCheck(const Arguments& a, const PlayView& view)
{
    const CGumMachine* room = CurrentRoomAs<CGumMachine>(view);
    if (!room) return "the room is not the gum machine";
    if (a.size() >= 2 && a[0] == "pointer") {
        const std::string seen = std::to_string(room->GetPointerIndex());
        return seen == a[1] ? "" : "the pointer rests on " + seen;
    }
    if (!a.empty() && (a[0] == "idle" || a[0] == "pulling"))
        return room->IsLeverPulled() == (a[0] == "pulling") ? "" : "the lever is not " + a[0];
    return "gum needs pointer or idle or pulling";
}

// The trapdoor: "trapdoor hits <n>", "trapdoor wobbling|still".
std::string TrapdoorCheck(const Arguments& a, const PlayView& view)
{
    const CTrapdoor* room = CurrentRoomAs<CTrapdoor>(view);
    if (!room) return "the room is not the trapdoor";
    if (a.size() >= 2 && a[0] == "hits") {
        const std::string seen = std::to_string(room->GetHits());
        return seen == a[1] ? "" : "the hits are " + seen;
    }
    if (!a.empty() && (a[0] == "wobbling" || a[0] == "still"))
        return room->IsWobbling() == (a[0] == "wobbling") ? "" : "the door is not " + a[0];
    return "trapdoor needs hits, wobbling or still";
}

// An item of any room: "itemalpha <room> <item> <low> <high>".
std::string AlphaOfItem(const Arguments& a, const PlayView& view)
{
    if (a.size() < 4) return "itemalpha needs a room, an item and a range";
    CSpyMain* controller = Controller(view);
    CRoomsManager* rooms = controller ? controller->GetRoomsManager() : nullptr;
    const std::wstring room = Qorv::Platform::FromUtf8(a[0]);
    const std::wstring name = Qorv::Platform::FromUtf8(a[1]);
    const CSpyItem* item = rooms && rooms->HasItem(room, name) ? rooms->GetItem(room, name) : nullptr;
    if (!item) return "no such item";
    return InRange("the alpha", item->GetAlpha(), a[2], a[3]);
}

// The poster drop: "poster idle|solved|finished" (finished: the fall is over), "poster drag <handle or -1>",
// "poster handle <i> done|open", "poster fall <low> <high>" (the fall's progress).
std::string PosterCheck(const Arguments& a, const PlayView& view)
{
    const CLI_Sewer_VenusPoster* room = CurrentRoomAs<CLI_Sewer_VenusPoster>(view);
    if (!room) return "the room is not the poster drop";
    if (a.empty()) return "poster needs idle, solved, finished, drag, handle or fall";
    if (a[0] == "idle" || a[0] == "solved" || a[0] == "finished") {
        const std::string seen = room->IsFinished() ? "finished" : room->IsSolved() ? "solved" : "idle";
        return seen == a[0] ? "" : "the poster is " + seen;
    }
    if (a[0] == "drag" && a.size() > 1)
        return std::to_string(room->GetDragIndex()) == a[1] ? "" : "the drag is " + std::to_string(room->GetDragIndex());
    if (a[0] == "handle" && a.size() > 2) {
        const std::size_t i = static_cast<std::size_t>(std::atoi(a[1].c_str()));
        if (i >= room->GetDragItems().size()) return "no such handle";
        const float progress = room->GetDragItems()[i].m_progress;
        const std::string seen = progress == 1.0f ? "done" : "open";
        return seen == a[2] ? "" : "handle " + a[1] + " is " + seen + " at " + std::to_string(progress);
    }
    if (a[0] == "fall" && a.size() > 2) {
        return InRange("the fall", room->GetFallProgress(), a[1], a[2]);
    }
    return "unknown poster check";
}

// The couch: "couch dragging|released", "couch pull <low> <high>" (the pull's position).
std::string CouchCheck(const Arguments& a, const PlayView& view)
{
    const CLS_Interior_Couch* room = CurrentRoomAs<CLS_Interior_Couch>(view);
    if (!room) return "the room is not the couch";
    if (a.empty()) return "couch needs dragging, released or pull";
    if (a[0] == "dragging" || a[0] == "released") {
        const std::string seen = room->IsDragging() ? "dragging" : "released";
        return seen == a[0] ? "" : "the couch is " + seen;
    }
    if (a[0] == "pull" && a.size() > 2) {
        return InRange("the pull", room->GetPullPos(), a[1], a[2]);
    }
    return "unknown couch check";
}

// The chase: "chase state <n>" (0 playing, 1 caught, 2 skipped), "chase <lamonte|turino|target> cell <x> <y>",
// "chase <actor> dir <0 up, 1 right, 2 down, 3 left>", "chase <actor> zone <cells in its zone>",
// "chase <actor> idle|running|stopped|weapon|hands|selected" (stopped: not running).
std::string ChaseCheck(const Arguments& a, const PlayView& view)
{
    const CHuntTheShotgunMan* room = CurrentRoomAs<CHuntTheShotgunMan>(view);
    if (!room) return "the room is not the chase";
    if (a.size() < 2) return "chase needs state or an actor and what to check";
    if (a[0] == "state")
        return std::to_string(room->GetPuzzleState()) == a[1] ? "" : "the state is " + std::to_string(room->GetPuzzleState());
    const HuntActor* actor = a[0] == "lamonte" ? &room->GetLamonte()
                             : a[0] == "turino" ? &room->GetTurino()
                             : a[0] == "target" ? &room->GetTarget()
                                                : nullptr;
    if (!actor) return "no chase actor " + a[0];
    const std::string where = std::to_string(actor->GetCell().x) + " " + std::to_string(actor->GetCell().y);
    if (a[1] == "cell") return a.size() == 4 && where == a[2] + " " + a[3] ? "" : a[0] + " stands on " + where;
    if (a[1] == "dir" || a[1] == "zone") {
        const std::string seen = std::to_string(a[1] == "dir" ? actor->GetDirection()
                                                               : static_cast<std::int32_t>(actor->GetZone().size()));
        return a.size() == 3 && seen == a[2] ? "" : a[0] + "'s " + a[1] + " is " + seen;
    }
    const bool holds = a[1] == "idle"       ? actor->IsIdle()
                       : a[1] == "running"  ? actor->IsRunning()
                       : a[1] == "stopped"  ? !actor->IsRunning()
                       : a[1] == "weapon"   ? actor->IsWeaponUp()
                       : a[1] == "hands"    ? actor->IsHandsUp()
                       : a[1] == "selected" ? actor->IsSelected()
                                            : false;
    return holds ? "" : a[0] + " is not " + a[1] + " (state " + std::to_string(actor->GetState()) + ", on " + where + ")";
}

// The chest: "chest open|closed", "chest opened <n>", "chest variant <-1 key, 0 front, 1 top>", "chest top
// <name> placed|empty|turning|still", "chest frame <name> <frame target>", "chest video <name> <the disk
// video's current frame>", "chest front <i>
// placed|empty|locked|unlocked|closed|open", "chest mixed <i> <AARRGGBB>".
std::string ChestCheck(const Arguments& a, const PlayView& view)
{
    const CJacintaRoom_Chest_Puzzle* room = CurrentRoomAs<CJacintaRoom_Chest_Puzzle>(view);
    if (!room) return "the room is not a chest";
    if (a.empty()) return "chest needs open, closed, opened, variant, top, frame, front or mixed";
    if (a[0] == "open" || a[0] == "closed") return room->IsOpen() == (a[0] == "open") ? "" : "the chest is not " + a[0];
    if (a.size() < 2) return "chest " + a[0] + " needs a value";
    if (a[0] == "opened" || a[0] == "variant") {
        const int seen = a[0] == "opened" ? room->GetOpenedCount() : room->GetCursorVariant();
        return std::to_string(seen) == a[1] ? "" : a[0] + " is " + std::to_string(seen);
    }
    if (a.size() < 3) return "chest " + a[0] + " needs a disk and a value";
    if (a[0] == "top" || a[0] == "frame" || a[0] == "video") {
        const auto found = room->GetTopDisks().find(Qorv::Platform::FromUtf8(a[1]));
        if (found == room->GetTopDisks().end()) return "no top disk " + a[1];
        const CJacintaRoom_Chest_Puzzle::TopDisk& disk = found->second;
        if (a[0] == "frame")
            return std::to_string(disk.frameTarget) == a[2] ? "" : "the frame target is " + std::to_string(disk.frameTarget);
        if (a[0] == "video") {
            const CSpyObjVideo* object = disk.disk ? disk.disk->GetVideoObject() : nullptr;
            const Qorv::aTheoraVideo* video = object ? object->GetVideo() : nullptr;
            if (!video) return "the top disk has no video";
            const std::string seen = std::to_string(video->GetCurrentFrame());
            return seen == a[2] ? "" : "the video shows frame " + seen;
        }
        const bool holds = a[2] == "placed" ? disk.keyPlaced : a[2] == "empty" ? !disk.keyPlaced
                         : a[2] == "turning" ? disk.turning : a[2] == "still" && !disk.turning;
        return holds ? "" : "the top disk is not " + a[2];
    }
    const std::size_t i = static_cast<std::size_t>(std::atoi(a[1].c_str()));
    if (i >= room->GetFrontDisks().size()) return "no front disk " + a[1];
    const CJacintaRoom_Chest_Puzzle::FrontDisk& disk = room->GetFrontDisks()[i];
    if (a[0] == "mixed") {
        char text[9];
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(disk.mixedColor));
        return a[2] == text ? "" : std::string("the mixed colour is ") + text;
    }
    const bool holds = a[2] == "placed" ? disk.keyPlaced : a[2] == "empty" ? !disk.keyPlaced
                     : a[2] == "unlocked" ? disk.unlocked : a[2] == "locked" ? !disk.unlocked
                     : a[2] == "closed" ? disk.closed : a[2] == "open" && !disk.closed;
    return a[0] == "front" && holds ? "" : "the front disk is not " + a[2];
}

// Every tile's centre on screen shows the centre of its item's picture.
std::string WindowLockTilesDrawn(const CWindowLock& room, const CLockField& field)
{
    Qorv::Platform::RenderDevice* device = Qorv::Platform::RenderDevice::Current();
    if (!device) return "no render device";
    int compared = 0;
    for (const auto& tile : field.GetTiles()) {
        const auto* object = tile->GetItem() ? dynamic_cast<const CSpyObjImage*>(tile->GetItem()->GetStateObject(0)) : nullptr;
        const Qorv::aImage* image = object ? object->GetImage() : nullptr;
        if (!image) continue;
        const int half = static_cast<int>(image->GetWidth() / 2);
        const Qorv::aVector2 at = tile->GetPosition() + room.GetPosition();
        const std::vector<uint32_t> read = device->ReadPixels(static_cast<int>(at.x) + half, static_cast<int>(at.y) + half, 1, 1);
        const std::uint32_t wanted = image->GetPixel(half, half);
        if (read.empty() || read[0] != wanted) {
            std::ostringstream seen;
            seen << "a tile's centre is " << std::hex << (read.empty() ? 0u : read[0]) << ", its picture " << wanted;
            return seen.str();
        }
        ++compared;
    }
    return compared > 0 ? "" : "no tile has a picture";
}

// The photo editor: "photo editor open|closed", "photo current <image>", "photo tool <tool>", "photo added
// <count>", "photo lasso <points at least>", or a flag, "photo [not] figure|text|cutout|textplaced|lines|complete"
// (figure and text selected, the cut-out and the text placed, the lines replaced, the picture complete).
std::string PhotoCheck(const Arguments& a, const PlayView& view)
{
    const CTurinoPhoto* room = CurrentRoomAs<CTurinoPhoto>(view);
    if (!room) return "the room is not a photo editor";
    if (a.empty()) return "photo needs what to check";
    const CPhotoEditor& editor = room->GetEditor();
    if (a[0] == "editor" && a.size() > 1)
        return editor.IsVisible() == (a[1] == "open") ? "" : "the editor is not " + a[1];
    if ((a[0] == "current" || a[0] == "tool" || a[0] == "added" || a[0] == "lasso") && a.size() > 1) {
        int seen = a[0] == "current" ? editor.currentImage : a[0] == "tool" ? editor.selectedTool : 0;
        if (a[0] == "added")
            seen = static_cast<int>(std::count_if(editor.images.begin(), editor.images.end(), [](const EditorImage& i) { return i.added; }));
        if (a[0] == "lasso")
            return static_cast<int>(room->GetLassoPath().size()) >= std::atoi(a[1].c_str())
                       ? ""
                       : "the lasso has " + std::to_string(room->GetLassoPath().size()) + " points";
        return std::to_string(seen) == a[1] ? "" : a[0] + " is " + std::to_string(seen);
    }
    const bool negated = a[0] == "not";
    const std::string flag = negated && a.size() > 1 ? a[1] : a[0];
    const std::map<std::string, bool> flags = {
        {"figure", room->IsFigureSelected()}, {"text", room->IsTextSelected()}, {"cutout", room->IsCutOutPlaced()},
        {"textplaced", room->IsTextPlaced()}, {"lines", room->AreLinesReplaced()}, {"complete", room->IsPictureComplete()},
    };
    const auto found = flags.find(flag);
    if (found == flags.end()) return "unknown photo check " + flag;
    return found->second != negated ? "" : "photo " + flag + " is " + (found->second ? "set" : "not set");
}

// The window lock: "windowlock started|solved|open", "windowlock sorted" (a fitting tile under every
// switch), "windowlock latches <n>" (closed latches), "windowlock drawn" (the tiles on screen).
std::string WindowLockCheck(const Arguments& a, const PlayView& view)
{
    const CWindowLock* room = CurrentRoomAs<CWindowLock>(view);
    const CLockField* field = room ? room->GetField() : nullptr;
    if (!field) return "the room is not a window lock";
    if (a.empty()) return "windowlock needs started, solved, open, sorted or latches";
    if (a[0] == "started") return room->IsStarted() ? "" : "the lock is not started";
    if (a[0] == "solved" || a[0] == "open")
        return room->IsSolved() == (a[0] == "solved") ? "" : "the lock is not " + a[0];
    std::vector<int> tiles;
    std::vector<int> switches;
    int latches = 0;
    for (const auto& tile : field->GetTiles())
        tiles.push_back(tile->GetType());
    for (const auto& lockSwitch : field->GetSwitches()) {
        switches.push_back(lockSwitch->GetType());
        latches += (lockSwitch->IsLeftClosed() ? 1 : 0) + (lockSwitch->IsRightClosed() ? 1 : 0);
    }
    if (a[0] == "sorted") return WindowLockSorted(tiles, switches) ? "" : "a switch has no fitting tile";
    if (a[0] == "drawn") return WindowLockTilesDrawn(*room, *field);
    if (a[0] == "latches" && a.size() > 1)
        return std::to_string(latches) == a[1] ? "" : std::to_string(latches) + " latches are closed";
    return "unknown windowlock check " + a[0];
}

// The circles board: "board started|solved|turning|rest", "board placed <n>", "board angles <degrees
// of each indicator, rounded>".
std::string BoardCheck(const Arguments& a, const PlayView& view)
{
    const CBoardPuzzle* room = CurrentRoomAs<CBoardPuzzle>(view);
    if (!room) return "the room is not a circles board";
    if (a.empty()) return "board needs started, solved, turning, rest, placed or angles";
    if (a[0] == "started") return room->IsStarted() ? "" : "the board has not started";
    if (a[0] == "solved") return room->IsSolved() ? "" : "the board is not solved";
    const auto& circles = room->GetCircles();
    const bool turning = std::any_of(circles.begin(), circles.end(), [](const auto& c) { return c.IsRunning(); });
    if (a[0] == "turning" || a[0] == "rest") return turning == (a[0] == "turning") ? "" : "the board is not " + a[0];
    if (a[0] == "placed" && a.size() > 1)
        return std::to_string(room->GetPlacedCount()) == a[1] ? "" : "placed " + std::to_string(room->GetPlacedCount());
    std::string angles;
    for (const auto& circle : circles)
        angles += (angles.empty() ? "" : " ") + std::to_string(std::lround(circle.angle / 0.0174534f) % 360);
    return a[0] == "angles" && angles == Joined(Arguments(a.begin() + 1, a.end())) ? "" : "the angles are " + angles;
}

// "angles <radians>": every item of the current room stands at a finite place with a finite angle of at most
// that size (turned angles stay finite and come back within a turn).
std::string AnglesCheck(const Arguments& a, const PlayView& view)
{
    if (a.empty()) return "angles needs the largest angle in radians";
    CSpyMain* controller = Controller(view);
    const CInvestigation* investigation = controller ? controller->GetInvestigation() : nullptr;
    CRoomBase* room = investigation ? investigation->GetCurrentRoom() : nullptr;
    if (!room) return "no current room";
    const float most = std::strtof(a[0].c_str(), nullptr);
    for (const CSpyItem* item : room->GetItems().GetItems()) {
        const Qorv::aVector2 pos = item->GetPos();
        const float angle = item->GetAngle();
        if (std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(angle) && std::fabs(angle) <= most) continue;
        std::ostringstream seen;
        seen << Qorv::Platform::ToUtf8(item->GetName()) << " at " << pos.x << ", " << pos.y << " turned " << angle;
        return seen.str();
    }
    return "";
}

// The dial lock: "dial started|turning|rest", "dial mode <n>", "dial index <n>" (the combination being
// shown or entered), "dial input <letters>" ("-" for none), "dial angle <degrees, rounded>".
std::string DialCheck(const Arguments& a, const PlayView& view)
{
    const CDoorLock* room = CurrentRoomAs<CDoorLock>(view);
    if (!room) return "the room is not a dial lock";
    if (a.empty()) return "dial needs started, turning, rest, mode, index, input or angle";
    if (a[0] == "started") return room->IsStarted() ? "" : "the lock has not started";
    if (a[0] == "turning" || a[0] == "rest")
        return room->IsTurning() == (a[0] == "turning") ? "" : "the dial is not " + a[0];
    if (a.size() < 2) return "dial " + a[0] + " needs a value";
    std::string seen;
    if (a[0] == "mode") seen = std::to_string(room->GetMode());
    else if (a[0] == "index") seen = std::to_string(room->GetCombinationIndex());
    else if (a[0] == "input") seen = room->GetInput().empty() ? "-" : std::string(room->GetInput().begin(), room->GetInput().end());
    else if (a[0] == "angle") seen = std::to_string(std::lround(room->GetDialAngle() / 0.0174534f) % 360);
    else return "unknown dial value " + a[0];
    return seen == a[1] ? "" : a[0] + " is " + seen;
}

// The water stop-cock: "cock rotating|still", "cock count <n>", "cock slot <1-5> <cog or ->" (the cog on
// the slot "#M_COG<n>"), "cock ratio <item> <item> <r>" (the first item's angle over the second's, within
// 0.01, both turned).
std::string StopCockCheck(const Arguments& a, const PlayView& view)
{
    CWaterStopCock* room = CurrentRoomAs<CWaterStopCock>(view);
    if (!room) return "the room is not a water stop-cock";
    if (a.empty()) return "cock needs rotating, still, count, slot or ratio";
    if (a[0] == "rotating" || a[0] == "still")
        return room->IsRotating() == (a[0] == "rotating") ? "" : "the train is not " + a[0];
    if (a[0] == "count" && a.size() > 1)
        return std::to_string(room->GetCorrectCount()) == a[1] ? "" : "the count is " + std::to_string(room->GetCorrectCount());
    if (a[0] == "slot" && a.size() > 2) {
        const auto slot = room->GetSlots().find(L"#M_COG" + std::wstring(a[1].begin(), a[1].end()));
        if (slot == room->GetSlots().end()) return "no slot " + a[1];
        const CSpyItem* cog = slot->second.placedCog;
        const std::string seen = cog ? std::string(cog->GetName().begin(), cog->GetName().end()) : "-";
        return seen == a[2] ? "" : "the slot holds " + seen;
    }
    if (a[0] == "ratio" && a.size() > 3) {
        const CSpyItem* first = room->GetItem(std::wstring(a[1].begin(), a[1].end()));
        const CSpyItem* second = room->GetItem(std::wstring(a[2].begin(), a[2].end()));
        if (!first || !second || second->GetAngle() == 0.0f) return "the items have not turned";
        const float ratio = first->GetAngle() / second->GetAngle();
        return std::fabs(ratio - std::strtof(a[3].c_str(), nullptr)) <= 0.01f ? "" : "the ratio is " + std::to_string(ratio);
    }
    return "unknown cock check " + a[0];
}

// The combination lock: "combo state <n>" (0 playing, 1 dropping, 2 completed), "combo number <n>" (under
// the pointer), "combo code <digits, -1 for a set one>", "combo dropped" (the lead part stands on
// "LOCK_DOWN" and the others kept their offsets to it, within a pixel).
std::string ComboCheck(const Arguments& a, const PlayView& view)
{
    CPW_Balcony_CombinationLock* room = CurrentRoomAs<CPW_Balcony_CombinationLock>(view);
    if (!room) return "the room is not a combination lock";
    if (!a.empty() && a[0] == "dropped") {
        const CSpyItem* lead = room->GetLeadLockItem();
        const CSpyItem* down = room->GetItem(L"LOCK_DOWN");
        if (!lead || !down) return "no lead part or no LOCK_DOWN";
        const auto near = [](Qorv::aVector2 p, Qorv::aVector2 q) { return std::fabs(p.x - q.x) <= 1.0f && std::fabs(p.y - q.y) <= 1.0f; };
        if (!near(lead->GetPos(), down->GetOrigPos() + room->GetPosition())) return "the lead part has not dropped";
        for (const CSpyItem* item : room->GetLockItems())
            if (!near(item->GetPos() - lead->GetPos(), item->GetOrigPos() - lead->GetOrigPos()))
                return "a part left its place beside the lead";
        return "";
    }
    if (a.size() < 2) return "combo needs state, number or code and a value";
    if (a[0] == "state" || a[0] == "number") {
        const std::string seen = std::to_string(a[0] == "state" ? room->GetLockState() : room->GetNumber());
        return seen == a[1] ? "" : a[0] + " is " + seen;
    }
    std::string code;
    for (const std::int32_t digit : room->GetCode())
        code += (code.empty() ? "" : " ") + std::to_string(digit);
    return a[0] == "code" && code == Joined(Arguments(a.begin() + 1, a.end())) ? "" : "the code is " + code;
}

// The old tunnels: "tunnels won|playing", "tunnels stack <place> [<box>...]" (the place's boxes from the
// bottom), "tunnels held <box>|none", "tunnels manhole unlocked|locked".
std::string TunnelsCheck(const Arguments& a, const PlayView& view)
{
    TheOldTunnels* room = CurrentRoomAs<TheOldTunnels>(view);
    if (!room) return "the room is not the old tunnels";
    if (a.empty()) return "tunnels needs won, playing, stack, held or manhole";
    if (a[0] == "won" || a[0] == "playing") return room->IsWon() == (a[0] == "won") ? "" : "the puzzle is not " + a[0];
    if (a[0] == "manhole" && a.size() > 1)
        return room->IsManholeUnlocked() == (a[1] == "unlocked") ? "" : "the manhole is not " + a[1];
    if (a[0] == "held" && a.size() > 1) {
        const CSpyItem* held = room->GetHeldItem();
        const std::string seen = held ? Qorv::Platform::ToUtf8(held->GetName()) : "none";
        return seen == a[1] ? "" : "the held item is " + seen;
    }
    if (a[0] != "stack" || a.size() < 2) return "tunnels needs won, playing, stack, held or manhole";
    const std::wstring placeName = Qorv::Platform::FromUtf8(a[1]);
    CSpyItem* place = room->HasItem(placeName) ? room->GetItem(placeName) : nullptr;
    const TheOldTunnels::Stack* boxes = room->GetPlaceBoxes(place);
    if (!boxes) return "no place " + a[1];
    std::string seen;
    for (const CSpyItem* box : *boxes)
        seen += (seen.empty() ? "" : " ") + Qorv::Platform::ToUtf8(box->GetName());
    return seen == Joined(Arguments(a.begin() + 2, a.end())) ? "" : a[1] + " holds " + (seen.empty() ? "nothing" : seen);
}

// The credits presentation: "none", "entries N", "<entry> idle|waiting|running|finished", or
// "<entry> <element> x|y|alpha <min> <max>" (the element's position or drawn alpha within the range); a
// search element also has "group", "phase" (0 typing, 1 searching, 2 holding) and "flying" (words).
std::string CreditsCheck(const Arguments& a, const PlayView& view)
{
    const UCServer* credits = view.game ? view.game->GetCredits() : nullptr;
    if (!a.empty() && a[0] == "none") return credits ? "the credits play" : "";
    if (!credits) return "no credits";
    const auto& entries = credits->GetEntries();
    if (a.size() >= 2 && a[0] == "entries") {
        const std::string seen = std::to_string(entries.size());
        return seen == a[1] ? "" : "there are " + seen + " entries";
    }
    if (a.size() < 2) return "credits needs none, entries N, an entry's state or an element's value";
    const std::size_t entryIndex = std::strtoul(a[0].c_str(), nullptr, 10);
    if (entryIndex >= entries.size()) return "no entry " + a[0];
    const UCEntry& entry = *entries[entryIndex];
    if (a.size() == 2) {
        const std::string seen = entry.IsFinished()       ? "finished"
                                 : !entry.IsActive()      ? "idle"
                                 : entry.GetDelay() > 0.0f ? "waiting"
                                                           : "running";
        return seen == a[1] ? "" : "the entry is " + seen;
    }
    if (a.size() < 5) return "credits needs an entry, an element, x, y or alpha and a range";
    const std::size_t elementIndex = std::strtoul(a[1].c_str(), nullptr, 10);
    if (elementIndex >= entry.GetElements().size()) return "no element " + a[1];
    const UC::ElementBase& element = *entry.GetElements()[elementIndex];
    float value = 0.0f;
    if (a[2] == "x") value = element.GetX();
    else if (a[2] == "y") value = element.GetY();
    else if (a[2] == "alpha") value = static_cast<float>(element.GetColor() >> 24);
    else if (const auto* search = dynamic_cast<const UC::ElementSearchMod*>(&element)) {
        if (a[2] == "group") value = static_cast<float>(search->GetGroupIndex());
        else if (a[2] == "phase") value = static_cast<float>(search->GetState());
        else if (a[2] == "flying") value = static_cast<float>(search->GetFlyingWords().size());
        else return "unknown credits value " + a[2];
    } else return "unknown credits value " + a[2];
    const float low = std::strtof(a[3].c_str(), nullptr);
    const float high = std::strtof(a[4].c_str(), nullptr);
    std::ostringstream seen;
    seen << a[2] << " is " << value;
    return value >= low && value <= high ? "" : seen.str();
}

// "picture keep|same <key> item|inventory <NAME>": the pixels of a text item's rectangle, in the current room
// ("item") or in the current personage's strip ("inventory"). "keep" holds when the item's words are drawn
// there in its text colour (see InkIn) and remembers the pixels under the key, for the rest of the process;
// "same" holds when the rectangle shows exactly the pixels kept.
std::string PictureCheck(const Arguments& a, const PlayView& view)
{
    static std::map<std::string, std::vector<uint32_t>> kept;
    if (a.size() < 4 || (a[0] != "keep" && a[0] != "same") || (a[2] != "item" && a[2] != "inventory"))
        return "picture needs keep or same, a key, item or inventory and an item name";
    const CSpyItem* item = nullptr;
    if (a[2] == "item") {
        item = CurrentRoomItem(view, a[3]);
    } else {
        const CInvestigation* investigation = RunningInvestigation(view);
        const CPersonage* personage = investigation ? investigation->GetCurrentPersonage() : nullptr;
        item = personage ? personage->GetInventory().FindItem(Qorv::Platform::FromUtf8(a[3])) : nullptr;
    }
    const auto* text = item ? dynamic_cast<const CSpyObjText*>(item->GetCurrentObject()) : nullptr;
    if (!text) return "no text item of that name there";
    const Qorv::aShortRect rect = item->GetRect();
    Qorv::Platform::RenderDevice* device = Qorv::Platform::RenderDevice::Current();
    if (!device || rect.width == 0 || rect.height == 0) return "nothing to read";
    const std::vector<uint32_t> pixels = device->ReadPixels(rect.x, rect.y, rect.width, rect.height);
    std::ostringstream where;
    where << rect.width << " x " << rect.height << " at " << rect.x << " " << rect.y;
    if (a[0] == "keep") {
        if (const std::string ink = InkIn(rect.x, rect.y, rect.width, rect.height, text->GetTextColor()); !ink.empty())
            return "no words in " + ink;
        kept[a[1]] = pixels;
        return "";
    }
    const auto found = kept.find(a[1]);
    if (found == kept.end()) return "nothing kept under " + a[1];
    if (found->second.size() != pixels.size()) return "the rectangle is now " + where.str();
    const auto differs = static_cast<std::size_t>(
        std::count_if(pixels.begin(), pixels.end(), [&, i = std::size_t{0}](uint32_t c) mutable { return c != found->second[i++]; }));
    if (differs == 0) return "";
    return std::to_string(differs) + " of the pixels in " + where.str() + " differ from those kept";
}

const std::map<std::string, PlayCheck>& Checks()
{
    static const std::map<std::string, PlayCheck> checks = {
        {"state", State},   {"log", Log},         {"nolog", NoLog},     {"cleanlog", CleanLog}, {"box", Box},
        {"exit", Exit},     {"ini", Ini},         {"widget", WidgetCheck}, {"text", WidgetText}, {"loadbar", LoadBar},
        {"pixel", Pixel},   {"shot", Shot},   {"backdrop", Backdrop},   {"ink", Ink}, {"rowink", RowInk}, {"display", Display}, {"frametime", FrameTime}, {"title", Title}, {"url", Url}, {"nourl", NoUrl},
        {"profile", ProfileName}, {"profiles", ProfileCount}, {"userfile", UserFile},
        {"volume", Volume}, {"option", Option}, {"soundpause", SoundPause},
        {"controller", ControllerState}, {"investigation", InvestigationState}, {"room", RoomCheck}, {"roomdrawn", RoomDrawn},
        {"panel", PanelCheck}, {"alone", ScreensAlone},
        {"personage", PersonageCheck},
        {"held", HeldItem}, {"item", ItemCheck}, {"inventory", InventoryCheck}, {"picture", PictureCheck},
        {"music", Music},
        {"logcount", LogCount}, {"taskrow", TaskRow}, {"tasks", TaskWindow}, {"speech", SpeechCheck},
        {"skip", SkipCheck}, {"param", ParamCheck}, {"idle", IdleCheck}, {"question", QuestionCheck},
        {"resources", ResourcesCheck}, {"kept", KeptCheck},
        {"transition", TransitionCheck}, {"hint", HintCheck}, {"map", MapCheck},
        {"alpha", AlphaCheck}, {"lockpick", LockPickCheck}, {"cupboard", CupboardCheck},
        {"leaves", LeavesCheck},
        {"boxneon", BoxNeonCheck},
        {"chamber", ChamberCheck},
        {"table", TableCheck},
        {"jack", JackCheck},
        {"power", PowerPanelCheck},
        {"alcove", AlcoveCheck},
        {"bush", BushCheck}, {"interior", InteriorCheck}, {"island", IslandCheck},
        {"heatlamp", HeatLampCheck}, {"scanner", ScannerCheck},
        {"cave", CaveCheck},
        {"apartment", ApartmentCheck},
        {"microscope", MicroscopeCheck},
        {"boiler", BoilerCheck}, {"displayboard", DisplayBoardCheck},
        {"poster", PosterCheck}, {"couch", CouchCheck},
        {"board", BoardCheck}, {"dial", DialCheck}, {"cock", StopCockCheck}, {"angles", AnglesCheck},
        {"combo", ComboCheck},
        {"valve", ValveCheck},
        {"lamp", LampCheck},
        {"streetlamp", StreetLampCheck},
        {"screwtop", ScrewTopCheck},
        {"dust", DustCheck},
        {"manhole", ManholeCheck},
        {"lid", LidCheck},
        {"gum", GumCheck},
        {"trapdoor", TrapdoorCheck},
        {"itemalpha", AlphaOfItem},
        {"chase", ChaseCheck},
        {"chest", ChestCheck},
        {"windowlock", WindowLockCheck},
        {"photo", PhotoCheck},
        {"tunnels", TunnelsCheck},
        {"credits", CreditsCheck},
    };
    return checks;
}

} // namespace

const PlayCheck* FindPlayCheck(const std::string& word)
{
    const auto found = Checks().find(word);
    return found == Checks().end() ? nullptr : &found->second;
}

bool PlayCheckReadsFrame(const std::string& word, const std::vector<std::string>& arguments)
{
    if (word == "pixel" || word == "ink" || word == "rowink" || word == "shot" || word == "backdrop" ||
        word == "picture")
        return true;
    return word == "windowlock" && std::find(arguments.begin(), arguments.end(), "drawn") != arguments.end();
}

const PlayTarget* FindPlayTarget(const std::string& word)
{
    const auto found = Targets().find(word);
    return found == Targets().end() ? nullptr : &found->second;
}

int PlayKeyCode(const std::string& name)
{
    namespace Key = Qorv::Platform::Key;
    static const std::map<std::string, int> named = {
        {"Escape", Key::Escape}, {"Return", Key::Return}, {"Enter", Key::Return}, {"Space", Key::Space},
        {"Tab", 0x0F},           {"Backspace", 0x0E},     {"F1", Key::F1},         {"Up", Key::Up},
        {"Down", Key::Down},     {"Left", Key::Left},     {"Right", Key::Right},   {"Delete", Key::Delete},
        {"Home", Key::Home},     {"LShift", Key::LShift}, {"LControl", Key::LControl}, {"LAlt", Key::LMenu},
        {"PrintScreen", Key::SysRq}, {"Pause", Key::Pause},
    };
    if (const auto found = named.find(name); found != named.end()) return found->second;
    if (name.size() == 1) {
        static const std::string rows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
        static const int firstCodes[] = {0x02, 0x10, 0x1E, 0x2C};
        const char c = char(std::toupper(static_cast<unsigned char>(name[0])));
        for (int row = 0; row < 4; ++row)
            if (const std::size_t at = rows[row].find(c); at != std::string::npos) return firstCodes[row] + int(at);
    }
    if (name.size() == 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') return Key::F1 + (name[1] - '1');
    const int code = std::atoi(name.c_str());
    return code > 0 && code < 256 ? code : 0;
}

} // namespace QorvTest
