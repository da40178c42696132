#pragma once
// A temporary game-data folder mounted as "gamedata:" on the file-system core, with writers for the
// files tests feed the engine and the game: ini and text files (UTF-8 with its byte-order mark) and PNG
// pictures. Makes a file-system core when none exists. Main thread.
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_path.h"
#include "support/picture_files.h"
#include "support/temp_dir.h"

#include "platform/system/native_path.h"
#include "platform/system/text.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QorvTest {

class GameData {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    GameData()
    {
        if (!Qorv::aFileSystem::aFSCore::GetInstance()) {
            mOwnCore = std::make_unique<Qorv::aFileSystem::aFSCore>();
            mOwnCore->Init();
        }
        Qorv::aFileSystem::aFSCore::GetInstance()->SetAssign(
            L"gamedata", Qorv::aFileSystem::aPath(Qorv::Platform::FromNativePath(mFolder.Path().string())));
    }
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // "gamedata:<relative>", the engine's name of a file or folder written here.
    static Qorv::aFileSystem::aPath Path(const std::wstring& relative) { return Qorv::aFileSystem::aPath(L"gamedata:" + relative); }
    const TempDir& Folder() const { return mFolder; }

    // Paths use "/" and are relative to the game-data folder; folders are made as needed.
    void Text(const std::string& relative, const std::wstring& text) const
    {
        mFolder.Write(relative, "\xEF\xBB\xBF" + Qorv::Platform::ToUtf8(text));
    }
    // "[name]" lines, each followed by its "key=value" lines, CR LF ended.
    void Ini(const std::string& relative, std::initializer_list<Section> sections) const
    {
        std::string text = "\xEF\xBB\xBF";
        for (const Section& section : sections) {
            text += "[" + section.name + "]\r\n";
            for (const auto& [key, value] : section.keys) text += key + "=" + value + "\r\n";
        }
        mFolder.Write(relative, text);
    }
    void File(const std::string& relative, const Bytes& bytes) const
    {
        mFolder.Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    // ARGB pixels, top row first.
    void Png(const std::string& relative, uint32_t width, uint32_t height, const std::vector<uint32_t>& argb) const
    {
        File(relative, MakePng(width, height, argb));
    }

private:
    TempDir mFolder;
    std::unique_ptr<Qorv::aFileSystem::aFSCore> mOwnCore;
};

} // namespace QorvTest
