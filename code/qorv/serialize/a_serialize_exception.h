#pragma once
// The save archive's exception: a numbered code and a text (a path, an entity name or empty). Thrown by
// value, caught by reference; GetText builds the message.
#include <exception>
#include <string>

namespace Qorv::aSerialize {

enum EXCEPTIONS : int {
    EXC_OPERATION_NOT_FINISHED = 0, // "The previous operation has not been finished."
    EXC_NO_OPERATION = 1,           // "There is no current operation."
    EXC_OPEN_FILE = 2,              // "Error opening file: '<text>'."
    EXC_CRC_FAILED = 3,             // "CRC failed in file: '<text>'."
    EXC_SIZE_TYPE = 4,              // "Error in size type, possible variables order violating."
    EXC_STATIC_SIZE = 5,            // "Changed size of static array."
    EXC_NO_MORE_DATA = 6,           // "There is no more data in saved object."
    EXC_DATA_NOT_CLAIMED = 7,       // "Not all data has been claimed from saved object."
    EXC_NO_MORE_CHILDREN = 8,       // "There are no more saved child objects."
    EXC_CHILDREN_NOT_CLAIMED = 9,   // "Not all child objects has been claimed from saved object."
    EXC_ENTITY_NOT_FOUND = 10,      // "Entity '<text>' not found."
    EXC_LOAD_OBJECT_NOT_EXIST = 11, // "Load object '<text>' not exist."
    EXC_CREATE_FILE = 12,           // "Error creating file: '<text>'."
};

class aSerializeException : public std::exception {
public:
    explicit aSerializeException(EXCEPTIONS code, std::wstring text = {});

    EXCEPTIONS GetCode() const { return mCode; }
    // The path, entity name or empty text the exception was raised with.
    const std::wstring& GetParam() const { return mText; }
    // The message for the code; empty for an unknown code.
    std::wstring GetText() const;
    // The message as UTF-8.
    const char* what() const noexcept override;

private:
    EXCEPTIONS mCode;
    std::wstring mText;
    std::string mWhat;
};

} // namespace Qorv::aSerialize
