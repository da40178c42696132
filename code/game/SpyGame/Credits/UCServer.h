#pragma once
// The credits presentation player: entries of images and texts moving along named trajectories, read
// from a script ("gamedata:Credits/credits.ini") whose resources go into the group "Credits" (deleted
// with the player). Created by the game object for the credits screen; updated and drawn once a frame
// until Update returns true. Main thread only.
#include "game/SpyGame/Credits/ElementBase.h"
#include "game/SpyGame/Credits/TrajectoryBase.h"
#include "game/SpyGame/Credits/UCEntry.h"
#include "game/SpyGame/Credits/UCFactory.h"
#include "qorv/util/a_vector2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace UC {

// An optional camera of the creator's, moved and applied with the presentation; never owned.
class Camera {
public:
    virtual ~Camera() = default;
    virtual void Reset() = 0;
    virtual void Update(float dt) = 0;
    virtual void Apply() = 0;
};

// The folder of the script being played (with its last separator), for the kinds that read files
// beside it.
std::wstring& ScriptFolder();

} // namespace UC

class UCServer {
public:
    // Control keys of the script's [Main] and their codes.
    enum KeyCode : int {
        KeyStyle = 5,
        KeyTrajectory,
        KeyBlockVert,
        KeyBlockHor,
        KeyBlockEnd,
        KeyLabel,
        KeyStartFromLabel,
        KeyStartTime,
        KeyAlignH,
        KeyAlignV,
        KeyInterval,
        KeyIntervalAsPix,
        KeyBlendMode,
    };
    // Styles that apply styles are followed this deep at most.
    static constexpr int kMaxStyleDepth = 16;

    // Registers the kinds, loads the script (its resources load at once, with whatever the caller
    // queued before) and restarts. The camera is optional and not owned.
    explicit UCServer(const std::wstring& scriptPath, UC::Camera* camera = nullptr);
    UCServer(const UCServer&) = delete;
    UCServer& operator=(const UCServer&) = delete;
    ~UCServer();

    // Starts the presentation from its first entry.
    void Restart();
    // True when every entry is idle, finished or looping for ever.
    bool Update(float dt);
    // Draws the running entries; only texts are shifted by the origin.
    void Draw(const Qorv::aVector2& origin);
    // Activates an entry and the entries chained to it.
    void ActivateFrom(int index);

    // The script: one [Main] line, closing the entry being filled, alignment words.
    void ApplyKey(const std::wstring& key, const std::wstring& value);
    void CloseEntry();
    static int ParseAlignment(const std::wstring& word);

    // Appends an entry built in code.
    void AppendEntry(std::unique_ptr<UCEntry> entry);
    const std::vector<std::unique_ptr<UCEntry>>& GetEntries() const { return mEntries; }
    const UCEntrySettings& GetCurrentSettings() const { return mCurrentSettings; }
    const std::map<std::wstring, std::wstring>& GetProperties() const { return mProperties; }
    const std::map<std::wstring, int>& GetLabels() const { return mLabels; }
    UC::TrajectoryBase* GetCurrentTrajectory() const { return mCurrentTrajectory.get(); }
    int GetActiveCount() const { return mActiveCount; }

private:
    void RegisterKinds();
    void Load(const std::wstring& scriptPath, UC::Camera* camera);
    void QueueResources(const std::wstring& folder);
    void ApplyKeyAtDepth(const std::wstring& key, const std::wstring& value, int depth);
    void AddElement(const std::wstring& kind, const std::wstring& value);
    void ApplyControl(int code, const std::wstring& value, int depth);
    void ApplyStyle(const std::wstring& name, int depth);
    void SelectTrajectory(const std::wstring& name);
    void StartFromLabel(const std::wstring& name);

    UCEntrySettings mCurrentSettings;
    std::unique_ptr<UC::TrajectoryBase> mCurrentTrajectory;
    UC::factory<UC::TrajectoryBase> mTrajectoryKinds;
    UC::factory<UC::ElementBase> mElementKinds;
    UC::Properties mProperties;
    std::map<std::wstring, std::wstring> mVariables;
    std::map<std::wstring, std::shared_ptr<UC::TrajectoryBase>> mTrajectories;
    std::map<std::wstring, std::unique_ptr<std::map<std::wstring, std::wstring>>> mStyles;
    std::map<std::wstring, int> mKeyCodes;
    std::map<std::wstring, int> mLabels;
    std::vector<std::unique_ptr<UCEntry>> mEntries;
    UC::Camera* mCamera = nullptr;
    std::unique_ptr<UCEntry> mOpenEntry;
    bool mBlockMode = false;
    // Entries active now (armed, not yet ended).
    int mActiveCount = 0;
};
