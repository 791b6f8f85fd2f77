/*
 * Grows, searches, reorders and sorts arrays that own their elements. DeleteAll and Destroy
 * release elements through RemoveAt, so the cursor stays in step with each removal. The sort talks
 * to its comparator through fields of the array: it stores the two operands, invokes the delegate
 * and reads the verdict back. It also moves the cursor with each store, so a mark kept there does
 * not survive sorting.
 */
#include "tessel/base/ptr_array.h"

#include <new>
#include <type_traits>

#include "tessel/base/delegate.h"

namespace {
constexpr int32_t kInitialCapacity = 8;
}

template <class Elem>
void TsPtrArrayOf<Elem>::Release(Elem* p) {
  if constexpr (std::is_void_v<Elem>) {
    ::operator delete(p);
  } else {
    delete p;
  }
}

template <class Elem>
TsPtrArrayOf<Elem>::TsPtrArrayOf() : m_items(new Elem*[kInitialCapacity]()), m_capacity(kInitialCapacity) {}

template <class Elem>
TsPtrArrayOf<Elem>::~TsPtrArrayOf() {
  Destroy();
}

template <class Elem>
int TsPtrArrayOf<Elem>::Find(const Elem* p) const {
  for (int i = 0; i < m_count; ++i) {
    if (m_items[i] == p) return i;
  }
  return -1;
}

template <class Elem>
void TsPtrArrayOf<Elem>::Add(Elem* p) {
  if (m_count >= m_capacity) {
    // The capacity is below 8 only in an array without storage, where it is 0 and doubling would
    // stay 0; a full 8 becomes 16.
    const int32_t capacity = m_capacity < kInitialCapacity ? kInitialCapacity : m_capacity * 2;
    Elem** items = new Elem*[capacity]();
    for (int i = 0; i < m_count; ++i) items[i] = m_items[i];
    delete[] m_items;
    m_items = items;
    m_capacity = capacity;
  }
  m_items[m_count] = p;
  ++m_count;
  m_lastAdded = m_count - 1;
}

template <class Elem>
void TsPtrArrayOf<Elem>::RemoveAt(int i) {
  if (i < 0 || i >= m_count) return;
  Elem* p = m_items[i];
  for (int k = i; k < m_count - 1; ++k) m_items[k] = m_items[k + 1];
  m_items[m_count - 1] = nullptr;
  --m_count;
  // A cursor on element 0 becomes -1, meaning none, when that element goes.
  if (m_current >= i) --m_current;
  // Released after the array is consistent again, in case the element's
  // destructor looks at the array.
  if (p != nullptr) Release(p);
}

template <class Elem>
void TsPtrArrayOf<Elem>::DeleteAll() {
  while (m_count > 0) RemoveAt(m_count - 1);
}

template <class Elem>
void TsPtrArrayOf<Elem>::Destroy() {
  DeleteAll();
  delete[] m_items;
  m_items = nullptr;
  m_capacity = 0;
}

template <class Elem>
bool TsPtrArrayOf<Elem>::MoveTo(Elem* p, int i) {
  if (i < 0 || i >= m_count) return false;
  const int from = Find(p);
  if (from < 0) return false;
  if (from < i) {
    // With a b c d, moving a to index 2 gives b c a d.
    for (int k = from; k < i; ++k) m_items[k] = m_items[k + 1];
  } else {
    for (int k = from; k > i; --k) m_items[k] = m_items[k - 1];
  }
  m_items[i] = p;
  return true;
}

// The member definitions are visible only here, so each element type in use needs its
// instantiation here.
template class TsPtrArrayOf<CTsObject>;
template class TsPtrArrayOf<void>;

CTsLink* CTsPtrArray::AddLink() {
  CTsLink* link = new CTsLink();
  Add(link);
  return link;
}

namespace {

template <class Elem>
void SortShell(TsPtrArrayOf<Elem>* array) {
  if (array == nullptr || array->m_comparator == nullptr) return;
  Elem** items = array->m_items;
  auto store = [&](int index, Elem* p) {
    items[index] = p;
    array->m_current = index;
  };
  int gap = 3;
  // Gap 3 halves to 1, and the pass with gap 1 is the last.
  for (;;) {
    for (int i = 0; i < array->m_count; ++i) {
      array->m_sortHeld = items[i];
      int j = i;
      while (j >= gap) {
        array->m_sortFirst = items[j - gap];
        array->m_sortSecond = array->m_sortHeld;
        // Cleared before each call, since the comparator sets it only for a pair in the wrong
        // order; equal elements therefore end the shift.
        array->m_sortVerdict = false;
        array->m_comparator->InvokeEmpty();
        if (!array->m_sortVerdict) break;
        store(j, items[j - gap]);
        j -= gap;
      }
      store(j, array->m_sortHeld);
    }
    if (gap == 1) break;
    gap /= 2;
    if (gap == 0) gap = 1;
  }
}

}  // namespace

void PtrArraySortShell(CTsPtrArray* array) {
  SortShell<CTsObject>(array);
}

void PtrArraySortShell(CTsRawPtrArray* array) {
  SortShell<void>(array);
}
