#pragma once
// A text file as an ordered list of lines, with the encoding it was read in. Reading recognises a
// leading byte-order mark (the signature); writing joins the lines with CR LF and puts the signature of
// the file's encoding in front.
#include "qorv/filesystem/a_path.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace Qorv::aFileSystem {

class aMemFile;

class aStringFile {
public:
    enum Encoding : int {
        kEncodingAnsi = 0,    // single-byte text in a code page
        kEncodingUtf8 = 1,
        kEncodingUtf16LE = 2,
        kEncodingUtf16BE = 3,
    };

    aStringFile() = default;
    virtual ~aStringFile() = default;

    // Reads the whole file and appends its lines; false when the file cannot be read.
    bool LoadFromFile(const aPath& path, bool skipEmpty, int codePage);
    // Decodes the bytes and appends the lines; always true. The encoding becomes the detected one (an
    // empty stream changes nothing) and the code page the one passed in.
    bool LoadFromStream(const aMemFile& file, bool skipEmpty, int codePage);
    bool LoadFromBytes(const std::uint8_t* bytes, std::size_t size, bool skipEmpty, int codePage);

    // Splits the text at CR LF, CR or LF and inserts the lines before the line at the index (the line
    // count appends). False, inserting nothing, when the index is past the line count.
    bool InsertText(const std::wstring& text, std::size_t index, bool skipEmpty);
    // The same for narrow text in the file's code page.
    bool InsertAnsiText(const std::string& text, std::size_t index, bool skipEmpty);

    // The line, or a shared empty string past the end.
    const std::wstring& GetLine(std::size_t index) const;
    // The first line at or after the start that equals (exact) or contains the text; -1 when none.
    int FindLine(const std::wstring& text, bool exact, int start) const;
    std::size_t GetLineCount() const { return mLines.size(); }
    const std::deque<std::wstring>& GetLines() const { return mLines; }
    std::deque<std::wstring>& GetLines() { return mLines; }
    void AddLine(const std::wstring& line) { mLines.push_back(line); }
    void Clear() { mLines.clear(); }

    // Writes the lines in the file's encoding, replacing the file. When the text encodes to nothing and
    // deleteIfEmpty is set, the file is deleted instead and the result is false.
    bool SaveToFile(const aPath& path, bool deleteIfEmpty) const;

    int GetEncoding() const { return mEncoding; }
    void SetEncoding(int encoding) { mEncoding = encoding; }
    int GetCodePage() const { return mCodePage; }
    void SetCodePage(int codePage) { mCodePage = codePage; }

    // The bytes SaveToFile writes (signature included).
    bool Encode(std::string& bytes) const;

private:
    std::deque<std::wstring> mLines;
    int mEncoding = kEncodingUtf8;
    int mCodePage = 0; // 0: the system ANSI code page
};

// The encoding a buffer's signature names, and the signature's length (0 and encoding 0 when there is
// none). A buffer that ends inside a signature counts as that encoding, with the signature cut to the
// buffer's length.
int DetectEncoding(const std::uint8_t* bytes, std::size_t length, int& signatureLength);

} // namespace Qorv::aFileSystem
