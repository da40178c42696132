/*
 * Implements the image resource as a thin handle on a shared texture holder. Copies share the
 * holder; Load and Create first detach from one that already has a texture, so the other copies
 * keep their picture. Size and texture queries go through GetTextureInfo, so an image without
 * texture answers 0 or null. Direct pixel work runs from lock through LockInfo to unlock and needs
 * A8R8G8B8, while GetPixel also reads three 16-bit formats.
 */
#include "qorv/gfx/a_image.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"

#include "platform/display/image_codec.h"

#include <utility>

namespace Qorv {

namespace {

// The kind's creator: a new default image.
std::unique_ptr<aResource> CreateImageResource()
{
    return std::make_unique<aImage>();
}

// The registration runs as a side effect of initialising this constant during static
// initialisation.
const bool gImageRegistered = RegisterResourceKind(ResKind::Image, CreateImageResource);

struct FormatWord {
    const wchar_t* word;
    int32_t format;
};
// The digits give the bits of alpha, red, green and blue: "1555" has one alpha bit and five for
// each colour, "0565" has no alpha.
constexpr FormatWord kFormatWords[] = {
    {L"1555", Platform::kFormatA1R5G5B5}, {L"4444", Platform::kFormatA4R4G4B4},
    {L"0565", Platform::kFormatR5G6B5},   {L"8888", Platform::kFormatA8R8G8B8},
    {L"0888", Platform::kFormatR8G8B8},   {L"DXT1", Platform::kFormatDXT1},
    {L"DXT2", Platform::kFormatDXT2},     {L"DXT3", Platform::kFormatDXT3},
    {L"DXT4", Platform::kFormatDXT4},     {L"DXT5", Platform::kFormatDXT5},
};

struct CreationSpeed {
    const wchar_t* extension;
    uint32_t speed;
};
// Extensions stand without a dot and in lower case; the lookup compares them exactly, so "PNG"
// gets the base class's value.
constexpr CreationSpeed kSpeeds[] = {
    {L"jng", 2638}, {L"jpg", 3015}, {L"png", 2227}, {L"dds", 11154}, {L"bmp", 40733}, {L"tga", 7478},
};

} // namespace

// ---- LockInfo

uint32_t aImage::LockInfo::GetColorAt(uint32_t x, uint32_t y) const
{
    // The limits are those of the locked rectangle, not of the pitch, so padding at a row's end is
    // out of reach. Coordinates are unsigned: a negative one arrives as a huge number and fails
    // here. With pitch 256, pixel (3, 2) is data[515].
    QORV_VERIFY(data && (x < rect.width && y < rect.height ));
    return data[x + static_cast<size_t>(y) * static_cast<size_t>(pitch)];
}

void aImage::LockInfo::SetColorAt(uint32_t x, uint32_t y, uint32_t color)
{
    QORV_VERIFY(data && (x < rect.width && y < rect.height ));
    data[x + static_cast<size_t>(y) * static_cast<size_t>(pitch)] = color;
}

// ---- aImage

aImage::aImage() : mHolder(std::make_shared<aTextureHolder>()) {}

aImage::aImage(uint32_t width, uint32_t height) : mHolder(std::make_shared<aTextureHolder>())
{
    mHolder->mRequestedWidth = width;
    mHolder->mRequestedHeight = height;
    // Restore takes no arguments, so the size must stand in the holder before the call.
    mHolder->Restore();
}

aImage::aImage(const aImage& other) : aResource(other), mHolder(other.mHolder) {}

aImage& aImage::operator=(const aImage& other)
{
    if (this != &other) {
        aResource::operator=(other);
        mHolder = other.mHolder;
    }
    return *this;
}

aImage::~aImage()
{
    ReleaseHolder();
}

void aImage::ReleaseHolder()
{
    mHolder.reset();
}

void aImage::DetachHolder()
{
    // A holder with a texture is left to the copies that still use it, and a fresh one takes its
    // place. A holder without texture is kept, so copies that share it get the picture made next
    // as well.
    if (mHolder && mHolder->HasTexture()) ReleaseHolder();
    if (!mHolder) mHolder = std::make_shared<aTextureHolder>();
}


uint32_t aImage::GetAvgCreationSpeed(const std::wstring& extension) const
{
    for (const CreationSpeed& s : kSpeeds)
        if (extension == s.extension) return s.speed;
    return aResource::GetAvgCreationSpeed(extension);
}

bool aImage::FormatFromWord(const std::wstring& word, int32_t& format)
{
    for (const FormatWord& f : kFormatWords)
        if (word == f.word) {
            format = f.format;
            return true;
        }
    return false;
}

bool aImage::Load(aFileSystem::aMemFile& data, const std::wstring&, const aResPropertyList* properties,
                  const std::wstring*)
{
    DetachHolder();
    int32_t format16 = aTextureHolder::kDefaultFormat;
    int32_t format32 = aTextureHolder::kDefaultFormat;
    if (properties) {
        for (const auto& [name, value] : *properties) {
            int32_t* target = name == L"Format16" ? &format16 : name == L"Format32" ? &format32 : nullptr;
            if (!target) {
                Log::LogError(L"Qorv::aImage::Load(). Unknown property: " + name);
                continue;
            }
            // FormatFromWord leaves the target untouched on failure, so a bad value is logged and
            // the default format stands.
            if (!FormatFromWord(value, *target))
                Log::LogError(L"Qorv::aImage::Load(). Error in property value: " + name + L"=" + value);
        }
    }
    // A picture that cannot be made is logged there and leaves an image without texture: still loaded.
    mHolder->CreateTexture(data, format16, format32);
    return true;
}

uint16_t aImage::GetWidth() const
{
    const aTextureInfo* info = GetTextureInfo();
    return info ? info->width : 0;
}

uint16_t aImage::GetHeight() const
{
    const aTextureInfo* info = GetTextureInfo();
    return info ? info->height : 0;
}

Platform::Texture* aImage::GetTexture() const
{
    const aTextureInfo* info = GetTextureInfo();
    return info ? info->texture.get() : nullptr;
}

void aImage::Create(uint32_t width, uint32_t height)
{
    DetachHolder();
    mHolder->mPath = aFileSystem::aPath();
    mHolder->mFormat16 = mHolder->mFormat32 = aTextureHolder::kDefaultFormat;
    mHolder->mRequestedWidth = width;
    mHolder->mRequestedHeight = height;
    mHolder->mCreatedEmpty = false;
    mHolder->Restore();
}

std::unique_ptr<aImage> aImage::CreateFromFile(const aFileSystem::aPath& folder, const std::wstring& name)
{
    auto image = std::make_unique<aImage>();
    std::wstring mask = image->GetFileMask();
    // Puts the name in place of each star: "logo" gives "logo.png|logo.jng|..." and so on. The
    // search resumes behind the inserted name, otherwise a star within the name would be replaced
    // again without end.
    for (size_t at = mask.find(L'*'); at != std::wstring::npos; at = mask.find(L'*', at + name.size()))
        mask.replace(at, 1, name);
    aFileSystem::PathList files;
    aFileSystem::aFileSys::FindFiles(folder, files, mask, false);
    if (files.empty()) return nullptr;
    const aFileSystem::aPath path = folder.Combine(files.front());
    const aResPropertyList none;
    if (!image->LoadFromFile(path, L"", &none, nullptr)) return nullptr;
    return image;
}

bool aImage::lock(LockInfo& info, const aShortRect* rect, bool readOnly)
{
    // The format is checked first because LockInfo addresses pixels as 32-bit words; any other
    // format would be read with the wrong pixel size or layout.
    if (mHolder && mHolder->HasTexture() && mHolder->GetCurrentFormat() != Platform::kFormatA8R8G8B8) {
        Log::LogError(L"Image format != A8R8G8B8, lock failed!");
        return false;
    }
    Platform::Texture* texture = GetTexture();
    if (!texture) {
        Log::LogError(L"Image lock failed!");
        return false;
    }
    const aTextureInfo* t = GetTextureInfo();
    if (rect) {
        QORV_VERIFY(rect->x + rect->width <= t->width && rect->y + rect->height <= t->height);
        info.rect = *rect;
    } else {
        RectSet(info.rect, 0, 0, t->width, t->height);
    }
    const Platform::ShortRect r{info.rect.x, info.rect.y, info.rect.width, info.rect.height};
    const Platform::LockedRect locked = texture->Lock(&r, readOnly);
    if (!locked.bits) {
        Log::LogError(L"Image lock failed!");
        return false;
    }
    info.data = static_cast<uint32_t*>(locked.bits);
    // The platform's pitch is in bytes and LockInfo counts in 32-bit pixels: 1024 bytes become
    // 256.
    info.pitch = locked.pitch / 4;
    return true;
}

void aImage::unlock()
{
    if (Platform::Texture* texture = GetTexture()) texture->Unlock();
}

uint32_t aImage::GetPixel(int32_t x, int32_t y, uint32_t flags) const
{
    const Platform::Texture* texture = GetTexture();
    const int32_t format = mHolder ? mHolder->GetCurrentFormat() : 0;
    if (!texture || format == 0) return 0;
    const int32_t w = GetTextureInfo()->width, h = GetTextureInfo()->height;
    // Checked before mirroring, which maps the valid range onto itself: in an image 10 wide, x = 2
    // mirrored horizontally reads column 10 - 1 - 2 = 7.
    if (x < 0 || x >= w || y < 0 || y >= h) return 0;
    if (flags == 2 || flags == 3) x = w - 1 - x;
    if (flags == 1 || flags == 3) y = h - 1 - y;
    Platform::DecodedImage one;
    one.width = one.height = 1;
    // The pixel is wrapped in a 1 x 1 picture because StoreInFormat works on a decoded picture,
    // not on a single value.
    one.pixels.push_back(texture->Pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
    switch (format) {
    case Platform::kFormatA8R8G8B8:
    case Platform::kFormatR5G6B5:
    case Platform::kFormatA1R5G5B5:
    case Platform::kFormatA4R4G4B4:
        // The stored pixel read as the current format keeps only that format's bits.
        Platform::StoreInFormat(one, format);
        return one.pixels[0];
    // The compressed formats and R8G8B8 end here, so 0 can also mean a format that is not read,
    // not just a transparent black pixel.
    default:
        return 0;
    }
}

aImage* GetImageResource(const std::wstring& name, const std::wstring& group)
{
    aResManager* manager = aResManager::GetSingletonPtr();
    // Null without a manager, for a missing resource and for one that is not an aImage.
    return manager ? dynamic_cast<aImage*>(manager->GetResource(name, group, ResKind::Image)) : nullptr;
}

} // namespace Qorv
