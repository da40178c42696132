#pragma once
// The image scene object (type word "image"): a picture of the room's Image resources, hit per pixel by the
// alpha-click rule. Layout lines create it by default. Main thread only.
#include "game/SpyGame/Items/Objects/SpyObject.h"

namespace Qorv {
class aImage;
}

class CSpyObjImage : public CSpyObject {
public:
    CSpyObjImage();
    ~CSpyObjImage() override;

    const std::wstring& GetTypeName() const override;
    void Assign(const CSpyObject& other) override;
    void Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
              const std::wstring& roomFolder) override;
    void AddResourcesToTask() override;
    void InitResources(bool reset) override;
    void ClearResources() override;
    void Draw() override;
    bool HitTest(std::int32_t x, std::int32_t y) override;
    std::uint32_t GetBaseWidth() const override;
    std::uint32_t GetBaseHeight() const override;
    void CollectResourceNames(std::list<std::wstring>& names) const override;

    // The picture bound to the object (owned by the resource manager), or null.
    virtual Qorv::aImage* GetImage() const;
    // Looks the picture up in the room's group, then initialises the base resources.
    virtual void LoadImage(bool reset, bool logWhenMissing);
    // One draw of the picture with the object's placement; opaque white replaces the tint (unless the
    // object is unscaled).
    virtual void DrawImage(Qorv::aImage* image, bool opaqueWhite);

    const std::wstring& GetImageName() const;

protected:
    std::wstring mImageName;          // the "Image" key, else the object name
    Qorv::aImage* mImage = nullptr;   // owned by the resource manager
};
