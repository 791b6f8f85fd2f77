// Only one solve runs at a time: the logical solver's working state, its step
// pool and the brute-force search stack are single static instances. A board
// generation holds this guard for as long as it runs; every solve that the UI
// starts takes it too, and when it is already held the UI's solve does nothing
// and says so.
#pragma once

#include <atomic>

class SolveGuard {
 public:
  // Takes the guard when it is free.
  SolveGuard() : m_held(TryAcquire()) {}
  ~SolveGuard() {
    if (m_held) Release();
  }
  SolveGuard(const SolveGuard&) = delete;
  SolveGuard& operator=(const SolveGuard&) = delete;

  // False when another solve held the guard: the caller must not solve.
  bool Held() const { return m_held; }

  // For a holder whose solve outlives one scope (a generation taken on the UI
  // thread and given back by its worker thread).
  static bool TryAcquire() {
    bool expected = false;
    return s_busy.compare_exchange_strong(expected, true, std::memory_order_acquire);
  }
  static void Release() { s_busy.store(false, std::memory_order_release); }
  static bool Busy() { return s_busy.load(std::memory_order_acquire); }

 private:
  bool m_held;
  static inline std::atomic<bool> s_busy{false};
};
