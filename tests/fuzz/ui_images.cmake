# Font strips from packages: the compaction and glyph scan over any pixels.
if(TARGET tessel_ui)
  ls_add_fuzzer(ui_font_strip
    SOURCES ${PROJECT_SOURCE_DIR}/tests/ui/fuzz/font_strip_fuzz.cpp
    LIBS tessel_ui)
endif()
