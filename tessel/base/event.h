// Named events, their handlers, the owners that create them and the two
// global registries through which they can be found by name.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/delegate.h"
#include "tessel/base/object.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"

class CTsEventOwner;

class CTsEventHandler : public CTsObject {
 public:
  // Takes ownership of the delegate. A null name leaves that name absent.
  CTsEventHandler(CTsDelegate* delegate, const char16_t* sender, const char16_t* name);
  CTsEventHandler(const CTsEventHandler&) = delete;
  CTsEventHandler& operator=(const CTsEventHandler&) = delete;
  ~CTsEventHandler() override;

  // True when both names exist and equal the texts exactly.
  virtual bool Matches(const char16_t* sender, const char16_t* name) const;

  CTsDelegate* m_delegate;
  CTsString m_senderName;
  CTsString m_eventName;
  // The owner whose handler list links here, so that unregistering the
  // handler also clears that link.
  CTsEventOwner* m_owner = nullptr;
};

class CTsEvent : public CTsObject {
 public:
  explicit CTsEvent(const char16_t* sender = nullptr, const char16_t* name = nullptr);
  CTsEvent(const CTsEvent&) = delete;
  CTsEvent& operator=(const CTsEvent&) = delete;
  ~CTsEvent() override;

  virtual bool Matches(const char16_t* sender, const char16_t* name) const;
  // Calls the handlers connected when the firing starts, in connection
  // order. A connection removed by a handler during the firing is not
  // called; one added during it waits for the next firing.
  virtual void Fire(const CTsEventArgs& args);
  virtual void FireWith(int32_t code, intptr_t data, CTsObject* sender, int32_t extra);
  virtual void FireEmpty();

  // The same handler may be connected several times; it is then called once
  // per connection.
  void Connect(CTsEventHandler* handler);
  // Removes every connection to the handler; the handler itself stays.
  void Disconnect(const CTsEventHandler* handler);
  // Connections that a firing would call.
  int ConnectionCount() const;

  // Links whose targets are the connected handlers; the links belong to the
  // event, the handlers do not.
  CTsPtrArray m_connections;
  CTsString m_senderName;
  CTsString m_eventName;

 private:
  void Compact();

  int m_firing = 0;
  bool m_removedWhileFiring = false;
  // Set by the innermost firing, so that destroying the event from inside a
  // handler stops the loops instead of letting them read a dead event.
  bool* m_alive = nullptr;
};

// The base of everything that creates events or handlers: it takes them
// out of the system when it dies.
class CTsEventOwner : public CTsObject {
 public:
  CTsEventOwner() = default;
  CTsEventOwner(const CTsEventOwner&) = delete;
  CTsEventOwner& operator=(const CTsEventOwner&) = delete;
  ~CTsEventOwner() override;

  // Removes every owned event from the registry and destroys it, newest
  // first.
  void UnregisterOwnedEvents();

  CTsPtrArray m_ownedEvents;
  CTsPtrArray m_ownedHandlers;
  CTsString m_name;
};

// Every event in creation order; owns them.
class CTsEventRegistry : public CTsPtrArray {
 public:
  constexpr CTsEventRegistry() : CTsPtrArray(TsNoStorage{}) {}
  ~CTsEventRegistry() override;
};

extern CTsEventRegistry g_eventRegistry;

class CTsHandlerRegistry {
 public:
  constexpr CTsHandlerRegistry() : m_handlers(TsNoStorage{}) {}
  CTsHandlerRegistry(const CTsHandlerRegistry&) = delete;
  CTsHandlerRegistry& operator=(const CTsHandlerRegistry&) = delete;
  ~CTsHandlerRegistry();

  // Every handler in creation order; owns them.
  CTsPtrArray m_handlers;
};

extern CTsHandlerRegistry g_handlerRegistry;

void RegisterEvent(CTsEvent* event);
// Creates an event with copies of the names (a null text leaves that name
// absent), registers it and links it into the owner's event list.
CTsEvent* CreateNamedEvent(CTsEventOwner* owner, const char16_t* sender, const char16_t* name);
// Creates a handler that owns the delegate, registers it and links it into
// the owner's handler list.
CTsEventHandler* CreateEventHandler(CTsEventOwner* owner, const char16_t* sender, const char16_t* name,
                                    CTsDelegate* delegate);
// Null when either text is empty; otherwise the first matching event.
CTsEvent* FindEvent(const char16_t* sender, const char16_t* name);
// The first handler named ("Application", name); null for an empty name.
CTsEventHandler* FindApplicationHandler(const char16_t* name);
void DisconnectHandler(CTsEvent* event, const CTsEventHandler* handler);
// Removes every connection to the handler from the registered events, then
// destroys it. Nothing happens for a handler that is not registered. An
// event made outside the registry must not outlive the handlers connected
// to it.
void UnregisterHandler(CTsEventHandler* handler);
