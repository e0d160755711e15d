# The game itself: gameplay code, services, config asset classes and content builders.
file(GLOB_RECURSE GARDEN_GAME_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/Runtime/*.cpp
  ${CMAKE_SOURCE_DIR}/Infrastructure/*.cpp
  ${CMAKE_SOURCE_DIR}/Config/*.cpp
  ${CMAKE_SOURCE_DIR}/Content/*.cpp)
if(NOT GARDEN_GAME_SOURCES)
  set(GARDEN_GAME_SOURCES ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
endif()
add_library(garden_game STATIC ${GARDEN_GAME_SOURCES})
target_link_libraries(garden_game PUBLIC garden_engine PRIVATE nlohmann_json::nlohmann_json PkgConfig::PCRE2)
