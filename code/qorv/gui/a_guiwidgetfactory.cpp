/*
 * Implements one shared registry that maps class words to creator functions and builds widgets by
 * looking those words up.
 */
#include "qorv/gui/a_guiwidgetfactory.h"

#include "qorv/log/a_log.h"

namespace Qorv::GUI {

WidgetFactory& WidgetFactory::Get()
{
    static WidgetFactory factory;
    return factory;
}

bool WidgetFactory::Register(const std::wstring& classWord, Creator creator)
{
    // An empty std::function is refused here, because calling it in NewWidget would throw
    // std::bad_function_call.
    if (!creator) return false;
    return mCreators.emplace(classWord, std::move(creator)).second;
}

std::unique_ptr<Widget> WidgetFactory::NewWidget(const std::wstring& classWord, const std::wstring& name) const
{
    const auto found = mCreators.find(classWord);
    if (found != mCreators.end()) return found->second(name);
    Log::LogMessage(L"WidgetFactory::NewWidget - cannot create widget '" + name + L"' of unregistered class " +
                    classWord);
    return nullptr;
}

} // namespace Qorv::GUI
