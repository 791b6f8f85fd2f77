// One running copy of the program. The first process claims a name (a lock
// file in $XDG_RUNTIME_DIR, or in a private folder of the temporary folder);
// the lock goes with the process, however it ends. A later start finds the
// name taken and asks the owner, through a socket beside the lock, to raise
// its window.
#pragma once

#include <string_view>

namespace platform {

// True: this process is now the only instance under that name.
bool ClaimInstance(std::string_view name);

// Tells the owner of the name to raise its window; true when delivered.
bool AskOwnerToRaise(std::string_view name);

// For the owner's message pump: true once for each request received.
bool TakeRaiseRequest();

// Tests keep their lock files out of the user's runtime folder.
void SetInstanceFolderForTesting(std::string_view folder);

}  // namespace platform
