# The readers of the stored records kept in the saved game state: the
# options, the stopwatch, the state holder and the level statistics.
ls_add_fuzzer(state_records
  SOURCES ${PROJECT_SOURCE_DIR}/tests/state/state_records_fuzz.cpp
  LIBS game_state tessel_base)
