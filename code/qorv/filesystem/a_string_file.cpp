/*
 * Turns the bytes of a text file into a list of wide lines and back. A load picks the encoding
 * from the leading bytes, decodes the rest and has InsertText split it into lines; it appends, so
 * a second load adds to the lines of the first. The encoding and code page of the last load that
 * had data stay in the object and decide how Encode writes the lines. SaveToFile encodes
 * everything in memory first and only then opens the file.
 */
#include "qorv/filesystem/a_string_file.h"

#include "platform/system/text.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/filesystem/a_mem_file.h"
#include "qorv/log/a_log.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace Qorv::aFileSystem {

namespace {

struct Signature {
    int encoding;
    unsigned char bytes[4]; // zero-terminated
};

// Searched in this order.
constexpr Signature kSignatures[] = {
    {aStringFile::kEncodingUtf8, {0xEF, 0xBB, 0xBF, 0}},
    {aStringFile::kEncodingUtf16LE, {0xFF, 0xFE, 0, 0}},
    {aStringFile::kEncodingUtf16BE, {0xFE, 0xFF, 0, 0}},
};

// GetLine returns a reference, so an index out of range needs an empty string that outlives the
// call.
const std::wstring kEmptyLine;

std::size_t SignatureLength(const Signature& s)
{
    // The count stops at the padding zero, giving 3, 2 and 2 bytes; this works because no
    // signature contains a zero itself.
    return std::strlen(reinterpret_cast<const char*>(s.bytes));
}

// Narrow text up to its first zero byte, as the code-page conversions read it.
std::string_view UpToZero(std::string_view text)
{
    const auto zero = text.find('\0');
    return zero == std::string_view::npos ? text : text.substr(0, zero);
}

std::wstring_view UpToZero(std::wstring_view text)
{
    const auto zero = text.find(L'\0');
    return zero == std::wstring_view::npos ? text : text.substr(0, zero);
}

std::wstring PathText(const aPath& path)
{
    return L"\"" + path.GetText(true) + L"\"";
}

} // namespace

int DetectEncoding(const std::uint8_t* bytes, std::size_t length, int& signatureLength)
{
    signatureLength = 0;
    for (const auto& s : kSignatures) {
        // A match ends at the signature's end or at the end of the data: a buffer holding only the
        // first bytes of a signature is taken as that encoding with a shortened signature.
        const std::size_t n = std::min(SignatureLength(s), length);
        // With length 0 nothing is compared and the first entry, UTF-8, matches; LoadFromBytes
        // returns earlier for empty data.
        if (std::memcmp(bytes, s.bytes, n) == 0) {
            signatureLength = static_cast<int>(n);
            return s.encoding;
        }
    }
    return aStringFile::kEncodingAnsi;
}

bool aStringFile::LoadFromFile(const aPath& path, bool skipEmpty, int codePage)
{
    aMemFile file;
    if (!file.Load(path))
        return false;
    return LoadFromStream(file, skipEmpty, codePage);
}

bool aStringFile::LoadFromStream(const aMemFile& file, bool skipEmpty, int codePage)
{
    return LoadFromBytes(file.GetData(), file.GetData() ? file.GetSize() : 0, skipEmpty, codePage);
}

bool aStringFile::LoadFromBytes(const std::uint8_t* bytes, std::size_t size, bool skipEmpty, int codePage)
{
    // No data counts as success: no line is added, and the encoding and code page keep their
    // earlier values.
    if (!bytes || size == 0)
        return true;
    int signatureLength = 0;
    mEncoding = DetectEncoding(bytes, size, signatureLength);
    const std::string_view body(reinterpret_cast<const char*>(bytes) + signatureLength,
                                size - static_cast<std::size_t>(signatureLength));
    std::wstring text;
    switch (mEncoding) {
    case kEncodingAnsi:
        text = Platform::ToWide(UpToZero(body), codePage);
        break;
    case kEncodingUtf8:
        text = Platform::FromUtf8(UpToZero(body));
        break;
    default:
        // UTF-16 is passed on whole, because its plain Latin characters contain zero bytes and a
        // cut at the first one would lose the text.
        text = Platform::FromUtf16(body, mEncoding == kEncodingUtf16BE);
        break;
    }
    mCodePage = codePage;
    // A file that decodes to nothing (a signature alone) gives one empty line, as any empty text does.
    InsertText(text, mLines.size(), skipEmpty);
    return true;
}

