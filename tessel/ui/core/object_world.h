// A container for action-game objects: ten groups that are updated, collided
// and drawn each frame under one controller. Groups are numbered 1 to 10;
// group 9 takes the stylus and group 10 draws on top through its objects'
// overlay operation.
//
// UI thread only.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"
#include "tessel/base/ptr_array.h"

class CTsWorldObject : public CTsObject {
 public:
  // Drawing of the top group, group 10.
  virtual void DrawOverlay() {}
  virtual void Draw() {}
  virtual void OnStylus() {}
  virtual void CollideWith(CTsWorldObject* /*other*/) {}
  virtual void Update(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/, int32_t /*x*/, int32_t /*y*/,
                      int32_t /*controllerValue*/) {}

  // Set by the object (or its neighbours); the next update destroys it.
  bool m_dead = false;
};

class CTsWorldController : public CTsObject {
 public:
  virtual int32_t Command(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) { return 0; }
  // Passed to every object's update.
  virtual int32_t Value() { return 0; }
  virtual void OnUpdate(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
};

class CTsObjectWorld {
 public:
  static constexpr int kGroups = 10;

  CTsObjectWorld() = default;
  CTsObjectWorld(const CTsObjectWorld&) = delete;
  CTsObjectWorld& operator=(const CTsObjectWorld&) = delete;
  // Destroys the groups, the last first, with their objects, then the
  // controller.
  virtual ~CTsObjectWorld();

  // Groups 1 to 9, each from its last object to its first, then group 10's
  // overlays the same way.
  virtual void Draw();
  // Every object of group `b` collides with every object of group `a`; the
  // loop positions stand in g_collideIndexA and g_collideIndexB, which the
  // objects may move.
  virtual void Collide(int a, int b);
  // The controller's command, or 0 without a controller.
  virtual int32_t Forward(int32_t a, int32_t b, int32_t c);
  virtual CTsWorldController* GetController() { return m_controller; }
  virtual void Reset();
  // Group 9's objects in order, until one consumes the stylus event.
  virtual void Stylus();
  // The controller's hook, then groups 1 to 9 from last to first (dead
  // objects are destroyed, the rest updated), then the fixed collisions.
  virtual void Update(int32_t a, int32_t b, int32_t c);
  virtual void DeleteController();
  // Empties every group (destroying its objects), then deletes the
  // controller.
  virtual void Clear();

  // Takes ownership of the controller, deleting the one held.
  void SetController(CTsWorldController* controller);
  // Group n, 1 to 10; null outside that range. The world owns its objects.
  CTsPtrArray* Group(int n) { return n >= 1 && n <= kGroups ? &m_groups[n - 1] : nullptr; }
  CTsWorldObject* ObjectAt(int group, int i);

  CTsPtrArray m_groups[kGroups];
  CTsWorldController* m_controller = nullptr;
};

// Points to g_objectWorld, as the static objects of a framework do.
class CTsObjectWorldHolder : public CTsObject {
 public:
  explicit CTsObjectWorldHolder(CTsObjectWorld* world) : m_world(world) {}
  CTsObjectWorld* m_world;
};

extern CTsObjectWorld g_objectWorld;
extern CTsObjectWorldHolder g_objectWorldHolder;
extern int32_t g_collideIndexA;
extern int32_t g_collideIndexB;
