#pragma once
// The video scene object (type word "video"): plays a Theora video of the room's "Video/" folder as an
// item's look. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObject.h"

#include <memory>

namespace Qorv {
class aImage;
class aTheoraVideo;
} // namespace Qorv

class CSpyObjVideo : public CSpyObject {
public:
    CSpyObjVideo();
    ~CSpyObjVideo() override;

    const std::wstring& GetTypeName() const override;
    void Assign(const CSpyObject& other) override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    void Draw() override;
    void Update(float dt) override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    std::uint32_t GetBaseWidth() const override;
    std::uint32_t GetBaseHeight() const override;
    Qorv::aShortRect GetRect() const override;
    void Play() override;
    bool IsAnimPlaying() const override;
    Qorv::aPlayProgress GetPlayProgress() const override;

    // "VideoShowChance": the weight with which the room's video groups pick this video.
    virtual std::uint8_t GetShowChance() const;

    // The object's player, or null before the object is loaded.
    Qorv::aTheoraVideo* GetVideo() const;

private:
    // Decodes up to the saved frame with only that frame rendered.
    void ResumeAtFrame(std::int32_t frame);

    bool mLoop = false;
    std::uint8_t mShowChance = 0;
    std::wstring mVideoName;
    std::wstring mAlphaLayout;
    std::shared_ptr<Qorv::aTheoraVideo> mVideo;
    std::shared_ptr<Qorv::aImage> mTargetImage;
};
