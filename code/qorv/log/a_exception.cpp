/*
 * Joins message, place and location into one exception text through a fixed buffer.
 */
#include "qorv/log/a_exception.h"

#include <cstdio>

namespace Qorv {

std::string FormatExceptionText(const std::string& message, const std::string& place,
                                const std::string& location)
{
    // A message shorter than three characters, even an empty one, compares unequal and gets both
    // headers.
    const bool app = message.compare(0, 3, "App") == 0;
    const char* header = app ? "" : "Application generated exception!\n";
    const char* catchHeader = app ? "" : "\nCatch stack:\n";
    char buffer[4096];
    std::snprintf(buffer, sizeof buffer, "%s%s\n%s%s %s", header, message.c_str(), catchHeader,
                  place.c_str(), location.c_str());
    return buffer;
}

} // namespace Qorv
