# The framework foundation's reader of outside bytes: the file reader that
# the resource packages are read through.
ls_add_fuzzer(base_file_reader
  SOURCES ${PROJECT_SOURCE_DIR}/tests/base/file_reader_fuzz.cpp
  LIBS tessel_base)
