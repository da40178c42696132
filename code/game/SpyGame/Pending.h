#pragma once
// Marks the body of an operation whose owning subsystem has not been written yet. The first call at each
// site logs "<function>(). Not built yet." once; the operation then returns its neutral value. Every use
// is a placeholder to be replaced by the real operation: `grep -rn SPY_PENDING code/game` lists them.
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

#define SPY_PENDING()                                                                                  \
    do {                                                                                               \
        static bool spyPendingLogged = false;                                                          \
        if (!spyPendingLogged) {                                                                       \
            spyPendingLogged = true;                                                                   \
            ::Qorv::Log::LogError(::Qorv::Text::ToWide(QORV_FUNCTION_NAME) + L"(). Not built yet.");    \
        }                                                                                              \
    } while (false)
