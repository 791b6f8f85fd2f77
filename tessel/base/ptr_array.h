// Growable arrays of owned pointers, with a cursor and an optional sort.
//
// CTsPtrArray owns objects with virtual destructors; CTsRawPtrArray owns
// plain blocks made with a single-object new and releases them without
// running a destructor. Storage starts at 8 pointers, doubles when full and
// never shrinks.
#pragma once

#include <cstdint>
#include <type_traits>

#include "tessel/base/object.h"

class CTsDelegate;

// Selects the constructor that allocates nothing until the first Add, for
// arrays that must be usable during static initialisation.
struct TsNoStorage {};

template <class Elem>
class TsPtrArrayOf {
 public:
  TsPtrArrayOf();
  constexpr explicit TsPtrArrayOf(TsNoStorage) noexcept {}
  TsPtrArrayOf(const TsPtrArrayOf&) = delete;
  TsPtrArrayOf& operator=(const TsPtrArrayOf&) = delete;
  virtual ~TsPtrArrayOf();

  // Index of the first element equal to p, -1 when absent.
  virtual int Find(const Elem* p) const;

  // Appends p (null allowed).
  void Add(Elem* p);
  // Destroys element i and closes the gap; a cursor at or after i moves
  // back by one. An index outside the array changes nothing.
  void RemoveAt(int i);
  // Destroys every element, last first; storage and capacity stay.
  void DeleteAll();
  // DeleteAll, then frees the storage.
  void Destroy();
  // Moves p, which must be in the array, to index i, shifting the elements
  // in between; false with nothing changed when i or p is not valid.
  bool MoveTo(Elem* p, int i);

  int Count() const { return m_count; }
  Elem* At(int i) const { return i >= 0 && i < m_count ? m_items[i] : nullptr; }

  Elem** m_items = nullptr;
  int32_t m_count = 0;
  // Operands and verdict of the comparator while sorting.
  Elem* m_sortFirst = nullptr;
  Elem* m_sortSecond = nullptr;
  Elem* m_sortHeld = nullptr;
  bool m_sortVerdict = false;
  // A mark that owners keep on one element; -1 when none.
  int32_t m_current = -1;
  int32_t m_lastAdded = -1;
  int32_t m_capacity = 0;
  // Not owned. Reads m_sortFirst and m_sortSecond and sets m_sortVerdict
  // when the second sorts before the first.
  CTsDelegate* m_comparator = nullptr;

 private:
  static void Release(Elem* p);
};

extern template class TsPtrArrayOf<CTsObject>;
extern template class TsPtrArrayOf<void>;

class CTsPtrArray : public TsPtrArrayOf<CTsObject> {
 public:
  using TsPtrArrayOf<CTsObject>::TsPtrArrayOf;

  // Appends a link with a null target; the caller sets the target.
  CTsLink* AddLink();
};

class CTsRawPtrArray : public TsPtrArrayOf<void> {
 public:
  using TsPtrArrayOf<void>::TsPtrArrayOf;

  // Only blocks whose release needs no destructor belong here.
  template <class T>
  void Add(T* p) {
    static_assert(std::is_void_v<T> || std::is_trivially_destructible_v<T>,
                  "CTsRawPtrArray releases its blocks without destructors");
    TsPtrArrayOf<void>::Add(p);
  }
  void FreeAll() { DeleteAll(); }
};

// Gapped insertion sort (gaps 3, then 1) driven by the array's comparator;
// ascending when the comparator sets the verdict for a second operand that
// sorts first. Does nothing without a comparator.
void PtrArraySortShell(CTsPtrArray* array);
void PtrArraySortShell(CTsRawPtrArray* array);
