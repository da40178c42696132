/*
 * Builds the message of a save-archive error from its code and text, and keeps it as UTF-8 so that
 * what() can return a pointer without allocating.
 */
#include "qorv/serialize/a_serialize_exception.h"

#include "platform/system/text.h"

namespace Qorv::aSerialize {

// GetText already runs here and reads mCode and mText, so both must stay declared before mWhat:
// members are initialised in declaration order, not in the order of this list.
aSerializeException::aSerializeException(EXCEPTIONS code, std::wstring text)
    : mCode(code), mText(std::move(text)), mWhat(Platform::ToUtf8(GetText()))
{
}

std::wstring aSerializeException::GetText() const
{
    switch (mCode) {
    case EXC_OPERATION_NOT_FINISHED: return L"The previous operation has not been finished.";
    case EXC_NO_OPERATION: return L"There is no current operation.";
    case EXC_OPEN_FILE: return L"Error opening file: '" + mText + L"'.";
    case EXC_CRC_FAILED: return L"CRC failed in file: '" + mText + L"'.";
    case EXC_SIZE_TYPE: return L"Error in size type, possible variables order violating.";
    case EXC_STATIC_SIZE: return L"Changed size of static array.";
    case EXC_NO_MORE_DATA: return L"There is no more data in saved object.";
    case EXC_DATA_NOT_CLAIMED: return L"Not all data has been claimed from saved object.";
    case EXC_NO_MORE_CHILDREN: return L"There are no more saved child objects.";
    case EXC_CHILDREN_NOT_CLAIMED: return L"Not all child objects has been claimed from saved object.";
    case EXC_ENTITY_NOT_FOUND: return L"Entity '" + mText + L"' not found.";
    case EXC_LOAD_OBJECT_NOT_EXIST: return L"Load object '" + mText + L"' not exist.";
    case EXC_CREATE_FILE: return L"Error creating file: '" + mText + L"'.";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return {};
}

const char* aSerializeException::what() const noexcept
{
    // The pointer is good only while this exception object lives and is not assigned to.
    return mWhat.c_str();
}

} // namespace Qorv::aSerialize
