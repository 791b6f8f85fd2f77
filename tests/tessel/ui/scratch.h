// Scratch folders for tests that write files: one per test, all below one
// folder of this process that goes away when the process ends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace uitest {

inline const std::filesystem::path& ProcessScratchRoot() {
  struct Root {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("ls-ui-tests-" + std::to_string(::getpid()));
    ~Root() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static Root root;
  return root.path;
}

// An empty folder named after the running test.
inline std::string ScratchFolder() {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path p =
      ProcessScratchRoot() / (std::string(info->test_suite_name()) + "-" + info->name());
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

}  // namespace uitest
