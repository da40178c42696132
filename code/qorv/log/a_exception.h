#pragma once
// The engine's exception: thrown by failed hard assertions (singleton guard, resource manager state
// checks). Its text is built by FormatExceptionText.
#include <stdexcept>
#include <string>

namespace Qorv {

class aException : public std::runtime_error {
public:
    explicit aException(const std::string& text) : std::runtime_error(text) {}
};

// Writes "%s%s\n%s%s %s" (header, message, catch header, place, location) into a narrow text of at most
// 4095 characters. Header "Application generated exception!\n" and catch header "\nCatch stack:\n" are
// left out when the message already starts with "App".
std::string FormatExceptionText(const std::string& message, const std::string& place,
                                const std::string& location);

} // namespace Qorv
