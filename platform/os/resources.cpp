/*
 * Keeps one process-wide table of embedded resources under their number and type, with a mutex
 * around each lookup and registration.
 */
#include "platform/os/resources.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {

struct Table {
  std::mutex mutex;
  std::map<std::pair<int, std::string>, ResourceData> entries;
};

// Built on first use: the registering table may run from another file's
// static initialiser.
Table& Resources() {
  static Table table;
  return table;
}

}  // namespace

void RegisterResource(int id, std::string_view type, const uint8_t* data, size_t size) {
  Table& t = Resources();
  std::lock_guard<std::mutex> lock(t.mutex);
  // Registering the same number and type again replaces the earlier entry. Only the pointer and
  // size are stored, not the bytes.
  t.entries[{id, std::string(type)}] = ResourceData{data, size};
}

// A null `out` only tests for presence; on failure `out` is left unchanged.
bool FindResource(int id, std::string_view type, ResourceData* out) {
  Table& t = Resources();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.entries.find({id, std::string(type)});
  if (it == t.entries.end()) return false;
  if (out) *out = it->second;
  return true;
}

ModuleHandle GetModuleHandle() {
  // Only the address matters: callers compare it to recognise the program's module.
  static const ModuleTag program{};
  return &program;
}

}  // namespace platform
