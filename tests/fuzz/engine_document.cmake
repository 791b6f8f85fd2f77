# The game document's reader of outside bytes: its record in the stored game
# state.
if(TARGET engine)
  ls_add_fuzzer(engine_document SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_document_fuzz.cpp LIBS engine)
endif()
