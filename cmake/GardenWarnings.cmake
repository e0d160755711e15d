add_library(garden_options INTERFACE)
# Shadowed names, polymorphic classes without a virtual destructor and overloads that hide
# a base's virtual catch real slips and cost nothing here.
target_compile_options(garden_options INTERFACE -Wall -Wextra -Wno-missing-field-initializers
  -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(GARDEN_WERROR)
  target_compile_options(garden_options INTERFACE -Werror)
endif()
if(GARDEN_SANITIZE)
  target_compile_options(garden_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(garden_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(garden_options INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)

# Sign conversions are checked in our own libraries (engine and game); tests and benches,
# whose literals and gtest macros would need casts for no gain, are left out.
add_library(garden_strict_warnings INTERFACE)
target_compile_options(garden_strict_warnings INTERFACE -Wsign-conversion)
