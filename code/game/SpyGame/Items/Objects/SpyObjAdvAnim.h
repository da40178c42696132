#pragma once
// The advanced-animation scene object (type word "adv_animation"): plays its own copy of an AdvAnim
// resource, so two objects of one resource run independently. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObject.h"

#include <memory>

namespace Qorv {
class aAdvAnim;
}

class CSpyObjAdvAnim : public CSpyObject {
public:
    CSpyObjAdvAnim();
    ~CSpyObjAdvAnim() override;

    const std::wstring& GetTypeName() const override;
    void Assign(const CSpyObject& other) override;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    void InitResources(bool reset) override;
    void ClearResources() override;
    void Draw() override;
    void Update(float dt) override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    std::uint32_t GetBaseWidth() const override;
    std::uint32_t GetBaseHeight() const override;
    void Play() override;
    bool IsAnimPlaying() const override;
    Qorv::aPlayProgress GetPlayProgress() const override;
    void CollectResourceNames(std::list<std::wstring>& names) const override;
    void ResetForResources() override;

    // The animation's total frame count over its play list; 0 without an animation.
    virtual std::int32_t GetFrameCount() const;
    // Shows a global frame number; no effect without an animation.
    virtual void SetFrame(std::int32_t frame);

    // The object's private animation (reverse, restart, pause, frame), or null before its resources.
    Qorv::aAdvAnim* GetAnim() const;

private:
    bool mAutoStart = false;
    std::wstring mAnimName;
    std::shared_ptr<Qorv::aAdvAnim> mAnim;
};
