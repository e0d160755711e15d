add_library(garden_options INTERFACE)
# Shadowed names, polymorphic classes without a virtual destructor and overloads that hide
# a base's virtual catch real slips and cost nothing here.
target_compile_options(garden_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers
  -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(GARDEN_WERROR)
  target_compile_options(garden_options INTERFACE -Werror)
endif()
# GCC 12 optimising std::string concatenation warns of bounds that cannot be crossed (its
# bugs 105329 and 105651); the sanitizer build checks the real bounds as the tests run.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(garden_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread -Wno-restrict>)
endif()
if(GARDEN_SANITIZE)
  target_compile_options(garden_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(garden_options INTERFACE -fsanitize=address,undefined)
endif()
# The sanitizer build keeps line tables only, compressed: every frame of a report still names
# its file and line, and the build takes far less disk than with full debug information.
# GARDEN_FULL_DEBUG_INFO brings the full information back for a debugger session.
option(GARDEN_FULL_DEBUG_INFO "Full debug information in the sanitizer build" OFF)
if(GARDEN_SANITIZE AND NOT GARDEN_FULL_DEBUG_INFO)
  target_compile_options(garden_options INTERFACE $<$<CONFIG:Debug>:-g1 -gz>)
  target_link_options(garden_options INTERFACE $<$<CONFIG:Debug>:-gz>)
endif()
target_compile_definitions(garden_options INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
# A shared library links only against what it names, so one that reaches up a layer fails to link.
target_link_options(garden_options INTERFACE "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,SHARED_LIBRARY>:LINKER:-z,defs>")

# Sign conversions are checked in our own libraries (engine and game); tests and benches,
# whose literals and gtest macros would need casts for no gain, are left out.
add_library(garden_strict_warnings INTERFACE)
target_compile_options(garden_strict_warnings INTERFACE -Wsign-conversion)
