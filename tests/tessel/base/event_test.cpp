/*
 * Tests how events, handlers and their owners are wired together, above all when the wiring
 * changes during a firing. An owner creates events and handlers; a handler holds a delegate to a
 * method, and firing an event calls its connected handlers in the order they were connected.
 * Global registries allow lookup by name, and destroying an owner takes its events and handlers
 * out of them and cuts the connections. Helper owners append to a log, and the tests compare its
 * contents.
 */
#include "tessel/base/event.h"

#include <functional>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace {

// An owner whose handlers append their tag to a shared call log.
class Screen : public CTsEventOwner {
 public:
  explicit Screen(std::vector<std::string>* log) : m_log(log) {}

  virtual int OnEvent(const CTsEventArgs& args) {
    m_log->push_back("screen");
    // Copied, so that a test can still inspect the record after the firing has ended.
    m_lastArgs = args;
    return 0;
  }

  // Bind makes a temporary, so Clone supplies a heap copy for the handler to keep. The handler
  // belongs to this screen and goes away with it; callers must not delete it.
  CTsEventHandler* MakeHandler(const char16_t* sender = nullptr, const char16_t* name = nullptr) {
    return CreateEventHandler(this, sender, name, CTsMethodDelegate::Bind<&Screen::OnEvent>(this).Clone());
  }

  std::vector<std::string>* m_log;
  CTsEventArgs m_lastArgs;
};

// Overrides the method while MakeHandler still binds &Screen::OnEvent, which shows that the
// delegate makes a virtual call.
class DerivedScreen : public Screen {
 public:
  using Screen::Screen;
  int OnEvent(const CTsEventArgs&) override {
    m_log->push_back("derived");
    return 0;
  }
};

// A handler that runs an arbitrary action, for handlers that rewire things
// while an event fires.
class Action : public CTsEventOwner {
 public:
  // Creates its handler at once, so a test merely has to connect m_handler. The handler keeps the
  // address of this object, which must therefore not be copied or moved. Passing nullptr for f
  // leaves m_do empty, and Run then just logs.
  template <class F>
  Action(std::vector<std::string>* log, std::string tag, F f) : m_log(log), m_tag(std::move(tag)), m_do(f) {
    m_handler =
        CreateEventHandler(this, nullptr, nullptr, CTsMethodDelegate::Bind<&Action::Run>(this).Clone());
  }
  void Run(const CTsEventArgs&) {
    // Logged before the action runs, because the action may delete events or other handlers, and
    // the order in the log has to show who ran first.
    m_log->push_back(m_tag);
    if (m_do) m_do();
  }
  std::vector<std::string>* m_log;
  std::string m_tag;
  std::function<void()> m_do;
  CTsEventHandler* m_handler;
};

class EventTest : public ::testing::Test {
 protected:
  // Runs once the test body's local owners are destroyed, so a count that differs from the one
  // taken at construction means something stayed registered.
  void TearDown() override {
    // Every test leaves the registries as it found them.
    EXPECT_EQ(g_eventRegistry.Count(), m_events);
    EXPECT_EQ(g_handlerRegistry.m_handlers.Count(), m_handlers);
  }
  int m_events = g_eventRegistry.Count();
  int m_handlers = g_handlerRegistry.m_handlers.Count();
  std::vector<std::string> m_log;
};

TEST_F(EventTest, FireDeliversTheArgumentRecord) {
  CTsEventOwner source;
  Screen screen(&m_log);
  CTsEvent* event = CreateNamedEvent(&source, u"Button", u"Clicked");
  event->Connect(screen.MakeHandler());
  CTsObject sender;
  int value = 0;
  event->FireWith(5, reinterpret_cast<intptr_t>(&value), &sender, 0);
  EXPECT_EQ(screen.m_lastArgs.m_code, 5);
  EXPECT_EQ(screen.m_lastArgs.m_data, reinterpret_cast<intptr_t>(&value));
  EXPECT_EQ(screen.m_lastArgs.m_sender, &sender);
  EXPECT_EQ(screen.m_lastArgs.m_extra, 0);
  // Matches needs both the sender and the code to agree; a difference in either is enough to fail.
  EXPECT_TRUE(screen.m_lastArgs.Matches(&sender, 5));
  EXPECT_FALSE(screen.m_lastArgs.Matches(&sender, 6));
  EXPECT_FALSE(screen.m_lastArgs.Matches(nullptr, 5));
  // An empty firing still delivers a record, with a null sender and zeros, which replaces the
  // earlier one.
  event->FireEmpty();
  EXPECT_TRUE(screen.m_lastArgs.Matches(nullptr, 0));
  EXPECT_EQ(screen.m_lastArgs.m_data, 0);
  EXPECT_EQ(m_log.size(), 2u);
}

