/*
 * Stores named events and handlers in two global registries and delivers firings from one to the
 * other. An event holds links to handlers, and a handler holds the delegate that Fire finally
 * invokes. The registries own the objects, while events and owners keep plain links, so whatever
 * removes a handler must clear the links to it first. Firings can nest and can even destroy the
 * event, which is why removal of links is postponed while m_firing is above zero.
 * s_registriesAlive tells owners that die late to leave the registries alone.
 */
#include "tessel/base/event.h"

namespace {

// False once the registries are gone at exit. Global owners in other files
// may be destroyed after them, in an order nobody controls; they then only
// drop their links.
constinit bool s_registriesAlive = true;

// Walks from the end so that a removal cannot make the loop skip a link, and keeps going after a
// match because one handler may be linked several times. A null target selects the links that
// Disconnect emptied.
void RemoveLinkTo(CTsPtrArray& links, const CTsObject* target) {
  for (int i = links.Count() - 1; i >= 0; --i) {
    if (static_cast<CTsLink*>(links.m_items[i])->m_target == target) links.RemoveAt(i);
  }
}

}  // namespace

// Constant-initialised, so that static constructors in other files may
// already create events and handlers.
// The handler registry is destroyed first, then the event registry.
constinit CTsEventRegistry g_eventRegistry;
constinit CTsHandlerRegistry g_handlerRegistry;

CTsEventRegistry::~CTsEventRegistry() {
  // Lowered before the contents go, so that an owner destroyed from here on drops its links
  // without reaching into a registry.
  s_registriesAlive = false;
  Destroy();
}

CTsHandlerRegistry::~CTsHandlerRegistry() {
  s_registriesAlive = false;
  m_handlers.Destroy();
}

CTsEventHandler::CTsEventHandler(CTsDelegate* delegate, const char16_t* sender, const char16_t* name)
    : m_delegate(delegate), m_senderName(sender), m_eventName(name) {}

CTsEventHandler::~CTsEventHandler() {
  delete m_delegate;
}

bool CTsEventHandler::Matches(const char16_t* sender, const char16_t* name) const {
  return m_senderName.Equals(sender) && m_eventName.Equals(name);
}

CTsEvent::CTsEvent(const char16_t* sender, const char16_t* name) : m_senderName(sender), m_eventName(name) {}

CTsEvent::~CTsEvent() {
  if (m_alive != nullptr) *m_alive = false;
}

bool CTsEvent::Matches(const char16_t* sender, const char16_t* name) const {
  return m_senderName.Equals(sender) && m_eventName.Equals(name);
}

void CTsEvent::Fire(const CTsEventArgs& args) {
  bool alive = true;
  // Firings of one event can nest, so each keeps the flag of the firing around it and restores it
  // at the end.
  bool* outer = m_alive;
  m_alive = &alive;
  ++m_firing;
  // Removals during the firing only clear the link's target (see
  // Disconnect), so positions stay put and the count taken here holds.
  const int n = m_connections.Count();
  for (int i = 0; i < n; ++i) {
    auto* handler = static_cast<CTsEventHandler*>(static_cast<CTsLink*>(m_connections.m_items[i])->m_target);
    if (handler == nullptr || handler->m_delegate == nullptr) continue;
    handler->m_delegate->Invoke(args);
    // The destructor has cleared this frame's flag through m_alive. No member may be touched any
    // more, so the news is passed to the enclosing firing, which stops the same way.
    if (!alive) {
      if (outer != nullptr) *outer = false;
      return;
    }
  }
  --m_firing;
  m_alive = outer;
  // Only the outermost firing compacts; doing it in a nested one would move links under the
  // positions the outer loop still has to visit.
  if (m_firing == 0 && m_removedWhileFiring) Compact();
}

void CTsEvent::FireWith(int32_t code, intptr_t data, CTsObject* sender, int32_t extra) {
  const CTsEventArgs args(code, data, sender, extra);
  Fire(args);
}

void CTsEvent::FireEmpty() {
  Fire(g_emptyEventArgs);
}

void CTsEvent::Connect(CTsEventHandler* handler) {
  if (handler != nullptr) m_connections.AddLink()->m_target = handler;
}

void CTsEvent::Disconnect(const CTsEventHandler* handler) {
  if (handler == nullptr) return;
  if (m_firing == 0) {
    RemoveLinkTo(m_connections, handler);
    return;
  }
  for (int i = 0; i < m_connections.Count(); ++i) {
    auto* link = static_cast<CTsLink*>(m_connections.m_items[i]);
    if (link->m_target == handler) {
      link->m_target = nullptr;
      m_removedWhileFiring = true;
    }
  }
}

