/*
 * Keeps decoded pictures for the whole process in one mutex-guarded map. While switched on, a
 * caller can look a file up with RecallDecodedPicture and, after decoding it, store the result
 * with RememberDecodedPicture; switching off empties the map.
 */
#include "platform/display/detail/decode_memo.h"

#include "platform/display/image_codec.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace Qorv::Platform::Detail {
namespace {

struct Memo {
    std::atomic<bool> on{false};
    std::mutex mutex;
    // Keyed by the side limit and the file's bytes.
    std::map<std::pair<std::uint32_t, std::string>, DecodedImage> pictures;
};

Memo& TheMemo()
{
    static Memo memo;
    return memo;
}

std::pair<std::uint32_t, std::string> Key(const void* data, std::size_t size, std::uint32_t maxSide)
{
    // The explicit size keeps zero bytes inside the file from ending the key early.
    return {maxSide, std::string(static_cast<const char*>(data), size)};
}

} // namespace

void SetRememberDecodedPictures(bool on)
{
    Memo& memo = TheMemo();
    std::lock_guard lock(memo.mutex);
    memo.on = on;
    if (!on) memo.pictures.clear();
}

bool RecallDecodedPicture(const void* data, std::size_t size, std::uint32_t maxSide, DecodedImage& out)
{
    Memo& memo = TheMemo();
    // The atomic flag spares callers the lock and a copy of the file's bytes while remembering is
    // off.
    if (!memo.on) return false;
    std::lock_guard lock(memo.mutex);
    const auto found = memo.pictures.find(Key(data, size, maxSide));
    if (found == memo.pictures.end()) return false;
    out = found->second;
    return true;
}

void RememberDecodedPicture(const void* data, std::size_t size, std::uint32_t maxSide, const DecodedImage& image)
{
    Memo& memo = TheMemo();
    if (!memo.on) return;
    std::lock_guard lock(memo.mutex);
    // If two threads decoded the same file, the first entry stays.
    memo.pictures.try_emplace(Key(data, size, maxSide), image);
}

} // namespace Qorv::Platform::Detail
