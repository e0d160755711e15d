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

# Sign conversions are checked in the game's own code, which is clean of them; the engine's
# index arithmetic (about fifty int-to-size casts in UI, input, physics, meshes) is not yet.
add_library(garden_game_warnings INTERFACE)
target_compile_options(garden_game_warnings INTERFACE -Wsign-conversion)
