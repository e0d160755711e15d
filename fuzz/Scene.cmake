# The scene fuzz target restores saves into the whole game, so it is built with the game,
# by the compiler the game builds with (g++), in the sanitizer build (-DGARDEN_BUILD_FUZZ=ON;
# scripts/fuzz does that in build/fuzz-scene). The game's libraries stay as they are: the
# target compiles its own copy of the save code (loading, validation, the participants and
# the game's save mappers) with gcc's edge and comparison coverage, and the linker takes
# those objects before the library's. libFuzzer comes from clang's runtime; its own trace-pc
# entry, which it no longer feeds, is renamed in a private copy, and fuzz/GccCoverage.cpp
# feeds gcc's calls to libFuzzer's counters instead.
execute_process(COMMAND clang++ -print-runtime-dir OUTPUT_VARIABLE GARDEN_CLANG_RUNTIME_DIR
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE runtimeFound)
set(GARDEN_LIBFUZZER "${GARDEN_CLANG_RUNTIME_DIR}/libclang_rt.fuzzer-x86_64.a")
if(NOT runtimeFound EQUAL 0 OR NOT EXISTS "${GARDEN_LIBFUZZER}")
  message(FATAL_ERROR "GARDEN_BUILD_FUZZ needs clang's libFuzzer runtime (${GARDEN_LIBFUZZER})")
endif()
set(GARDEN_LIBFUZZER_COPY "${CMAKE_BINARY_DIR}/libgarden_fuzzer.a")
add_custom_command(OUTPUT "${GARDEN_LIBFUZZER_COPY}"
  COMMAND objcopy --redefine-sym __sanitizer_cov_trace_pc=__garden_unused_trace_pc "${GARDEN_LIBFUZZER}" "${GARDEN_LIBFUZZER_COPY}"
  DEPENDS "${GARDEN_LIBFUZZER}" VERBATIM)
add_custom_target(garden_libfuzzer DEPENDS "${GARDEN_LIBFUZZER_COPY}")

file(GLOB GARDEN_FUZZ_COVERED CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/Infrastructure/Services/PlayerSaves/*.cpp"
  "${CMAKE_SOURCE_DIR}/Infrastructure/Services/Save/*.cpp"
  "${CMAKE_SOURCE_DIR}/Runtime/*/*Save*.cpp"
  "${CMAKE_SOURCE_DIR}/Runtime/*/*/*Save*.cpp"
  "${CMAKE_SOURCE_DIR}/Runtime/Environment/GameCalendar.cpp")
add_library(garden_fuzz_covered OBJECT ${GARDEN_FUZZ_COVERED})
target_link_libraries(garden_fuzz_covered PRIVATE garden_game)
target_compile_options(garden_fuzz_covered PRIVATE -fsanitize-coverage=trace-pc,trace-cmp)

add_executable(fuzz_save_scene "${CMAKE_SOURCE_DIR}/fuzz/SaveSceneFuzzer.cpp" "${CMAKE_SOURCE_DIR}/fuzz/GccCoverage.cpp"
  $<TARGET_OBJECTS:garden_fuzz_covered>)
add_dependencies(fuzz_save_scene garden_libfuzzer)
target_link_libraries(fuzz_save_scene PRIVATE garden_game garden_backend_bullet "${GARDEN_LIBFUZZER_COPY}" pthread)
target_include_directories(fuzz_save_scene PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_definitions(fuzz_save_scene PRIVATE GARDEN_FUZZ_CONTENT_DIR="${GARDEN_CONTENT_DIR}")