TEST_F(EventTest, HandlerRunsTheCurrentOverride) {
  CTsEventOwner source;
  DerivedScreen screen(&m_log);
  CTsEvent* event = CreateNamedEvent(&source, nullptr, nullptr);
  event->Connect(screen.MakeHandler());
  event->FireEmpty();
  EXPECT_EQ(m_log, std::vector<std::string>{"derived"});
}

TEST_F(EventTest, OffsetDelegateAdjustsTheTarget) {
  struct Pair {
    // Pushes the screen away from the start of the struct, so that a delegate ignoring its offset
    // would call on the wrong address.
    int before = 0;
    Screen screen;
  };
  Pair pair{0, Screen(&m_log)};
  CTsOffsetDelegate d = CTsOffsetDelegate::Bind<&Screen::OnEvent>(
      &pair, reinterpret_cast<char*>(&pair.screen) - reinterpret_cast<char*>(&pair));
  d.InvokeWith(9, 0, nullptr, 0);
  EXPECT_EQ(pair.screen.m_lastArgs.m_code, 9);
  CTsDelegate* copy = d.Clone();
  // The separate second argument, 77, does not reach the record: m_extra stays 0 below.
  copy->Invoke(CTsEventArgs(4, 0, nullptr, 0), 77);
  delete copy;
  EXPECT_EQ(pair.screen.m_lastArgs.m_code, 4);
  EXPECT_EQ(pair.screen.m_lastArgs.m_extra, 0);
}

TEST_F(EventTest, TwiceConnectedHandlerRunsTwiceAndDisconnectRemovesBoth) {
  CTsEventOwner source;
  Screen screen(&m_log);
  CTsEvent* event = CreateNamedEvent(&source, nullptr, nullptr);
  CTsEventHandler* handler = screen.MakeHandler(u"Application", u"Minimise");
  event->Connect(handler);
  event->Connect(handler);
  event->FireEmpty();
  EXPECT_EQ(m_log.size(), 2u);
  // One call removes both connections of the handler. It stays registered, though, which is why
  // the lookup by name at the end still finds it.
  DisconnectHandler(event, handler);
  EXPECT_EQ(event->ConnectionCount(), 0);
  event->FireEmpty();
  EXPECT_EQ(m_log.size(), 2u);
  EXPECT_EQ(FindApplicationHandler(u"Minimise"), handler);
}

TEST_F(EventTest, FiringWithoutConnectionsDoesNothing) {
  CTsEvent event;
  event.FireEmpty();
  event.FireWith(1, 2, nullptr, 3);
  EXPECT_EQ(event.ConnectionCount(), 0);
}

TEST_F(EventTest, FindEventByName) {
  CTsEventOwner owner;
  // Events with empty or null names exist on purpose here: looking up an empty name must give null
  // rather than find one of them.
  CTsEvent* unnamed = CreateNamedEvent(&owner, u"", u"");
  CTsEvent* absent = CreateNamedEvent(&owner, nullptr, nullptr);
  CTsEvent* first = CreateNamedEvent(&owner, u"GamePlay", u"CloseShow");
  // Same names as the one before; the lookup returns the event created first.
  CTsEvent* second = CreateNamedEvent(&owner, u"GamePlay", u"CloseShow");
  CTsEvent* other = CreateNamedEvent(&owner, u"Scratch", u"CloseShow");
  (void)unnamed, (void)absent, (void)second;
  EXPECT_EQ(FindEvent(u"", u""), nullptr);
  EXPECT_EQ(FindEvent(u"GamePlay", u""), nullptr);
  EXPECT_EQ(FindEvent(nullptr, u"CloseShow"), nullptr);
  EXPECT_EQ(FindEvent(u"GamePlay", u"CloseShow"), first);
  EXPECT_EQ(FindEvent(u"Scratch", u"CloseShow"), other);
  // Event names are compared with regard to case.
  EXPECT_EQ(FindEvent(u"gameplay", u"CloseShow"), nullptr);
  EXPECT_EQ(FindEvent(u"GamePlay", u"MinimiseShow"), nullptr);
}

