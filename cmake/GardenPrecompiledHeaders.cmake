# The standard library and glm headers nearly every source reads, compiled once per target.
option(GARDEN_PCH "Precompile the standard library and glm headers" ON)

set(GARDEN_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <functional> <limits> <map> <memory> <optional>
  <stdexcept> <string> <string_view> <unordered_map> <utility> <vector>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp> <glm/gtc/quaternion.hpp>)

# ccache caches compiles that use a precompiled header only when told to trust it.
if(GARDEN_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache$")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime" ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

function(garden_precompile target)
  if(GARDEN_PCH)
    target_precompile_headers(${target} PRIVATE ${GARDEN_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# Targets with the same flags (the test executables) share one precompiled header.
function(garden_precompile_like target donor)
  if(GARDEN_PCH)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()
