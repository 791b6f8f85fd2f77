# Readers of the engine's outside bytes: the stored move history and saved
# board files.
if(TARGET engine)
  ls_add_fuzzer(engine_move_history SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_move_history_fuzz.cpp LIBS engine)
  ls_add_fuzzer(engine_board_text SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_board_text_fuzz.cpp LIBS engine)
endif()