TEST_F(EventTest, FindApplicationHandler) {
  Screen screen(&m_log);
  CTsEventHandler* shutdown = screen.MakeHandler(u"Application", u"Shutdown");
  // Has the right name but another sender, so the lookup for Minimise must pass over it.
  screen.MakeHandler(u"Other", u"Minimise");
  screen.MakeHandler(u"Application", u"");
  EXPECT_EQ(FindApplicationHandler(u"Shutdown"), shutdown);
  EXPECT_EQ(FindApplicationHandler(u"Minimise"), nullptr);
  EXPECT_EQ(FindApplicationHandler(u""), nullptr);
  EXPECT_EQ(FindApplicationHandler(nullptr), nullptr);
}

TEST_F(EventTest, UnregisterHandlerCutsEveryConnection) {
  CTsEventOwner source;
  Screen screen(&m_log);
  CTsEvent* a = CreateNamedEvent(&source, nullptr, nullptr);
  CTsEvent* b = CreateNamedEvent(&source, nullptr, nullptr);
  CTsEventHandler* handler = screen.MakeHandler();
  CTsEventHandler* keep = screen.MakeHandler();
  a->Connect(handler);
  b->Connect(handler);
  b->Connect(keep);
  // Removes the handler from both events and from its owner's list, while the other handler on b
  // stays connected.
  UnregisterHandler(handler);
  EXPECT_EQ(a->ConnectionCount(), 0);
  EXPECT_EQ(b->ConnectionCount(), 1);
  EXPECT_EQ(screen.m_ownedHandlers.Count(), 1);
  b->FireEmpty();
  EXPECT_EQ(m_log.size(), 1u);

  // A handler outside the registry is left alone.
  CTsEventHandler loose(nullptr, nullptr, nullptr);
  b->Connect(&loose);
  UnregisterHandler(&loose);
  EXPECT_EQ(b->ConnectionCount(), 2);
  // Disconnected by hand while it still exists: loose is destroyed before source, whose event
  // would otherwise be left pointing at it.
  DisconnectHandler(b, &loose);
}

TEST_F(EventTest, OwnerDestroyedWhileWired) {
  CTsEventOwner source;
  CTsEvent* event = CreateNamedEvent(&source, u"Source", u"Changed");
  {
    Screen screen(&m_log);
    event->Connect(screen.MakeHandler());
    event->Connect(screen.MakeHandler());
    EXPECT_EQ(event->ConnectionCount(), 2);
  }
  // The screen took both its handlers along, and with them their connections, so the next firing
  // has nobody to call.
  EXPECT_EQ(event->ConnectionCount(), 0);
  event->FireEmpty();
  EXPECT_TRUE(m_log.empty());

  // The other way round: the event's owner dies first.
  Screen screen(&m_log);
  CTsEventHandler* handler = screen.MakeHandler();
  {
    CTsEventOwner shortLived;
    CreateNamedEvent(&shortLived, u"Short", u"Lived")->Connect(handler);
  }
  EXPECT_EQ(FindEvent(u"Short", u"Lived"), nullptr);
  // The handler outlived the event it was connected to and can be used with another one.
  event->Connect(handler);
  event->FireEmpty();
  EXPECT_EQ(m_log.size(), 1u);
}

TEST_F(EventTest, HandlerDisconnectsALaterConnectionWhileFiring) {
  CTsEventOwner source;
  CTsEvent& event = *CreateNamedEvent(&source, nullptr, nullptr);
  Action second(&m_log, "second", nullptr);
  Action first(&m_log, "first", [&] { DisconnectHandler(&event, second.m_handler); });
  Action third(&m_log, "third", nullptr);
  event.Connect(first.m_handler);
  event.Connect(second.m_handler);
  event.Connect(third.m_handler);
  event.FireEmpty();
  // A connection removed during the firing is not called in that same firing, and the one after it
  // is not skipped.
  EXPECT_EQ(m_log, (std::vector<std::string>{"first", "third"}));
  EXPECT_EQ(event.ConnectionCount(), 2);
  // Looks at the list itself: once the firing is over, no removed entry is left in it.
  EXPECT_EQ(event.m_connections.Count(), 2);
}

