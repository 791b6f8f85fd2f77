# The solver core's reader of outside bytes: the play board's stored record.
if(TARGET engine)
  ls_add_fuzzer(engine_play_board SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine_play_board_fuzz.cpp LIBS engine)
endif()
