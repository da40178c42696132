#pragma once
// The loader of the "events.ini" language: reads a script file through the block reader into the script
// data, in two passes over every script of the investigation (declarations, then everything). Owns the
// creation context handed to command and condition creators. Main thread only.
#include "game/SpyGame/Events/EventsData.h"
#include "qorv/filesystem/a_script_file.h"

#include <memory>
#include <string>

class cEventsLoader : public Qorv::aFileSystem::aScriptFile, public cEventsData {
public:
    cEventsLoader();
    ~cEventsLoader() override;

    // The declarations pass: stores the global events manager, the resource manager and the investigation's
    // name, empties the script data and reads the file when it exists ("int" declarations only).
    void Load(cGlobalEventsMan* globalEventsMan, const std::wstring& investigationName,
              CInvestigation* investigation);
    // The full pass: reads the file again when it exists.
    void Reload();

protected:
    void OnBeginParse(const Qorv::aFileSystem::aPath& path) override;
    void OnEndParse(const Qorv::aFileSystem::aPath& path) override;
    BlockHandle OnBlockBegin(BlockHandle parent, const Tokens& tokens) override;
    void OnBlockEnd(BlockHandle block) override;
    void OnLine(BlockHandle block, const Tokens& tokens) override;
};
