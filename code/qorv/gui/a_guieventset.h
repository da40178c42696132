#pragma once
// Named GUI events and how code binds to them. A widget owns one Event per name (EventSet); code
// subscribes a handler (a binder) to a name and gets an EventConnection back; firing calls every
// handler once and ORs their results into the arguments' `handled` flag (a result never stops the
// other handlers). Handlers are called in the order they subscribed.
//
//     widget->SubscribeEvent(L"Click", this, &CMainMenu::OnPlayClicked);   // bool OnPlayClicked(const EventArgs&)
//
// The event owns its binders and connections: Disconnect (or Event::Unsubscribe) deletes both.
// Main thread only.
#include "qorv/util/a_text_utils.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Qorv::GUI {

class Widget;

// Mouse buttons of MouseEventArgs::button.
enum MouseButton : int32_t { MouseLeft = 0, MouseRight = 1, MouseMiddle = 2, MouseNone = 3 };

// Modifier bits of the mouse and keyboard arguments.
enum KeyModifier : uint32_t {
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
    ModCapsLock = 8,
    ModScrollLock = 16,
    ModNumLock = 32,
};

struct EventArgs {
    virtual ~EventArgs() = default;
    // False when an event starts; after firing, the OR of every handler's result.
    bool handled = false;
};

struct WidgetEventArgs : EventArgs {
    WidgetEventArgs() = default;
    explicit WidgetEventArgs(Widget* w) : widget(w) {}
    Widget* widget = nullptr; // the widget the event concerns
};

struct MouseEventArgs : WidgetEventArgs {
    using WidgetEventArgs::WidgetEventArgs;
    uint32_t modifiers = 0;
    int32_t button = MouseNone;
    float wheel = 0.0f; // wheel steps: the raw delta / 120
    int32_t x = 0;      // pointer relative to the widget's top-left corner on screen
    int32_t y = 0;
    int32_t dx = 0; // pointer movement since the previous frame
    int32_t dy = 0;
};

struct KeybEventArgs : WidgetEventArgs {
    using WidgetEventArgs::WidgetEventArgs;
    uint32_t modifiers = 0;
    uint32_t scanCode = 0;   // DirectInput scan code
    uint16_t character = 0;  // the key's character, 0 when none
};

// A handler: takes the arguments, answers whether it handled the event.
class SubscriberInterface {
public:
    virtual bool operator()(const EventArgs& args) = 0;
    virtual ~SubscriberInterface() = default;
};

// A free function (or any callable).
class _freeBinder : public SubscriberInterface {
public:
    using Function = std::function<bool(const EventArgs&)>;
    explicit _freeBinder(Function function) : mFunction(std::move(function)) {}
    bool operator()(const EventArgs& args) override { return mFunction ? mFunction(args) : false; }

private:
    Function mFunction;
};

// A member function of a receiving object. The receiver must outlive the binding (disconnect first).
template <class T>
class _memberBinder : public SubscriberInterface {
public:
    using Method = bool (T::*)(const EventArgs&);
    _memberBinder(T* object, Method method) : mObject(object), mMethod(method) {}
    bool operator()(const EventArgs& args) override { return (mObject->*mMethod)(args); }

private:
    T* mObject;
    Method mMethod;
};

class Event;

// The tie between an event and one subscriber, owned by the event.
class EventConnection {
public:
    EventConnection(Event* event, SubscriberInterface* subscriber) : mEvent(event), mSubscriber(subscriber) {}

    Event* GetEvent() const { return mEvent; }
    SubscriberInterface* GetSubscriber() const { return mSubscriber; }
    // Unsubscribes when the connection has an event; the connection object is gone afterwards. A
    // connection without event (from a subscription to a missing name) does nothing.
    void Disconnect();

private:
    Event* mEvent;
    SubscriberInterface* mSubscriber;
};

class Event {
public:
    explicit Event(std::wstring name);
    virtual ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    const std::wstring& GetName() const { return mName; }
    // Takes the subscriber; returns its new connection.
    EventConnection* Subscribe(std::unique_ptr<SubscriberInterface> subscriber);
    // Deletes the subscriber and its connection; nothing for an unknown subscriber. Safe inside Fire.
    void Unsubscribe(SubscriberInterface* subscriber);
    // Calls every subscriber once (those added during the call are not) and ORs the results into
    // args.handled. A handler may unsubscribe handlers or destroy the event's owner.
    void Fire(EventArgs& args);
    std::size_t GetSubscriberCount() const;

private:
    struct Entry {
        std::unique_ptr<SubscriberInterface> subscriber;
        std::unique_ptr<EventConnection> connection;
        bool removed = false;
    };
    void Compact();

    std::wstring mName;
    std::vector<std::unique_ptr<Entry>> mEntries;
    int mFiring = 0;
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

class EventSet {
public:
    EventSet() = default;
    virtual ~EventSet();
    EventSet(const EventSet&) = delete;
    EventSet& operator=(const EventSet&) = delete;

    // Creates the named event; an existing name is logged and keeps its event.
    void AddEvent(const std::wstring& name);
    bool IsEventPresent(std::wstring_view name) const { return mEvents.find(name) != mEvents.end(); }
    // Hands the subscriber to the named event. For a name that is not registered the subscriber is
    // deleted, the miss is logged and a connection without event is returned (never null).
    EventConnection* SubscribeEvent(const std::wstring& name, std::unique_ptr<SubscriberInterface> subscriber);
    template <class T>
    EventConnection* SubscribeEvent(const std::wstring& name, T* object, bool (T::*method)(const EventArgs&))
    {
        return SubscribeEvent(name, std::make_unique<_memberBinder<T>>(object, method));
    }
    EventConnection* SubscribeEvent(const std::wstring& name, _freeBinder::Function function)
    {
        return SubscribeEvent(name, std::make_unique<_freeBinder>(std::move(function)));
    }
    // Fires the named event; returns args.handled. An unregistered name is logged.
    bool LaunchEvent(std::wstring_view name, EventArgs& args);

protected:
    Event* FindEvent(std::wstring_view name) const;

private:
    std::map<std::wstring, std::unique_ptr<Event>, Text::map_nocase_compare> mEvents;
};

} // namespace Qorv::GUI
