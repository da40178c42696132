/*
 * Turns image bytes held in memory into one texture with its sizes, and can make that texture
 * again later. CreateTexture notes the path and both formats, then either makes an empty texture
 * or converts, decodes and stores the picture in the format GetCurrentFormat picks. Restore loads
 * the noted path and goes through CreateTexture again. The new texture is built in a local and
 * moved into mInfo last, so a failure after the server checks leaves the holder without a texture.
 */
#include "qorv/gfx/a_texture_holder.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/gfx/a_jng2tga.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"

#include "platform/display/image_codec.h"
#include "platform/system/text.h"

namespace Qorv {

namespace {

aGraphServer* TextureGraphServer()
{
    aApplication* app = aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

// Holds a size at the 16-bit limit instead of letting it wrap: 70000 gives 65535, where a plain
// cast would give 4464.
uint16_t Clamp16(uint32_t value)
{
    return static_cast<uint16_t>(value > 0xFFFF ? 0xFFFF : value);
}

} // namespace

int32_t aTextureHolder::GetCurrentFormat() const
{
    const aGraphServer* server = TextureGraphServer();
    if (!server) return 0;
    return server->IsColour32() ? mFormat32 : mFormat16;
}

bool aTextureHolder::CreateTexture(const aFileSystem::aMemFile& data, int32_t format16, int32_t format32)
{
    if (!aApplication::GetApplication()) {
        Log::LogError(L"aImage. Error, aApplication object not created!");
        return false;
    }
    if (!TextureGraphServer()) {
        Log::LogError(L"aImage. Error, aGraphServer object not created!");
        return false;
    }
    // Noted before anything can fail to load, so Restore can try again with the same path and
    // formats.
    mFormat16 = format16;
    mFormat32 = format32;
    mPath = data.GetPath();
    mInfo = aTextureInfo{};

    auto texture = std::make_unique<Platform::Texture>();
    const std::wstring pathText = mPath.GetText();
    // A memory file without a path makes the empty texture of the requested size, whatever it holds.
    if (mPath.IsEmpty()) {
        if (!texture->CreateEmpty(mRequestedWidth, mRequestedHeight, Platform::FORMAT_A8R8G8B8)) {
            Log::LogError(L"Texture " + pathText + L" load failed (D3DERR_INVALIDCALL)");
            return false;
        }
        mCreatedEmpty = true;
    } else {
        const uint8_t* bytes = data.GetData();
        std::size_t size = data.GetSize();
        aJng2Tga converter;
        // Null bytes skip the conversion and end in the load error below, with an empty reason.
        if (bytes && aJng2Tga::IsJng(bytes, size)) {
            bytes = converter.Processing(bytes, size, size);
            if (!bytes) return false; // the converter logged why
        }
        Platform::DecodedImage image;
        std::string reason;
        if (!bytes || !Platform::DecodeImage(bytes, size, image, reason)) {
            Log::LogError(L"Texture " + pathText + L" load failed (D3DXERR_INVALIDDATA: " +
                          Platform::ToWide(reason, 65001) + L")");
            return false;
        }
        // Asked at each creation, so a Restore after a change of colour depth stores the pixels in
        // the other format.
        const int32_t format = GetCurrentFormat();
        Platform::StoreInFormat(image, format);
        if (!texture->AdoptPixels(image.width, image.height, std::move(image.pixels), static_cast<uint32_t>(format))) {
            Log::LogError(L"Texture " + pathText + L" load failed (E_OUTOFMEMORY)");
            return false;
        }
    }
    // The sizes must be read before the move below, which leaves the local pointer null.
    mInfo.width = Clamp16(texture->Width());
    mInfo.height = Clamp16(texture->Height());
    mInfo.textureWidth = mInfo.width;
    mInfo.textureHeight = mInfo.height;
    mInfo.texture = std::move(texture);
    return true;
}

bool aTextureHolder::Restore()
{
    if (mPath.IsEmpty() && mCreatedEmpty) return true;
    aFileSystem::aMemFile file;
    // A failed load returns before CreateTexture, so a texture already held stays.
    if (!mPath.IsEmpty() && !file.Load(mPath)) return false;
    return CreateTexture(file, mFormat16, mFormat32);
}

void aTextureHolder::ReleaseTextures()
{
    mInfo = aTextureInfo{};
}

} // namespace Qorv
