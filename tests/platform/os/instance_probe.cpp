// A second start of the program, for the single-instance tests:
//   instance_probe <folder> <name> ask   claim; when taken, ask the owner
//                                        to raise its window and exit 0
//   instance_probe <folder> <name> hold  claim, say "held", wait to be killed
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/os/instance.h"

int main(int argc, char** argv) {
  if (argc != 4) return 64;
  platform::SetInstanceFolderForTesting(argv[1]);
  const bool owner = platform::ClaimInstance(argv[2]);
  if (std::strcmp(argv[3], "ask") == 0) {
    if (owner) return 1;
    return platform::AskOwnerToRaise(argv[2]) ? 0 : 2;
  }
  if (!owner) return 3;
  std::printf("held\n");
  std::fflush(stdout);
  for (;;) ::pause();
}
