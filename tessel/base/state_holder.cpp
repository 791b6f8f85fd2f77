/*
 * Runs a state machine by sending the old state a leave notice and the new one an enter notice;
 * Advance goes through SetState, so both notices run there too.
 */
#include "tessel/base/state_holder.h"

#include "tessel/base/archive.h"

int CTsState::Enter(CTsState*, intptr_t) {
  return 0;
}

void CTsState::Leave(CTsState*, intptr_t) {}

constinit CTsStateHolder g_stateHolder;

bool CTsStateHolder::Advance() {
  if (m_current == nullptr || m_current->m_next == nullptr) return false;
  SetState(m_current->m_next, 0);
  return true;
}

bool CTsStateHolder::Serialize(CTsArchive& archive) {
  uint16_t version = kVersion;
  if (archive.IsLoading()) {
    archive.ReadInt16(&version);
  } else {
    archive.WriteInt16(&version);
  }
  return !archive.HasOverrun();
}

int CTsStateHolder::SetState(CTsState* state, intptr_t argument) {
  if (state == nullptr) return 0;
  CTsState* previous = m_current;
  if (previous != nullptr) previous->Leave(state, argument);
  // Set between the two calls, so Leave still finds the old state current and Enter finds the new
  // one.
  m_current = state;
  return state->Enter(previous, argument);
}
