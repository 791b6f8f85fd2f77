// The foundation's hot paths: the archive that every saved record goes
// through, event firing, and the pointer array with its sort.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tessel/base/archive.h"
#include "tessel/base/event.h"
#include "tessel/base/ptr_array.h"
#include "tessel/base/ts_string.h"

namespace {

// A record the size of the saved game state: 5120 bytes of mixed fields.
void WriteRecord(CTsArchive& ar, std::vector<uint8_t>& buffer) {
  ar.BeginWrite(buffer.data(), buffer.size());
  // A round carries 1 + 2 + 4 = 7 bytes of fields and starts only while 8 bytes are free, so the
  // last round cannot run past the buffer and a few bytes at its end may stay unwritten.
  for (uint32_t i = 0; ar.GetSize() + 8 <= buffer.size(); ++i) {
    const uint8_t b = static_cast<uint8_t>(i);
    const uint16_t h = static_cast<uint16_t>(i);
    ar.WriteByte(&b);
    ar.WriteInt16(&h);
    ar.WriteDword(&i);
  }
}

void BM_ArchiveWrite5K(benchmark::State& state) {
  std::vector<uint8_t> buffer(5120);
  CTsArchive ar;
  for (auto _ : state) {
    WriteRecord(ar, buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 5120);
}
BENCHMARK(BM_ArchiveWrite5K);

void BM_ArchiveRead5K(benchmark::State& state) {
  std::vector<uint8_t> buffer(5120);
  CTsArchive ar;
  WriteRecord(ar, buffer);
  // The record can end short of the buffer, so the reader stops at the size actually written. It
  // must read the fields in the order WriteRecord wrote them, or byte, 16-bit and 32-bit values
  // would be taken from the wrong offsets.
  const size_t size = ar.GetSize();
  for (auto _ : state) {
    ar.BeginRead(buffer.data(), size);
    uint8_t b;
    uint16_t h;
    uint32_t d;
    uint32_t sum = 0;
    while (ar.GetSize() < size) {
      ar.ReadByte(&b);
      ar.ReadInt16(&h);
      ar.ReadDword(&d);
      sum += b + h + d;
    }
    // The sum uses every field read, which keeps the compiler from dropping the reads as dead
    // code.
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 5120);
}
BENCHMARK(BM_ArchiveRead5K);

class Counter : public CTsEventOwner {
 public:
  int OnEvent(const CTsEventArgs& args) { return m_total += args.m_code; }
  int m_total = 0;
};

void BM_FireTenConnections(benchmark::State& state) {
  CTsEventOwner source;
  CTsEvent* event = CreateNamedEvent(&source, u"Bench", u"Tick");
  Counter counter;
  for (int i = 0; i < 10; ++i) {
    // Bind returns a temporary that ends with this statement, so the handler is given a clone. All
    // ten handlers share one counter.
    event->Connect(CreateEventHandler(&counter, nullptr, nullptr,
                                      CTsMethodDelegate::Bind<&Counter::OnEvent>(&counter).Clone()));
  }
  for (auto _ : state) event->FireWith(1, 0, nullptr, 0);
  benchmark::DoNotOptimize(counter.m_total);
}
BENCHMARK(BM_FireTenConnections);

class Name : public CTsObject {
 public:
  explicit Name(std::u16string text) : m_text(std::move(text)) {}
  std::u16string m_text;
};

class NameOrder {
 public:
  explicit NameOrder(CTsPtrArray* array) : m_array(array) {}
  // The result goes back through m_sortVerdict, not the return value: true when the second name is
  // strictly less than the first, false for equal names. Names compare by code unit, so with
  // "board7.sdk" first and "board10.sdk" second the verdict is true, since '1' is less than '7'.
  int Compare(const CTsEventArgs&) {
    m_array->m_sortVerdict =
        static_cast<Name*>(m_array->m_sortSecond)->m_text < static_cast<Name*>(m_array->m_sortFirst)->m_text;
    return 0;
  }
  CTsPtrArray* m_array;
};

// The file list sorts a folder's names; a folder of saved boards holds tens
// to a few hundred.
void BM_SortNames(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    CTsPtrArray names;
    // Restarting from the same seed gives each iteration the same names in the same unsorted
    // order; without a fresh array, later rounds would sort sorted input.
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1103515245u + 12345u;
      names.Add(new Name(TsUtf8ToUtf16("board" + std::to_string(seed % 100000) + ".sdk")));
    }
    NameOrder order(&names);
    CTsMethodDelegate comparator = CTsMethodDelegate::Bind<&NameOrder::Compare>(&order);
    // The array keeps only the address of this local delegate, which in turn points to order, so
    // both must live until the sort returns.
    names.m_comparator = &comparator;
    state.ResumeTiming();
    PtrArraySortShell(&names);
    state.PauseTiming();
    names.Destroy();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SortNames)->Arg(30)->Arg(300);

void BM_StringAppendLabel(benchmark::State& state) {
  for (auto _ : state) {
    // The string is built anew each round, so its construction and destruction are timed too.
    CTsString s(u"Level: ");
    s.AppendText(u"Medium");
    s.SetNumber(123456, 6);
    benchmark::DoNotOptimize(s.Buffer());
  }
}
BENCHMARK(BM_StringAppendLabel);

}  // namespace
