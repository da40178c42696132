/*
 * Checks how events travel from senders to receivers and what happens to a connection when either
 * end goes away. A send walks the list shared by the whole sender class first and then the
 * sender's own list. A connection whose receiver is gone or has removed it stays in the sender's
 * list as a dormant entry until a later send drops it, so the tests send once more before they
 * check list sizes. The class-wide list is static and carries over from test to test.
 */
#include "qorv/util/a_event_connection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Qorv::Utils;

namespace {

struct Sender : aEventSender<Sender> {
    void Raise(int event, void* argument = nullptr) { SendEvent(event, argument); }
    // Hands the sender's own list straight to SendToAll, so class-wide receivers are left out.
    void RaiseOwnOnly(int event) { SendToAll(this, mConnections, event, nullptr); }
};

// Records each call so that tests can check count, sender, event and, through a journal shared by
// several receivers, the order among them.
struct Receiver : aEventReceiver {
    explicit Receiver(std::vector<std::string>* journal = nullptr, std::string name = "")
        : mJournal(journal), mName(std::move(name))
    {
    }
    void OnEvent(Sender* sender, int event, void*)
    {
        ++mCalls;
        mLastSender = sender;
        mEvents.push_back(event);
        if (mJournal)
            mJournal->push_back(mName);
    }
    std::vector<std::string>* mJournal;
    std::string mName;
    int mCalls = 0;
    Sender* mLastSender = nullptr;
    std::vector<int> mEvents;
};

// The class-wide list outlives every test: empty it through receivers that go away.
void DrainStaticList()
{
    // A send from a fresh sender is enough, because the class-wide list is walked for any sender.
    // It drops dormant entries only: call this after the class-wide receivers are destroyed, as a
    // live one would get event -100 and stay in the list.
    Sender flush;
    flush.Raise(-100);
}

} // namespace

TEST(EventConnection, ReceiverDestroyedFirstIsNotCalledAndLeavesTheSenderList)
{
    Sender sender;
    auto receiver = std::make_unique<Receiver>();
    sender.Connect(receiver.get(), &Receiver::OnEvent);
    Receiver survivor;
    sender.Connect(&survivor, &Receiver::OnEvent);
    EXPECT_EQ(sender.GetConnections().Size(), 2u);

    receiver.reset();
    EXPECT_EQ(sender.GetConnections().Size(), 2u); // dormant until the next send
    sender.Raise(1);
    EXPECT_EQ(sender.GetConnections().Size(), 1u);
    EXPECT_EQ(survivor.mCalls, 1);
    EXPECT_EQ(survivor.mLastSender, &sender);
}

TEST(EventConnection, SenderDestroyedFirstLeavesTheReceiverListEmpty)
{
    Receiver receiver;
    {
        // Both senders die at the end of this block while the receiver lives on, so its count must
        // go from 2 to 0 without any send.
        Sender sender;
        sender.Connect(&receiver, &Receiver::OnEvent);
        Sender other;
        other.Connect(&receiver, &Receiver::OnEvent);
        EXPECT_EQ(receiver.GetConnectionCount(), 2u);
    }
    EXPECT_EQ(receiver.GetConnectionCount(), 0u);
}

TEST(EventConnection, FilterSelectsTheEvents)
{
    struct Case {
        int filter;
        int event;
        bool called;
    };
    // A filter of -1 lets events 0 and 7 through, while 3 lets 3 through and stops 2.
    const Case cases[] = {{3, 2, false}, {3, 3, true}, {-1, 0, true}, {-1, 7, true}, {0, 0, true}};
    for (const auto& c : cases) {
        Sender sender;
        Receiver receiver;
        sender.Connect(&receiver, &Receiver::OnEvent, c.filter);
        sender.Raise(c.event);
        EXPECT_EQ(receiver.mCalls, c.called ? 1 : 0) << "filter " << c.filter << " event " << c.event;
    }
}

TEST(EventConnection, ClassWideConnectionsComeFirstThenOwnInConnectionOrder)
{
    std::vector<std::string> journal;
    Sender sender;
    {
        Receiver own1(&journal, "own1"), wide1(&journal, "wide1"), own2(&journal, "own2"),
            wide2(&journal, "wide2");
        // Own and class-wide connections are made in turn, so a plain order of connection would
        // give own1, wide1, own2, wide2 and fail the check below.
        sender.Connect(&own1, &Receiver::OnEvent);
        Sender::ConnectStatic(&wide1, &Receiver::OnEvent);
        sender.Connect(&own2, &Receiver::OnEvent);
        Sender::ConnectStatic(&wide2, &Receiver::OnEvent);

        sender.Raise(5);
        EXPECT_EQ(journal, (std::vector<std::string>{"wide1", "wide2", "own1", "own2"}));

        // A class-wide receiver hears every sender of the class; an own one only its sender.
        journal.clear();
        Sender another;
        another.Raise(6);
        EXPECT_EQ(journal, (std::vector<std::string>{"wide1", "wide2"}));
        EXPECT_EQ(wide1.mLastSender, &another);
    }
    DrainStaticList();
    EXPECT_EQ(Sender::StaticConnections().Size(), 0u);
}

