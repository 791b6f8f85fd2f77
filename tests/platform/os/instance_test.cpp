/*
 * Plays the single-instance rules out between real processes: the test or a spawned probe claims a
 * name, and the other side finds it taken and asks for a raise. Spawn starts the probe, and
 * ExitCode waits for it and hands back its answer as an exit code. Both sides must use the same
 * folder and name, so the test folder is set before the first claim and reset at the end.
 */
#include "platform/os/instance.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/platform/os/temp_folder.h"

extern char** environ;

namespace platform {
namespace {

using testing::TempFolder;

// Starts the probe; its standard output comes back through `out` when given.
pid_t Spawn(const std::string& folder, const std::string& name, const char* mode, int* out = nullptr) {
  int pipeFds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) {
    EXPECT_EQ(::pipe(pipeFds), 0);
    // The child gets the write end as its standard output and drops the read end. The parent
    // closes its own write end after the spawn, so a read ends instead of hanging if the probe
    // dies silently.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  }
  const char* argv[] = {LS_INSTANCE_PROBE, folder.c_str(), name.c_str(), mode, nullptr};
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, LS_INSTANCE_PROBE, &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  if (out) {
    ::close(pipeFds[1]);
    *out = pipeFds[0];
  }
  return pid;
}

// Blocks until the child has ended; -1 means a signal ended it.
int ExitCode(pid_t pid) {
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstanceTest, ASecondProcessAsksTheFirstToRaiseAndExitsWithZero) {
  TempFolder temp;
  SetInstanceFolderForTesting(temp.path().string());
  const std::string name = "Lattisphere! V2.00";
  ASSERT_TRUE(ClaimInstance(name));
  EXPECT_FALSE(TakeRaiseRequest());

  EXPECT_EQ(ExitCode(Spawn(temp.path().string(), name, "ask")), 0);
  EXPECT_TRUE(TakeRaiseRequest());
  EXPECT_FALSE(TakeRaiseRequest());  // once per request

  // Requests are counted, not merged: two asks before a take give two true results.
  EXPECT_EQ(ExitCode(Spawn(temp.path().string(), name, "ask")), 0);
  EXPECT_EQ(ExitCode(Spawn(temp.path().string(), name, "ask")), 0);
  EXPECT_TRUE(TakeRaiseRequest());
  EXPECT_TRUE(TakeRaiseRequest());
  EXPECT_FALSE(TakeRaiseRequest());

  // Another name is another program: its first start owns it.
  EXPECT_EQ(ExitCode(Spawn(temp.path().string(), "Other/../name", "ask")), 1);
  SetInstanceFolderForTesting("");
}

TEST(InstanceTest, TheLockGoesWithAKilledOwner) {
  TempFolder temp;
  SetInstanceFolderForTesting(temp.path().string());
  const std::string name = "held by a child";
  int out = -1;
  pid_t child = Spawn(temp.path().string(), name, "hold", &out);
  // The zeroed bytes after the five that are read terminate the string for the comparison below.
  char said[8] = {};
  ASSERT_EQ(::read(out, said, 5), 5);
  ::close(out);
  EXPECT_STREQ(said, "held\n");

  EXPECT_FALSE(ClaimInstance(name));
  EXPECT_TRUE(AskOwnerToRaise(name));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);

  // The child has been reaped by now, so its descriptors are closed and timing plays no part.
  EXPECT_FALSE(AskOwnerToRaise(name));  // nobody listens any more
  ASSERT_TRUE(ClaimInstance(name));
  EXPECT_FALSE(TakeRaiseRequest());  // the dead owner's request is not ours
  EXPECT_TRUE(AskOwnerToRaise(name));
  EXPECT_TRUE(TakeRaiseRequest());
  SetInstanceFolderForTesting("");
}

}  // namespace
}  // namespace platform
