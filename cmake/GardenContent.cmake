# Binaries find the game's content beside themselves (Engine/Platform/ContentLocation.h):
# each output folder gets a Content link to the authored folder, so edited config assets
# are seen without a rebuild. An install copies the assets into its data folder.
function(garden_link_content directory)
  if(IS_DIRECTORY "${directory}")
    file(CREATE_LINK "${GARDEN_CONTENT_DIR}" "${directory}/Content" SYMBOLIC)
  endif()
endfunction()

foreach(output IN ITEMS App tests bench)
  garden_link_content("${CMAKE_BINARY_DIR}/${output}")
endforeach()

install(TARGETS garden RUNTIME DESTINATION bin)
install(DIRECTORY "${GARDEN_CONTENT_DIR}/Resources" DESTINATION share/garden/Content)