int CTsEvent::ConnectionCount() const {
  int n = 0;
  for (int i = 0; i < m_connections.Count(); ++i) {
    // An emptied link can still sit in the array during a firing.
    if (static_cast<CTsLink*>(m_connections.m_items[i])->m_target != nullptr) ++n;
  }
  return n;
}

void CTsEvent::Compact() {
  m_removedWhileFiring = false;
  RemoveLinkTo(m_connections, nullptr);
}

CTsEventOwner::~CTsEventOwner() {
  if (s_registriesAlive) {
    UnregisterOwnedEvents();
    for (int i = m_ownedHandlers.Count() - 1; i >= 0; --i) {
      auto* handler =
          static_cast<CTsEventHandler*>(static_cast<CTsLink*>(m_ownedHandlers.m_items[i])->m_target);
      // UnregisterHandler removes the link from m_ownedHandlers itself, through m_owner, so this
      // loop counts down and removes nothing.
      UnregisterHandler(handler);
    }
  }
  m_ownedHandlers.Destroy();
  m_ownedEvents.Destroy();
}

void CTsEventOwner::UnregisterOwnedEvents() {
  if (s_registriesAlive) {
    for (int i = m_ownedEvents.Count() - 1; i >= 0; --i) {
      const CTsObject* event = static_cast<CTsLink*>(m_ownedEvents.m_items[i])->m_target;
      g_eventRegistry.RemoveAt(g_eventRegistry.Find(event));
    }
  }
  m_ownedEvents.DeleteAll();
}

void RegisterEvent(CTsEvent* event) {
  // The registry becomes the owner, so the event must come from new and the caller must not delete
  // it.
  if (event != nullptr) g_eventRegistry.Add(event);
}

CTsEvent* CreateNamedEvent(CTsEventOwner* owner, const char16_t* sender, const char16_t* name) {
  auto* event = new CTsEvent(sender, name);
  RegisterEvent(event);
  if (owner != nullptr) owner->m_ownedEvents.AddLink()->m_target = event;
  return event;
}

CTsEventHandler* CreateEventHandler(CTsEventOwner* owner, const char16_t* sender, const char16_t* name,
                                    CTsDelegate* delegate) {
  auto* handler = new CTsEventHandler(delegate, sender, name);
  g_handlerRegistry.m_handlers.Add(handler);
  if (owner != nullptr) {
    owner->m_ownedHandlers.AddLink()->m_target = handler;
    handler->m_owner = owner;
  }
  return handler;
}

CTsEvent* FindEvent(const char16_t* sender, const char16_t* name) {
  if (TsTextLength(sender) == 0 || TsTextLength(name) == 0) return nullptr;
  for (int i = 0; i < g_eventRegistry.Count(); ++i) {
    auto* event = static_cast<CTsEvent*>(g_eventRegistry.m_items[i]);
    if (event->Matches(sender, name)) return event;
  }
  return nullptr;
}

CTsEventHandler* FindApplicationHandler(const char16_t* name) {
  if (TsTextLength(name) == 0) return nullptr;
  CTsPtrArray& handlers = g_handlerRegistry.m_handlers;
  for (int i = 0; i < handlers.Count(); ++i) {
    auto* handler = static_cast<CTsEventHandler*>(handlers.m_items[i]);
    if (handler->Matches(u"Application", name)) return handler;
  }
  return nullptr;
}

void DisconnectHandler(CTsEvent* event, const CTsEventHandler* handler) {
  if (event != nullptr) event->Disconnect(handler);
}

void UnregisterHandler(CTsEventHandler* handler) {
  if (!s_registriesAlive || handler == nullptr) return;
  CTsPtrArray& handlers = g_handlerRegistry.m_handlers;
  const int index = handlers.Find(handler);
  if (index < 0) return;
  for (int i = 0; i < g_eventRegistry.Count(); ++i) {
    static_cast<CTsEvent*>(g_eventRegistry.m_items[i])->Disconnect(handler);
  }
  if (handler->m_owner != nullptr) RemoveLinkTo(handler->m_owner->m_ownedHandlers, handler);
  // Last, because this destroys the handler and its delegate with it; the events and the owner
  // must have let go of it by now.
  handlers.RemoveAt(index);
}
