/*
 * Lets a test read back what the code under test logged. Construction swaps this sink in and
 * destruction puts the previous one back, so nested captures must end in reverse order. Lines are
 * stored and not passed on to the previous sink. One mutex guards both lists, since logging may
 * come from several threads.
 */
#pragma once
// A log sink that records every line, installed for the lifetime of the object.
#include "qorv/log/a_log.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace QorvTest {

class CaptureLog : public Qorv::Log::aLogInterface {
public:
    // The old sink is saved before the switch, and the body runs after all members are built, so a
    // line arriving at once finds the mutex and lists ready.
    CaptureLog() : mPrevious(Qorv::Log::GetLogInterface()) { Qorv::Log::SetLogInterface(this); }
    ~CaptureLog() override { Qorv::Log::SetLogInterface(mPrevious); }
    CaptureLog(const CaptureLog&) = delete;
    CaptureLog& operator=(const CaptureLog&) = delete;

    void Error(const std::wstring& text) override
    {
        std::lock_guard lock(mMutex);
        errors.push_back(text);
    }
    void Message(const std::wstring& text) override
    {
        std::lock_guard lock(mMutex);
        messages.push_back(text);
    }

    // True when some error line contains the text.
    bool HasError(const std::wstring& part) const
    {
        std::lock_guard lock(mMutex);
        for (const auto& e : errors)
            if (e.find(part) != std::wstring::npos) return true;
        return false;
    }
    // The error lines that contain the text.
    std::size_t CountErrors(const std::wstring& part) const
    {
        // Counts lines, not occurrences: a line holding the text twice adds one.
        std::lock_guard lock(mMutex);
        std::size_t count = 0;
        for (const auto& e : errors)
            if (e.find(part) != std::wstring::npos) ++count;
        return count;
    }
    bool HasMessage(const std::wstring& part) const
    {
        std::lock_guard lock(mMutex);
        for (const auto& m : messages)
            if (m.find(part) != std::wstring::npos) return true;
        return false;
    }
    void Clear()
    {
        std::lock_guard lock(mMutex);
        errors.clear();
        messages.clear();
    }

    // Tests read these lists directly and without the lock, so do that only while no other thread
    // is logging.
    std::vector<std::wstring> errors;
    std::vector<std::wstring> messages;

private:
    Qorv::Log::aLogInterface* mPrevious;
    mutable std::mutex mMutex;
};

} // namespace QorvTest
