# The game itself: gameplay code, services, config asset classes and content builders.
# It sees the engine through its interfaces only; the app links the backends.
file(GLOB_RECURSE GARDEN_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/Runtime/*.cpp
  ${CMAKE_SOURCE_DIR}/Infrastructure/*.cpp
  ${CMAKE_SOURCE_DIR}/Config/*.cpp
  ${CMAKE_SOURCE_DIR}/Content/*.cpp)
if(NOT GARDEN_GAME_SOURCES)
  set(GARDEN_GAME_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endif()
add_library(garden_game ${GARDEN_LIBRARY_TYPE} ${GARDEN_GAME_SOURCES})
target_link_libraries(garden_game PUBLIC garden_servers PRIVATE nlohmann_json::nlohmann_json PkgConfig::PCRE2 garden_strict_warnings)
garden_precompile_like(garden_game garden_core)
