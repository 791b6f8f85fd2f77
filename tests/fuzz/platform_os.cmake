# The registry store's reader.
ls_add_fuzzer(platform_registry
  SOURCES ${PROJECT_SOURCE_DIR}/tests/platform/os/registry_fuzz.cpp
  LIBS platform_os)