TEST_F(EventTest, HandlerDisconnectsItselfWhileFiring) {
  CTsEventOwner source;
  CTsEvent& event = *CreateNamedEvent(&source, nullptr, nullptr);
  // The lambda needs the address of the Action being built, so it captures this pointer by
  // reference and reads it when the event fires.
  Action* self = nullptr;
  Action once(&m_log, "once", [&] { DisconnectHandler(&event, self->m_handler); });
  self = &once;
  Action after(&m_log, "after", nullptr);
  event.Connect(once.m_handler);
  event.Connect(after.m_handler);
  event.FireEmpty();
  event.FireEmpty();
  EXPECT_EQ(m_log, (std::vector<std::string>{"once", "after", "after"}));
}

TEST_F(EventTest, HandlerDestroyedWhileFiringIsNotCalled) {
  CTsEventOwner source;
  CTsEvent& event = *CreateNamedEvent(&source, nullptr, nullptr);
  // On the heap, so that another handler can delete it while the firing is still under way.
  auto* victim = new Action(&m_log, "victim", nullptr);
  Action killer(&m_log, "killer", [&] {
    delete victim;
    victim = nullptr;
  });
  event.Connect(killer.m_handler);
  event.Connect(victim->m_handler);
  event.FireEmpty();
  EXPECT_EQ(m_log, std::vector<std::string>{"killer"});
  EXPECT_EQ(event.ConnectionCount(), 1);
}

TEST_F(EventTest, OneShotAnswerPattern) {
  CTsEventOwner box;
  CTsEvent* ok = CreateNamedEvent(&box, nullptr, nullptr);
  CTsEvent* cancel = CreateNamedEvent(&box, nullptr, nullptr);
  Screen permanent(&m_log);
  ok->Connect(permanent.MakeHandler());
  CTsEventHandler* onOk = nullptr;
  CTsEventHandler* onCancel = nullptr;
  // Captures the two handler pointers by reference. They are still null here and get their values
  // after the Actions exist, but before anything fires.
  auto disconnectBoth = [&] {
    for (CTsEvent* e : {ok, cancel}) {
      // Half of these pairs were never connected; disconnecting them must simply do nothing.
      DisconnectHandler(e, onOk);
      DisconnectHandler(e, onCancel);
    }
  };
  Action yes(&m_log, "yes", disconnectBoth);
  Action no(&m_log, "no", disconnectBoth);
  onOk = yes.m_handler;
  onCancel = no.m_handler;
  ok->Connect(onOk);
  cancel->Connect(onCancel);
  // The first firing logs screen and yes, and yes removes both answers. The cancel event then has
  // no handlers, and the last firing reaches the permanent handler alone.
  ok->FireEmpty();
  cancel->FireEmpty();
  ok->FireEmpty();
  EXPECT_EQ(m_log, (std::vector<std::string>{"screen", "yes", "screen"}));
}

TEST_F(EventTest, ConnectionMadeWhileFiringWaitsForTheNextFiring) {
  CTsEventOwner source;
  CTsEvent& event = *CreateNamedEvent(&source, nullptr, nullptr);
  Action late(&m_log, "late", nullptr);
  Action adder(&m_log, "adder", [&] { event.Connect(late.m_handler); });
  event.Connect(adder.m_handler);
  event.FireEmpty();
  EXPECT_EQ(m_log, std::vector<std::string>{"adder"});
  m_log.clear();
  event.FireEmpty();
  EXPECT_EQ(m_log, (std::vector<std::string>{"adder", "late"}));
  // The adder ran twice and connected the same handler each time, so there is one adder and two
  // late connections.
  EXPECT_EQ(event.ConnectionCount(), 3);
}

TEST_F(EventTest, EventDestroyedByItsOwnHandlerStopsTheFiring) {
  auto* source = new CTsEventOwner;
  CTsEvent* event = CreateNamedEvent(source, nullptr, nullptr);
  // Deletes the event in the middle of its own FireEmpty, which must not touch it again or go on
  // to the next handler. Neither source nor event may be used afterwards.
  Action killer(&m_log, "killer", [&] { delete source; });
  Action after(&m_log, "after", nullptr);
  event->Connect(killer.m_handler);
  event->Connect(after.m_handler);
  event->FireEmpty();
  EXPECT_EQ(m_log, std::vector<std::string>{"killer"});
}

}  // namespace
