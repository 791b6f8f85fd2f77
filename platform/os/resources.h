// The program's embedded resources (its sounds and its icon), found by
// number and type as the handheld's resource calls find them. The build
// compiles the resource files into a table that registers itself at start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct ResourceData {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Adds a resource; the bytes must outlive the process (static data).
void RegisterResource(int id, std::string_view type, const uint8_t* data, size_t size);

// Finds resource `id` of `type` ("WAVE", "ICON", ...); false when there is none.
bool FindResource(int id, std::string_view type, ResourceData* out);

// The program's module, whose resources the calls above find. Sounds are
// loaded "from a module"; the program is the only one there is, and a null
// module means the program too.
struct ModuleTag {};
using ModuleHandle = const ModuleTag*;
ModuleHandle GetModuleHandle();

}  // namespace platform
