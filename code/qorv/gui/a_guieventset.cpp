/*
 * Keeps the subscribers of each named event and calls them so that handlers may subscribe,
 * unsubscribe or destroy the event while it is firing. EventSet finds the Event by name and Fire
 * walks its entries; meanwhile Unsubscribe only marks entries, and Compact deletes them once
 * mFiring is back at 0. The shared mAlive flag tells a running Fire that its event is gone.
 */
#include "qorv/gui/a_guieventset.h"

#include "qorv/log/a_log.h"

#include <algorithm>

namespace Qorv::GUI {

namespace {

// What SubscribeEvent returns for a name that has no event: disconnecting it does nothing.
EventConnection& NullConnection()
{
    static EventConnection connection(nullptr, nullptr);
    return connection;
}

} // namespace

void EventConnection::Disconnect()
{
    // This may delete the connection itself, so no member is touched after the call.
    if (mEvent) mEvent->Unsubscribe(mSubscriber);
}

Event::Event(std::wstring name) : mName(std::move(name)) {}

Event::~Event()
{
    *mAlive = false; // a Fire running below this call stops touching the event
}

EventConnection* Event::Subscribe(std::unique_ptr<SubscriberInterface> subscriber)
{
    if (!subscriber) return &NullConnection();
    auto entry = std::make_unique<Entry>();
    // The raw pointer is taken before the next line moves the subscriber away. The entry then owns
    // both objects, so they are deleted together.
    entry->connection = std::make_unique<EventConnection>(this, subscriber.get());
    entry->subscriber = std::move(subscriber);
    EventConnection* connection = entry->connection.get();
    mEntries.push_back(std::move(entry));
    return connection;
}

void Event::Unsubscribe(SubscriberInterface* subscriber)
{
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [subscriber](const auto& entry) {
        return !entry->removed && entry->subscriber.get() == subscriber;
    });
    if (found == mEntries.end()) return;
    if (mFiring > 0) {
        (*found)->removed = true; // deleted when the outermost Fire ends
        return;
    }
    mEntries.erase(found);
}

void Event::Fire(EventArgs& args)
{
    // This copy keeps the flag readable after the event, and its mAlive member, are destroyed.
    const std::shared_ptr<bool> alive = mAlive;
    ++mFiring;
    // The count is fixed before the first call, so handlers added meanwhile wait for the next
    // Fire. Entries are never erased while firing, so the indices stay valid.
    const std::size_t count = mEntries.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The entry has its own allocation, so the reference holds even if a handler subscribes
        // and the vector grows.
        Entry& entry = *mEntries[i];
        if (entry.removed) continue;
        const bool handled = (*entry.subscriber)(args);
        // Once the event is destroyed, even mFiring must not be touched, so the function leaves at
        // once.
        if (!*alive) return;
        args.handled = args.handled || handled;
    }
    if (--mFiring == 0) Compact();
}

std::size_t Event::GetSubscriberCount() const
{
    return static_cast<std::size_t>(
        std::count_if(mEntries.begin(), mEntries.end(), [](const auto& entry) { return !entry->removed; }));
}

void Event::Compact()
{
    std::erase_if(mEntries, [](const auto& entry) { return entry->removed; });
}

EventSet::~EventSet() = default;

void EventSet::AddEvent(const std::wstring& name)
{
    if (mEvents.count(name)) {
        Log::LogError(L"EventSet::AddEvent - event " + name + L" already exists");
        return;
    }
    mEvents.emplace(name, std::make_unique<Event>(name));
}

EventConnection* EventSet::SubscribeEvent(const std::wstring& name, std::unique_ptr<SubscriberInterface> subscriber)
{
    Event* event = FindEvent(name);
    if (!event) {
        Log::LogError(L"EventSet::SubscribeEvent - event " + name + L" not found");
        return &NullConnection(); // the subscriber is deleted here, not leaked
    }
    return event->Subscribe(std::move(subscriber));
}

bool EventSet::LaunchEvent(std::wstring_view name, EventArgs& args)
{
    Event* event = FindEvent(name);
    if (!event) {
        Log::LogError(L"EventSet::LaunchEvent - event '" + std::wstring(name) + L"' not found");
        return args.handled;
    }
    event->Fire(args);
    // Only args is read after Fire, because a handler may have destroyed this set.
    return args.handled;
}

Event* EventSet::FindEvent(std::wstring_view name) const
{
    const auto found = mEvents.find(name);
    return found == mEvents.end() ? nullptr : found->second.get();
}

} // namespace Qorv::GUI
