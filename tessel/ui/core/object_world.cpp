/*
 * Runs the objects of a small game world through update, collision, drawing and stylus input.
 * Update calls the controller first, then the objects, then collides fixed pairs of groups.
 * Objects may leave their group during these calls, so the loops look each one up again by index.
 * An object marked dead in a collision therefore stays in its group until the next Update.
 */
#include "tessel/ui/core/object_world.h"

#include "tessel/ui/core/input_state.h"

CTsObjectWorld g_objectWorld;
CTsObjectWorldHolder g_objectWorldHolder(&g_objectWorld);
int32_t g_collideIndexA = 0;
int32_t g_collideIndexB = 0;

namespace {
// Group numbers for the collisions of every update, as (a, b) pairs.
constexpr int kUpdateCollisions[][2] = {{2, 3}, {4, 3}, {5, 3}, {6, 2}, {6, 4}, {8, 3}, {7, 3}};
// Clear empties only the groups named here, so each of the ten must appear once.
constexpr int kClearOrder[] = {2, 4, 3, 5, 6, 1, 7, 8, 9, 10};
}  // namespace

CTsObjectWorld::~CTsObjectWorld() {
  for (int n = kGroups; n >= 1; --n) m_groups[n - 1].Destroy();
  delete m_controller;
  m_controller = nullptr;
}

CTsWorldObject* CTsObjectWorld::ObjectAt(int group, int i) {
  CTsPtrArray* g = Group(group);
  return g ? dynamic_cast<CTsWorldObject*>(g->At(i)) : nullptr;
}

void CTsObjectWorld::Draw() {
  for (int n = 1; n < kGroups; ++n) {
    // Objects may leave their group while drawing, so every index is checked.
    for (int i = m_groups[n - 1].Count() - 1; i >= 0; --i)
      if (CTsWorldObject* o = ObjectAt(n, i)) o->Draw();
  }
  for (int i = m_groups[kGroups - 1].Count() - 1; i >= 0; --i)
    if (CTsWorldObject* o = ObjectAt(kGroups, i)) o->DrawOverlay();
}

void CTsObjectWorld::Collide(int a, int b) {
  CTsPtrArray* groupA = Group(a);
  CTsPtrArray* groupB = Group(b);
  if (!groupA || !groupB) return;
  for (g_collideIndexB = 0; g_collideIndexB < groupB->Count(); ++g_collideIndexB) {
    for (g_collideIndexA = 0; g_collideIndexA < groupA->Count(); ++g_collideIndexA) {
      // Looked up again for each pair, as the last collision may have removed it. The positions
      // are globals, so CollideWith must not start another Collide.
      CTsWorldObject* objectB = ObjectAt(b, g_collideIndexB);
      if (!objectB) break;
      if (CTsWorldObject* objectA = ObjectAt(a, g_collideIndexA)) objectB->CollideWith(objectA);
    }
  }
}

int32_t CTsObjectWorld::Forward(int32_t a, int32_t b, int32_t c) {
  return m_controller ? m_controller->Command(a, b, c) : 0;
}

void CTsObjectWorld::Reset() {
  Clear();
  // Clear is virtual; this removes the controller even if an override of Clear keeps it.
  DeleteController();
}

void CTsObjectWorld::Stylus() {
  CTsPtrArray& group = m_groups[8];
  for (int i = 0; i < group.Count() && !g_stylusState.m_consumed; ++i)
    if (CTsWorldObject* o = ObjectAt(9, i)) o->OnStylus();
}

void CTsObjectWorld::Update(int32_t a, int32_t b, int32_t c) {
  if (m_controller) m_controller->OnUpdate(a, b, c);
  for (int n = 1; n < kGroups; ++n) {
    CTsPtrArray& group = m_groups[n - 1];
    for (int i = group.Count() - 1; i >= 0; --i) {
      // An object's update may have shortened the group by several entries; step down until the
      // index is valid again.
      if (i >= group.Count()) continue;
      CTsWorldObject* o = ObjectAt(n, i);
      if (!o) continue;
      if (o->m_dead) {
        group.RemoveAt(i);
        continue;
      }
      o->Update(a, b, c, 0, 0, m_controller ? m_controller->Value() : 0);
    }
  }
  for (const auto& pair : kUpdateCollisions) Collide(pair[0], pair[1]);
}

void CTsObjectWorld::DeleteController() {
  delete m_controller;
  m_controller = nullptr;
}

void CTsObjectWorld::Clear() {
  for (int n : kClearOrder) m_groups[n - 1].DeleteAll();
  DeleteController();
}

void CTsObjectWorld::SetController(CTsWorldController* controller) {
  // Without this test, setting the same controller again would delete it and keep a dangling
  // pointer.
  if (controller == m_controller) return;
  delete m_controller;
  m_controller = controller;
}
