// A holder of the current state of a state machine whose states are
// objects, with leave and enter notifications on each switch.
#pragma once

#include <cstdint>

#include "tessel/base/object.h"

class CTsArchive;

class CTsState : public CTsObject {
 public:
  // Runs when the state becomes current; its result is what SetState
  // returns.
  virtual int Enter(CTsState* previous, intptr_t argument);
  // Runs when another state takes over.
  virtual void Leave(CTsState* next, intptr_t argument);

  // Where Advance goes from here; not owned.
  CTsState* m_next = nullptr;
};

// Does not own its states.
class CTsStateHolder {
 public:
  static constexpr uint16_t kVersion = 1;

  constexpr CTsStateHolder() = default;
  virtual ~CTsStateHolder() = default;

  virtual CTsState* GetState() const { return m_current; }
  // Follows the current state's next link; false with nothing changed when
  // there is no current state or it has no next one.
  virtual bool Advance();
  // A 16-bit version only: writing stores 1, reading accepts any version.
  // The current state is not saved. False when the archive runs out.
  virtual bool Serialize(CTsArchive& archive);
  // Nothing for a null state. Otherwise the current state's Leave runs,
  // the state becomes current and its Enter runs with the previous state;
  // returns Enter's result (0 for a null state).
  virtual int SetState(CTsState* state, intptr_t argument);

 private:
  CTsState* m_current = nullptr;
};

extern CTsStateHolder g_stateHolder;