bool aStringFile::InsertText(const std::wstring& text, std::size_t index, bool skipEmpty)
{
    // An index equal to the line count appends; a larger one is refused before anything changes.
    if (index > mLines.size())
        return false;
    std::size_t position = 0;
    // The body runs once even for empty text, which gives one empty line unless skipEmpty is set.
    // A break at the very end starts no further line: "a\r\n\nb\n" gives "a", "" and "b".
    do {
        const std::size_t end = text.find_first_of(L"\r\n", position);
        const std::size_t stop = end == std::wstring::npos ? text.size() : end;
        std::wstring line = text.substr(position, stop - position);
        // The index advances only when a line is inserted, so the new lines stay in order and
        // skipped ones leave no gap.
        if (!(line.empty() && skipEmpty))
            mLines.insert(mLines.begin() + static_cast<std::ptrdiff_t>(index++), std::move(line));
        if (end == std::wstring::npos)
            break;
        position = end + 1;
        // CR LF counts as one break, while a lone CR or a lone LF is a break of its own.
        if (text[end] == L'\r' && position < text.size() && text[position] == L'\n')
            ++position;
    } while (position < text.size());
    return true;
}

bool aStringFile::InsertAnsiText(const std::string& text, std::size_t index, bool skipEmpty)
{
    return InsertText(Platform::ToWide(UpToZero(text), mCodePage), index, skipEmpty);
}

const std::wstring& aStringFile::GetLine(std::size_t index) const
{
    return index < mLines.size() ? mLines[index] : kEmptyLine;
}

int aStringFile::FindLine(const std::wstring& text, bool exact, int start) const
{
    if (start < 0)
        start = 0;
    for (std::size_t i = static_cast<std::size_t>(start); i < mLines.size(); ++i) {
        // The comparison respects case. Without exact, an empty text is found in the first line
        // looked at.
        const bool found = exact ? mLines[i] == text : mLines[i].find(text) != std::wstring::npos;
        if (found)
            return static_cast<int>(i);
    }
    return -1;
}

bool aStringFile::Encode(std::string& bytes) const
{
    bytes.clear();
    const Signature* signature = nullptr;
    if (mEncoding != kEncodingAnsi) {
        for (const auto& s : kSignatures)
            if (s.encoding == mEncoding)
                signature = &s;
        if (!signature)
            return false;
    }
    bool signed_ = false;
    for (std::size_t i = 0; i < mLines.size(); ++i) {
        std::wstring line = mLines[i];
        // The break goes between lines only, so a final line break in a loaded file is not written
        // back.
        if (i + 1 < mLines.size())
            line += L"\r\n";
        std::string encoded;
        switch (mEncoding) {
        case kEncodingAnsi:
            encoded = Platform::FromWide(UpToZero(line), mCodePage);
            break;
        case kEncodingUtf8:
            encoded = Platform::ToUtf8(UpToZero(line));
            break;
        default:
            encoded = Platform::ToUtf16(line, mEncoding == kEncodingUtf16BE);
            break;
        }
        if (encoded.empty())
            continue;
        // The signature waits for the first encoded output. UTF-8 lines "" and "a" give EF BB BF
        // 0D 0A 61, but a single empty line gives no bytes at all, which is what deleteIfEmpty
        // tests for.
        if (signature && !signed_) {
            bytes.append(reinterpret_cast<const char*>(signature->bytes), SignatureLength(*signature));
            signed_ = true;
        }
        bytes += encoded;
    }
    return true;
}

bool aStringFile::SaveToFile(const aPath& path, bool deleteIfEmpty) const
{
    static const std::wstring kPlace = L"Qorv::aFileSystem::aStringFile::SaveToFile(). ";
    if (!aFSCore::GetInstance()) {
        Log::LogError(kPlace + L"File system not created.");
        return false;
    }
    // The encoding is checked before the file is opened, so an unknown one leaves the file untouched.
    std::string bytes;
    if (!Encode(bytes)) {
        Log::LogError(kPlace + L"Signature not find. " + PathText(path));
        return false;
    }
    FileHandlePtr handle;
    if (!aFileSys::OpenWrite(path, handle, kCreateAlways, kAttrNormal)) {
        Log::LogError(kPlace + L"\u0415rror create file " + PathText(path) + L".");
        return false;
    }
    // The handle is closed before the file is deleted. The result is false here too, although
    // nothing failed.
    if (bytes.empty() && deleteIfEmpty) {
        aFileSys::Close(handle);
        aFileSys::DeleteFile(path);
        return false;
    }
    std::uint32_t position = 0;
    const bool written =
        bytes.empty() || aFileSys::Write(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), position);
    // Close runs even after a failed write, so its result is taken separately and not inside the
    // condition below.
    const bool closed = aFileSys::Close(handle);
    // The position must reach the full size, so a partial write is reported as false. With no
    // bytes the write is skipped and 0 equals 0.
    return written && closed && position == bytes.size();
}

} // namespace Qorv::aFileSystem
