#pragma once
// The "Ambient" resource: a set of background sounds (one section of a "*.ambient" options file each)
// played at random moments, volumes and pans. The sounds are "Sound" resources of the group
// "AmbientsGroup" in the main channel group "~Ambients~"; a process-wide use count tells which of
// them no loaded set needs any more.
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/resources_manager/a_resource.h"

#include <list>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Qorv {

namespace aFileSystem {
class aOptionsFile;
}

// A default and (min, max) pairs; a pick takes a random pair and a random value inside it.
struct RandomRangeList {
    explicit RandomRangeList(float defaultValue = 0.0f) : mDefault(defaultValue) {}
    // Items split at commas and blanks, each "min/max" or one number.
    void Parse(const std::wstring& text);
    float Pick() const;

    float mDefault;
    std::vector<std::pair<float, float>> mRanges;
};

class aAmbientSoundSystem : public aResource {
public:
    enum : int { StateEmpty = 0, StateLoaded = 1, StatePlaying = 2 };

    struct aAmbientSound {
        // Assigned from the resource: a sample and a stream alike are shared with it.
        aAmbientSound(std::wstring soundName, const aSound& source) : name(std::move(soundName)) { sound = source; }

        std::wstring name;
        aSound sound;
        bool active = false;
        bool loop = false;
        RandomRangeList playtime{-1.0f};
        RandomRangeList volume{1.0f};
        RandomRangeList pan{0.0f};
        RandomRangeList pause{0.0f};
        RandomRangeList delay{0.0f};
        float fade = 0.1f;
        float next = 0.0f;
        float elapsed = 0.0f;
        float chosenVolume = 0.0f;
    };

    aAmbientSoundSystem() = default;
    aAmbientSoundSystem(const aAmbientSoundSystem&) = delete;
    aAmbientSoundSystem& operator=(const aAmbientSoundSystem&) = delete;
    ~aAmbientSoundSystem() override;

    const wchar_t* GetTypeName() const override { return ResKind::Ambient; }
    const wchar_t* GetFileMask() const override { return L"*.ambient"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    // Queues every section's sound ("AmbientsGroup", into "~Ambients~") and waits for them.
    bool AddDependenciesToTask(const aFileSystem::aPath& file, const aFileSystem::aPath& baseFolder,
                               const std::wstring& group, bool& waitForPrevious) override;
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    void Play();
    void Stop();
    void Update(float dt);
    void Unload();

    int GetState() const { return mState; }
    const std::list<aAmbientSound>& GetSounds() const { return mSounds; }

    // Volume of the main channel group "~Ambients~".
    static void SetMasterVolume(float volume);
    // Deletes the "AmbientsGroup" sounds that no loaded set uses.
    static void ReleaseUnusedSounds();
    // Sound name -> number of loaded ambient sounds using it; guarded by AmbientMutex().
    static std::map<std::wstring, int>& AmbientSoundUseCounts();
    static std::mutex& AmbientMutex();

private:
    bool LoadSound(aAmbientSound*& element, aFileSystem::aOptionsFile& file, const std::wstring& setGroup);

    int mState = StateEmpty;
    std::list<aAmbientSound> mSounds;
};

} // namespace Qorv
