// The notification hub: delivery by method name, single registration, removal, dropped destroyed
// observers, the log lines of bad names and the default hub.
#include <gtest/gtest.h>

#include "LocFixture.h"
#include "localization/NotificationCenter.h"
#include "platform/core/GameObject.h"

using namespace Assets::Larkspan::Script;

namespace {

// Tests the hub that DefaultCenter() returns, using components on game objects created in each
// test. A Listener records what its Ping handler receives, while Deaf stands for an observer
// without such a handler, so a test posts a name and then reads the counters. The fixture runs the
// LocFixture set-up before it fetches the hub. Logged() looks for an exact text among the
// inherited lines. A listener with removeSelf on needs its center pointer before the first post,
// and NewListener sets it.
struct Listener : Platform::Component {
    int heard = 0;
    std::string lastValue;
    Platform::Component* lastSender = nullptr;
    NotificationCenter* center = nullptr;
    bool removeSelf = false;

    void Ping(const Notification& n) {
        ++heard;
        lastSender = n.sender.Get();
        // A missing key resets lastValue, so a post without data wipes the "42" of the post before
        // it.
        auto it = n.data.find("value");
        lastValue = it == n.data.end() ? "" : it->second;
        // The removal runs inside the hub's own delivery, so the observer list changes while a
        // post is under way.
        if (removeSelf) center->RemoveObserver(this, "Ping");
    }
};
LONGARM_NOTIFICATION_METHOD(Listener, Ping)

struct Deaf : Platform::Component {};  // no Ping method

class HubTest : public LocTest::LocFixture {
  protected:
    void SetUp() override {
        LocFixture::SetUp();
        hub = NotificationCenter::DefaultCenter();
    }
    Listener* NewListener(const char* name) {
        auto* l = Platform::GameObject::Create(name)->AddComponent<Listener>();
        l->center = hub;
        return l;
    }
    bool Logged(const std::string& text) const {
        for (const auto& l : lines)
            if (l.text == text) return true;
        return false;
    }
    NotificationCenter* hub = nullptr;
};

}  // namespace

TEST_F(HubTest, DeliversToTheMethodOfTheNameOncePerObserver) {
    Listener* a = NewListener("A");
    Listener* b = NewListener("B");
    auto* deaf = Platform::GameObject::Create("Deaf")->AddComponent<Deaf>();
    hub->AddObserver(a, "Ping");
    hub->AddObserver(a, "Ping");  // twice: still called once
    // The third argument is also the sender of the first post, so b is checked for a matching
    // sender only. Nothing is asserted about b after the second post, whose sender is null.
    hub->AddObserver(b, "Ping", deaf);
    hub->AddObserver(deaf, "Ping");  // skipped silently
    // Four calls leave three entries: a once, b, and deaf. The count covers registrations,
    // including an observer that has no method to call.
    EXPECT_EQ(hub->ObserverCount("Ping"), 3u);
    hub->PostNotification(deaf, "Ping", {{"value", "42"}});
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 1);
    EXPECT_EQ(a->lastValue, "42");
    EXPECT_EQ(a->lastSender, deaf);
    hub->PostNotification(nullptr, "Ping");
    EXPECT_EQ(a->heard, 2);
    EXPECT_EQ(a->lastValue, "");
    hub->PostNotification(a, "Pong");  // a name without a list
    EXPECT_TRUE(Logged("Notify list not found in PostNotification: Pong"));
}

TEST_F(HubTest, RemovingTheLastObserverDropsTheList) {
    Listener* a = NewListener("A");
    hub->AddObserver(a, "Ping");
    hub->RemoveObserver(a, "Other");  // no such list: nothing happens
    hub->RemoveObserver(a, "Ping");
    EXPECT_FALSE(hub->HasList("Ping"));
    // Cleared so that the line found below must come from the post that follows.
    lines.clear();
    hub->PostNotification(a, "Ping");
    EXPECT_EQ(a->heard, 0);
    EXPECT_TRUE(Logged("Notify list not found in PostNotification: Ping"));
}

TEST_F(HubTest, DestroyedObserversAreDroppedAfterDelivery) {
    Listener* a = NewListener("A");
    Listener* b = NewListener("B");
    hub->AddObserver(a, "Ping");
    hub->AddObserver(b, "Ping");
    Platform::GameObject::DestroyImmediate(&a->gameObject());
    hub->PostNotification(nullptr, "Ping");
    EXPECT_EQ(b->heard, 1);
    // Two observers were registered and one destroyed, so the post leaves only b and the count
    // falls from 2 to 1.
    EXPECT_EQ(hub->ObserverCount("Ping"), 1u);
}

TEST_F(HubTest, AnObserverMayRemoveItselfWhileCalled) {
    Listener* a = NewListener("A");
    Listener* b = NewListener("B");
    a->removeSelf = true;
    hub->AddObserver(a, "Ping");
    hub->AddObserver(b, "Ping");
    hub->PostNotification(nullptr, "Ping");
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 1);
    // a was registered first, so its removal during the first post must not make the hub pass over
    // b. This second post shows the removal lasted: a stays at 1 while b goes from 1 to 2.
    hub->PostNotification(nullptr, "Ping");
    EXPECT_EQ(a->heard, 1);
    EXPECT_EQ(b->heard, 2);
}

TEST_F(HubTest, EmptyNamesAreRefusedWithALine) {
    Listener* a = NewListener("A");
    hub->AddObserver(a, "");
    EXPECT_TRUE(Logged("Null name specified for notification in AddObserver."));
    hub->PostNotification(Notification(a, ""));
    EXPECT_TRUE(Logged("Null name sent to PostNotification."));
    EXPECT_EQ(a->heard, 0);
}

TEST_F(HubTest, TheDefaultHubIsMadeAgainAfterItIsDestroyed) {
    EXPECT_EQ(NotificationCenter::DefaultCenter(), hub);
    EXPECT_EQ(hub->gameObject().name(), "Default Notification Center");
    // The hub component goes with its game object, so the hub pointer must not be used after this
    // line.
    Platform::GameObject::DestroyImmediate(&hub->gameObject());
    NotificationCenter* again = NotificationCenter::DefaultCenter();
    // The new pointer is not compared with the old one, because a new object may be given the same
    // address.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->gameObject().name(), "Default Notification Center");
    EXPECT_EQ(NotificationCenter::DefaultCenter(), again);
}
