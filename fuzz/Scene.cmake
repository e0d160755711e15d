# The scene fuzz target needs the whole game, so it is built with the game itself:
# configure with clang, -DGARDEN_BUILD_FUZZ=ON -DGARDEN_SANITIZE=ON and
# CMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link so every library reports coverage
# (scripts/fuzz does that in build/fuzz-scene).
add_executable(fuzz_save_scene "${CMAKE_SOURCE_DIR}/fuzz/SaveSceneFuzzer.cpp")
target_link_libraries(fuzz_save_scene PRIVATE garden_game garden_backend_bullet)
target_include_directories(fuzz_save_scene PRIVATE "${CMAKE_SOURCE_DIR}")
target_compile_definitions(fuzz_save_scene PRIVATE GARDEN_FUZZ_CONTENT_DIR="${GARDEN_CONTENT_DIR}")
target_compile_options(fuzz_save_scene PRIVATE -fsanitize=fuzzer)
target_link_options(fuzz_save_scene PRIVATE -fsanitize=fuzzer)
