#pragma once
// The process-wide registry from a layout's class word ("statictext", "window", ...) to a creator of
// that widget class; words ignore case. Every widget class registers its word in its own source file
// at static initialisation:
//
//     QORV_GUI_REGISTER_WIDGET(L"statictext", StaticText);   // in a_guistatictext.cpp, namespace Qorv::GUI
//
// The factory is made on first use, so registration order does not matter. Main thread only after
// static initialisation.
#include "qorv/gui/a_guiwidget.h"
#include "qorv/util/a_text_utils.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Qorv::GUI {

class WidgetFactory {
public:
    using Creator = std::function<std::unique_ptr<Widget>(const std::wstring& name)>;

    static WidgetFactory& Get();
    virtual ~WidgetFactory() = default;
    WidgetFactory(const WidgetFactory&) = delete;
    WidgetFactory& operator=(const WidgetFactory&) = delete;

    // False, changing nothing, when the word is registered already.
    bool Register(const std::wstring& classWord, Creator creator);
    bool IsRegistered(const std::wstring& classWord) const { return mCreators.count(classWord) != 0; }
    // A new widget for the caller; null, with a message line, for a word that is not registered.
    std::unique_ptr<Widget> NewWidget(const std::wstring& classWord, const std::wstring& name) const;

private:
    WidgetFactory() = default;

    std::map<std::wstring, Creator, Text::map_nocase_compare> mCreators;
};

// Registers a class whose constructor takes the widget's name.
template <class T>
bool RegisterWidgetClass(const wchar_t* classWord)
{
    return WidgetFactory::Get().Register(classWord, [](const std::wstring& name) -> std::unique_ptr<Widget> {
        return std::make_unique<T>(name);
    });
}

} // namespace Qorv::GUI

#define QORV_GUI_REGISTER_WIDGET_JOIN2(a, b) a##b
#define QORV_GUI_REGISTER_WIDGET_JOIN(a, b) QORV_GUI_REGISTER_WIDGET_JOIN2(a, b)
// At namespace scope of the class's source file.
#define QORV_GUI_REGISTER_WIDGET(word, Class)                                                            \
    [[maybe_unused]] static const bool QORV_GUI_REGISTER_WIDGET_JOIN(kWidgetRegistered_, __COUNTER__) =     \
        ::Qorv::GUI::RegisterWidgetClass<Class>(word)
