#pragma once
// Typed notifications between objects. A sender of class S raises numbered events; a receiver of class R
// connects one of its member functions to that sender (or to every sender of class S through the
// class-wide list). A connection is shared by both sides, so either side may go first.
//
// Thread safety: every list has its own lock, which is never held while a handler runs, so handlers may
// connect, send or log. Removing dormant connections from a list is deferred while another walk of the
// same list is in progress. A receiver's destructor waits for a call into it that is running on another
// thread, and no call reaches it afterwards.
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace Qorv::Utils {

class aEventReceiver;
class aEventSenderBase;

class aEventConnectionBase {
public:
    virtual ~aEventConnectionBase() = default;
    aEventConnectionBase(const aEventConnectionBase&) = delete;
    aEventConnectionBase& operator=(const aEventConnectionBase&) = delete;

    // Calls the handler when the filter accepts the event and the receiver still exists.
    virtual void Invoke(aEventSenderBase* sender, int event, void* argument) = 0;

    // The receiver, or null once it has been destroyed.
    aEventReceiver* GetReceiver() const
    {
        std::lock_guard lock(mCallMutex);
        return mReceiver;
    }

protected:
    explicit aEventConnectionBase(aEventReceiver* receiver) : mReceiver(receiver) {}

    // Held while the handler runs and while the receiver link changes. Recursive: a handler may
    // destroy its own receiver or remove its own connection.
    mutable std::recursive_mutex mCallMutex;
    aEventReceiver* mReceiver;

private:
    friend class aEventReceiver;
    friend class aEventSenderBase;
};

using aEventConnectionPtr = std::shared_ptr<aEventConnectionBase>;

// A sender's (or a class-wide) list of connection handles.
class aEventConnectionList {
public:
    aEventConnectionList() = default;
    aEventConnectionList(const aEventConnectionList&) = delete;
    aEventConnectionList& operator=(const aEventConnectionList&) = delete;

    void Append(aEventConnectionPtr handle)
    {
        std::lock_guard lock(mMutex);
        mItems.push_back(std::move(handle));
    }

    // Walks the list from its first handle: a handle held by nobody else is dropped without a call;
    // any other is invoked. Handles appended during the walk are reached by the same walk.
    void Send(aEventSenderBase* sender, int event, void* argument)
    {
        std::unique_lock lock(mMutex);
        ++mWalkers;
        for (auto it = mItems.begin(); it != mItems.end(); ++it) {
            if (!*it)
                continue;
            if (it->use_count() == 1) {
                it->reset();
                mHasHoles = true;
                continue;
            }
            aEventConnectionPtr handle = *it;
            lock.unlock();
            handle->Invoke(sender, event, argument);
            handle.reset();
            lock.lock();
        }
        if (--mWalkers == 0 && mHasHoles) {
            mItems.remove(nullptr);
            mHasHoles = false;
        }
    }

    // Removes every handle and hands them to the caller.
    std::list<aEventConnectionPtr> TakeAll()
    {
        std::lock_guard lock(mMutex);
        std::list<aEventConnectionPtr> taken;
        for (auto& handle : mItems)
            if (handle)
                taken.push_back(std::move(handle));
        if (mWalkers == 0)
            mItems.clear();
        else
            mHasHoles = true;
        return taken;
    }

    // The number of handles in the list, dormant ones included.
    std::size_t Size() const
    {
        std::lock_guard lock(mMutex);
        std::size_t count = 0;
        for (const auto& handle : mItems)
            if (handle)
                ++count;
        return count;
    }

private:
    mutable std::mutex mMutex;
    std::list<aEventConnectionPtr> mItems;
    int mWalkers = 0;      // walks in progress; nodes are only erased when none is
    bool mHasHoles = false; // some node was emptied during a walk
};

// Mix-in base of an object that receives events. Copies start without connections.
class aEventReceiver {
public:
    aEventReceiver() = default;
    aEventReceiver(const aEventReceiver&) {}
    aEventReceiver& operator=(const aEventReceiver&) { return *this; }

    virtual ~aEventReceiver() { DisconnectAll(); }

    // Detaches every connection (waiting for a call into this receiver that runs on another thread) and
    // releases them; the senders drop them at their next send. The destructor does this; a receiver that
    // other threads may call should also do it first thing in its own destructor, while it is whole.
    void DisconnectAll()
    {
        std::list<aEventConnectionPtr> connections;
        {
            std::lock_guard lock(mMutex);
            connections.swap(mConnections);
        }
        for (const auto& handle : connections) {
            std::lock_guard call(handle->mCallMutex);
            handle->mReceiver = nullptr;
        }
    }

    // Removes every handle of the same connection from this receiver's list.
    void RemoveConnection(const aEventConnectionPtr& handle)
    {
        std::lock_guard lock(mMutex);
        mConnections.remove(handle);
    }

    std::size_t GetConnectionCount() const
    {
        std::lock_guard lock(mMutex);
        return mConnections.size();
    }

private:
    template <class S>
    friend class aEventSender;

    void AddConnection(aEventConnectionPtr handle)
    {
        std::lock_guard lock(mMutex);
        mConnections.push_back(std::move(handle));
    }

    mutable std::mutex mMutex;
    std::list<aEventConnectionPtr> mConnections;
};

// Base of every sender: its own list of connections. Copies start without connections.
class aEventSenderBase {
public:
    aEventSenderBase() = default;
    aEventSenderBase(const aEventSenderBase&) {}
    aEventSenderBase& operator=(const aEventSenderBase&) { return *this; }

    // Asks each live receiver to forget its connection to this sender, then releases the handles.
    virtual ~aEventSenderBase()
    {
        for (const auto& handle : mConnections.TakeAll()) {
            if (handle.use_count() == 1)
                continue;
            std::lock_guard call(handle->mCallMutex);
            if (handle->mReceiver)
                handle->mReceiver->RemoveConnection(handle);
        }
    }

    aEventConnectionList& GetConnections() { return mConnections; }

protected:
    aEventConnectionList mConnections;
};

template <class S>
class aEventSender;

template <class R, class S>
class aEventConnection : public aEventConnectionBase {
public:
    using Handler = std::function<void(R*, S*, int, void*)>;

    aEventConnection(int filter, R* receiver, Handler handler)
        : aEventConnectionBase(receiver), mFilter(filter), mHandler(std::move(handler))
    {
    }

    void Invoke(aEventSenderBase* sender, int event, void* argument) override
    {
        if (mFilter != -1 && mFilter != event)
            return;
        std::lock_guard call(mCallMutex);
        if (!mReceiver)
            return;
        S* source = sender ? static_cast<S*>(static_cast<aEventSender<S>*>(sender)) : nullptr;
        mHandler(static_cast<R*>(mReceiver), source, event, argument);
    }

    int GetFilter() const { return mFilter; }

private:
    int mFilter; // -1 accepts every event
    Handler mHandler;
};

// Base of a sending class S (S derives from aEventSender<S>).
template <class S>
class aEventSender : public aEventSenderBase {
public:
    // Connects a receiver's handler to this sender. The handler is a member function of R (or of a base
    // of R) taking (S*, int event, void* argument), or any callable taking (R*, S*, int, void*). The
    // returned handle serves RemoveConnection; a caller that keeps it keeps the connection in the list
    // (never called once the receiver is gone) until it lets go.
    template <class R, class F>
    aEventConnectionPtr Connect(R* receiver, F handler, int filter = -1)
    {
        return MakeConnection(mConnections, receiver, std::move(handler), filter);
    }

    // Connects a receiver to every sender of class S.
    template <class R, class F>
    static aEventConnectionPtr ConnectStatic(R* receiver, F handler, int filter = -1)
    {
        return MakeConnection(StaticConnections(), receiver, std::move(handler), filter);
    }

    // The class-wide list of S, made on first use and kept until the program ends.
    static aEventConnectionList& StaticConnections()
    {
        static aEventConnectionList list;
        return list;
    }

    static void SendToAll(aEventSenderBase* sender, aEventConnectionList& list, int event, void* argument)
    {
        list.Send(sender, event, argument);
    }

protected:
    // Raises an event: the class-wide subscribers first, then this sender's own.
    void SendEvent(int event, void* argument)
    {
        SendToAll(this, StaticConnections(), event, argument);
        SendToAll(this, mConnections, event, argument);
    }

private:
    template <class R, class F>
    static aEventConnectionPtr MakeConnection(aEventConnectionList& list, R* receiver, F handler, int filter)
    {
        static_assert(std::is_base_of_v<aEventReceiver, R>, "the receiver must derive from aEventReceiver");
        typename aEventConnection<R, S>::Handler call =
            [handler = std::move(handler)](R* r, S* s, int event, void* argument) {
                std::invoke(handler, r, s, event, argument);
            };
        auto handle = std::make_shared<aEventConnection<R, S>>(filter, receiver, std::move(call));
        static_cast<aEventReceiver*>(receiver)->AddConnection(handle);
        list.Append(handle);
        return handle;
    }
};

} // namespace Qorv::Utils
