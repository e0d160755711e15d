# The scene fuzz target needs the whole game, so it is built with the game itself, by the
# compiler the game builds with (g++), in a build of its own: -DGARDEN_BUILD_FUZZ=ON
# -DGARDEN_SANITIZE=ON -DGARDEN_BUILD_TESTS=OFF (scripts/fuzz does that in build/fuzz-scene).
# Every library then reports its edges and comparisons; the other executables of such a
# build do not link, as nothing but the fuzz target takes the coverage calls.
# libFuzzer comes from clang's runtime; its own trace-pc entry (which it no longer feeds) is
# renamed in a private copy, and fuzz/GccCoverage.cpp feeds gcc's calls to it instead.
execute_process(COMMAND clang++ -print-runtime-dir OUTPUT_VARIABLE GARDEN_CLANG_RUNTIME_DIR
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE runtimeFound)
set(GARDEN_LIBFUZZER "${GARDEN_CLANG_RUNTIME_DIR}/libclang_rt.fuzzer-x86_64.a")
if(NOT runtimeFound EQUAL 0 OR NOT EXISTS "${GARDEN_LIBFUZZER}")
  message(FATAL_ERROR "GARDEN_BUILD_FUZZ needs clang's libFuzzer runtime (${GARDEN_LIBFUZZER})")
endif()
target_compile_options(garden_options INTERFACE -fsanitize-coverage=trace-pc,trace-cmp)

set(GARDEN_LIBFUZZER_COPY "${CMAKE_BINARY_DIR}/libgarden_fuzzer.a")
add_custom_command(OUTPUT "${GARDEN_LIBFUZZER_COPY}"
  COMMAND objcopy --redefine-sym __sanitizer_cov_trace_pc=__garden_unused_trace_pc "${GARDEN_LIBFUZZER}" "${GARDEN_LIBFUZZER_COPY}"
  DEPENDS "${GARDEN_LIBFUZZER}" VERBATIM)
add_custom_target(garden_libfuzzer DEPENDS "${GARDEN_LIBFUZZER_COPY}")

add_executable(fuzz_save_scene "${CMAKE_SOURCE_DIR}/fuzz/SaveSceneFuzzer.cpp" "${CMAKE_SOURCE_DIR}/fuzz/GccCoverage.cpp")
add_dependencies(fuzz_save_scene garden_libfuzzer)
target_link_libraries(fuzz_save_scene PRIVATE garden_game garden_backend_bullet "${GARDEN_LIBFUZZER_COPY}" pthread)
target_include_directories(fuzz_save_scene PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_definitions(fuzz_save_scene PRIVATE GARDEN_FUZZ_CONTENT_DIR="${GARDEN_CONTENT_DIR}")
