#pragma once
// The log file: timestamped UTF-8 lines ("hh:mm:ss.mmm<TAB>text<CR><LF>", time since Open), runs marked
// "<<START_LOG>>" and "<<<END_LOG>>>", old runs trimmed, and an alternate name (qorv_00.log ...) when
// another running copy holds the file. aGameLog is the process's log sink on top of it.
#include "platform/system/instance_lock.h"
#include "qorv/filesystem/a_file_sys_plugin.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_event_connection.h"
#include "qorv/util/a_timer.h"

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>

namespace Qorv::aFileSystem {

class aFSCore;

class aLogFile {
public:
    static constexpr const wchar_t* kStartMarker = L"<<START_LOG>>";
    static constexpr const wchar_t* kEndMarker = L"<<<END_LOG>>>";

    aLogFile() = default;
    aLogFile(const aLogFile&) = delete;
    aLogFile& operator=(const aLogFile&) = delete;
    // Closes the file (writing the end marker).
    virtual ~aLogFile();

    // Opens or creates the log (or an alternate name when the file is held), trims it to whole runs when
    // it has more than maxLines lines, and writes the start marker. True when the marker was written.
    virtual bool Open(const aPath& path, std::uint32_t maxLines);
    virtual bool WriteFormatV(const wchar_t* format, va_list args);
    virtual bool WriteFormat(const wchar_t* format, ...);
    virtual bool WriteLine(const std::wstring& text);
    virtual bool WriteLineA(const std::string& text);
    virtual bool IsOpen() const;
    virtual void Close();

    // The path actually written (the alternate name when the asked one was held); empty when not open.
    aPath GetOpenPath() const;

    // One line as written: time stamp from the milliseconds since Open (hours modulo 60), a tab, the text
    // up to its first zero character, CR LF.
    static std::wstring FormatLine(std::uint32_t elapsedMs, const std::wstring& text);
    // Drops whole runs from the front until at most maxLines are left, as far as the markers allow.
    static void TrimRuns(std::deque<std::wstring>& lines, std::uint32_t maxLines);

protected:
    // Serialises lines, opening and closing; recursive so that a line may be written while it is held.
    mutable std::recursive_mutex mMutex;

private:
    bool WriteBytes(const std::string& bytes);

    aFSCore* mFileSystem = nullptr;
    FileHandlePtr mHandle;
    std::uint32_t mWritePosition = 0;
    aTimer mTimer;
    aPath mOpenPath;
    // Stands in for the share mode of the original: another running copy (or log object) that holds the
    // file makes the next Open take an alternate name.
    Platform::InstanceLock mHold;
};

// The log sink of the application: writes messages and errors into the log file, keeps a transcript of
// the errors and notifies its subscribers of each error (event 0, argument: const std::wstring* text).
// Safe to call from loading threads: writing, the transcript and the notification run under one lock.
class aGameLog : public Log::aLogInterface, public aLogFile, public Utils::aEventSender<aGameLog> {
public:
    static constexpr int kEventError = 0;

    aGameLog() = default;
    ~aGameLog() override;

    void Error(const std::wstring& text) override;
    void Message(const std::wstring& text) override;

    std::wstring GetErrorTranscript() const;

private:
    std::wstring mTranscript;
    bool mNotifying = false; // an error logged by a subscriber is written but not sent again
};

} // namespace Qorv::aFileSystem
