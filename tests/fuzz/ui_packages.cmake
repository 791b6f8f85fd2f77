# Resource packages: the directory reader and the decompressor.
if(TARGET tessel_ui)
  ls_add_fuzzer(ui_package_directory
    SOURCES ${PROJECT_SOURCE_DIR}/tests/ui/fuzz/package_directory_fuzz.cpp
    LIBS tessel_ui)
  ls_add_fuzzer(ui_unpack
    SOURCES ${PROJECT_SOURCE_DIR}/tests/ui/fuzz/unpack_fuzz.cpp
    LIBS tessel_ui)
endif()
