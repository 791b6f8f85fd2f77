// The few game records the solver reads or writes: the Greater/Less mode
// option, the Scramble flag and the cells' rating fields. They live in the
// shared model; these accessors keep the solver files free of its headers.
#pragma once

#include <cstdint>

// The Greater/Less mode option as the calling thread's solves see it.
bool GlModeOption();
bool ScrambleOn();
int32_t& CellTier(int cell);
int32_t& CellPoints(int cell);

// Until it goes out of scope, the calling thread's solves read `on` as the
// Greater/Less mode instead of the option. A generation fixes its job's mode
// so on its worker: the UI thread may write the option meanwhile, and the
// board must follow the mode the generation was started with.
class ScopedGlMode {
 public:
  explicit ScopedGlMode(bool on);
  ~ScopedGlMode();
  ScopedGlMode(const ScopedGlMode&) = delete;
  ScopedGlMode& operator=(const ScopedGlMode&) = delete;

 private:
  int8_t m_saved;
};