TEST(EventConnection, ReceiverConnectedDuringASendIsCalledInThatSend)
{
    Sender sender;
    Receiver late;
    struct Connector : aEventReceiver {
        Sender* sender = nullptr;
        Receiver* late = nullptr;
        void OnEvent(Sender*, int, void*)
        {
            if (late) {
                sender->Connect(late, &Receiver::OnEvent);
                // Clearing the pointer makes the connector act once; otherwise each further event
                // would connect the late receiver again.
                late = nullptr;
            }
        }
    } connector;
    connector.sender = &sender;
    connector.late = &late;
    sender.Connect(&connector, &Connector::OnEvent);

    // The new connection goes to the end of the list being walked, and the same walk still reaches
    // it, so the late receiver sees event 4 without a second send.
    sender.RaiseOwnOnly(4);
    EXPECT_EQ(late.mCalls, 1);
    EXPECT_EQ(late.mEvents, std::vector<int>{4});
}

TEST(EventConnection, HandlerGetsTheArgumentAndANullSenderStaysNull)
{
    Receiver receiver;
    Sender sender;
    std::wstring text = L"payload";
    const std::wstring* seen = nullptr;
    sender.Connect(&receiver, [&](Receiver*, Sender* s, int, void* argument) {
        EXPECT_EQ(s, &sender);
        seen = static_cast<const std::wstring*>(argument);
    });
    sender.Raise(0, &text);
    EXPECT_EQ(seen, &text);

    int nullSenders = 0;
    aEventConnectionList list;
    Sender::ConnectStatic(&receiver, [&](Receiver*, Sender* s, int, void*) { nullSenders += s == nullptr; });
    Sender::SendToAll(nullptr, Sender::StaticConnections(), 1, nullptr);
    EXPECT_EQ(nullSenders, 1);
    receiver.RemoveConnection(nullptr); // unknown handle: nothing happens
}

TEST(EventConnection, RemoveConnectionMakesItDormant)
{
    Sender sender;
    Receiver receiver;
    auto handle = sender.Connect(&receiver, &Receiver::OnEvent);
    receiver.RemoveConnection(handle);
    EXPECT_EQ(receiver.GetConnectionCount(), 0u);
    handle.reset();
    sender.Raise(1);
    EXPECT_EQ(receiver.mCalls, 0);
    EXPECT_EQ(sender.GetConnections().Size(), 0u);
}

TEST(EventConnection, KeptHandleOfADestroyedReceiverIsNeverCalled)
{
    Sender sender;
    aEventConnectionPtr kept;
    {
        Receiver receiver;
        kept = sender.Connect(&receiver, &Receiver::OnEvent);
    }
    // The kept handle holds the connection object alive, but the receiver's destruction has
    // cleared its pointer, which is what a send can tell the dead connection by.
    EXPECT_EQ(kept->GetReceiver(), nullptr);
    sender.Raise(1); // would touch the destroyed receiver if it were called
    SUCCEED();
}

TEST(EventConnection, ListsStaySoundUnderConcurrentSendsConnectsAndDestruction)
{
    Sender sender;
    Receiver steady;
    sender.Connect(&steady, &Receiver::OnEvent);
    std::atomic<int> calls{0};
    struct Counting : aEventReceiver {
        // Disconnecting in this destructor ends the connections while the members still exist.
        // Left to the base class, it would come after this part of the object is gone, with other
        // threads still sending.
        ~Counting() override { DisconnectAll(); }
        std::atomic<int>* calls;
        void OnEvent(Sender*, int, void*) { ++*calls; }
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i)
                sender.Raise(i);
        });
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                Counting receiver;
                // Must be set before connecting: a sending thread may call the handler as soon as
                // the connection is in a list.
                receiver.calls = &calls;
                sender.Connect(&receiver, &Counting::OnEvent);
                Sender::ConnectStatic(&receiver, &Counting::OnEvent);
            }
        });
    for (auto& thread : threads)
        thread.join();

    sender.Raise(0);
    EXPECT_EQ(sender.GetConnections().Size(), 1u);
    // Three threads send 2000 events each and the send above adds one, so 6001. The counter is a
    // plain int, so the exact total relies on handler calls not overlapping. The total of the
    // short-lived receivers depends on timing and is not checked.
    EXPECT_EQ(steady.mCalls, 3 * 2000 + 1);
    DrainStaticList();
    EXPECT_EQ(Sender::StaticConnections().Size(), 0u);
}
