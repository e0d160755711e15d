# Which folder belongs to which layer, and which layers each may include. Used by the
# configure step (the game's link closure) and, run as a script, by the Layering test.
#   cmake -DGARDEN_ROOT=<source dir> -P cmake/GardenLayers.cmake
cmake_policy(VERSION 3.25)

# The engine's layers from the bottom: core; the host's interface; input; platform services;
# resources; routines; scenes and their objects; injection; the components over scenes
# (analytics, animation, rendering, UI); the host that composes them; the physics and audio
# servers. Each may include itself and the layers below it.
set(GARDEN_ENGINE_LAYERS core host input platform resources routines scene di components composition servers)
set(GARDEN_ENGINE_LAYER_PATTERNS
  core "^Engine/(Core|Time)/"
  # Host.h names the engine's parts only by declaration; Host.cpp builds them.
  host "^Engine/Host(\\.h|Services\\.cpp)$"
  composition "^Engine/Host\\.cpp$"
  composition "^Engine/Platform/PlatformServices\\."
  input "^Engine/Input/"
  platform "^Engine/Platform/"
  resources "^Engine/Resources/"
  routines "^Engine/Routines/"
  # The injector a component carries: declared with the scene, resolved by the container.
  scene "^Engine/DI/Construct\\.h$"
  scene "^Engine/Scene/"
  di "^Engine/DI/"
  servers "^Engine/(Physics|Audio)/"
  components "^Engine/(Analytics|Animation|Render|UI)/"
  # A new engine folder starts among the components.
  components "^Engine/")
set(below "")
foreach(layer IN LISTS GARDEN_ENGINE_LAYERS)
  list(APPEND below ${layer})
  set(GARDEN_LAYER_ALLOWED_${layer} ${below})
endforeach()
# The engine layers game code may use.
set(GARDEN_GAME_ENGINE_LAYERS ${GARDEN_ENGINE_LAYERS})
foreach(backend Bullet OpenAL SDL GL)
  set(GARDEN_LAYER_ALLOWED_backend_${backend} ${GARDEN_ENGINE_LAYERS} backend_${backend})
endforeach()

# The game's layers from the bottom: config assets; services that know no feature, with the
# core runtime folders and the save contracts; features; the windows; the save coordinator,
# its participants and the installers; content builders; the app. Each layer may include
# itself, the layers below it and the engine layers the game uses. A piece's layer follows what it
# is, not only its folder: the first pattern its path matches decides.
set(GARDEN_GAME_LAYERS game_config game_services game_features game_ui game_save game_content game_app)
set(GARDEN_GAME_LAYER_PATTERNS
  game_config "^Config/"
  # Config asset classes kept beside the code that reads them, and the value types they hold.
  game_config "^Runtime/Environment/GameDuration\\."
  game_config "^Runtime/Plants/Growing/PlantGrowthRecipeConfig\\."
  game_config "^Runtime/UI/Theme/Ui[A-Za-z]*(Config|ConfigTypes|Asset|Json|Style|ColorToken|Insets|CatalogEntry)\\."
  game_config "^Runtime/Environment/TimeOfDay(Config|PhaseProfile|Phase)\\."
  game_config "^Runtime/Enemy/Spawning/(WaveScheduleConfig|EnemyWaveConfig|EnemyWaveEntry|ScheduledWave|WaveStartMode)\\."
  game_config "^Runtime/Telemetry/TelemetryConfig\\."
  game_config "^Runtime/UI/Windows/GardenLinksConfig\\."
  game_config "^Infrastructure/Services/Quests/(QuestConfig|QuestStepConfig|QuestIds)\\."
  game_services "^Infrastructure/Services/Save/(ISave[A-Za-z]*|IdentifiedSection|SaveRequestKind|SaveRequestService)\\."
  game_save "^Infrastructure/Services/Save/"
  # The player save group binds the coordinator's content and participants in its rows.
  game_save "^Infrastructure/Services/PlayerSaves/PlayerSaveBindings\\."
  game_services "^Infrastructure/"
  game_services "^Runtime/(Audio/Core|Environment|GameSignals|Inventory)/"
  # Interfaces a feature declares and a service implements.
  game_services "^Runtime/Enemy/Spawning/IWaveGameCalendar\\.h$"
  # What the UI offers the features, which call it: the windows controller, the toast, the
  # close button of inspection views, the shovel introduction and the plant card.
  game_features "^Runtime/UI/Windows/(IWindowsController|IWindow|WindowType|IWorldInspectCloseButton|IShovelIntroPrompt)\\.h$"
  game_features "^Runtime/UI/(Common/IGameplayNotificationService|PlantInspection/IPlantInspectionService)\\.h$"
  # A kit over the engine's UI that knows no feature.
  # The guidance registry and its points, which the tutorial directors ask about a step.
  game_features "^Runtime/UI/Guidance/(ITutorialGuidanceService|GuidancePoint|QuestGuidanceGroup|TutorialGuidanceTarget)\\."
  game_services "^Runtime/UI/WorldSpace/WorldProgressBar\\."
  game_save "^Runtime/Installers/"
  # The bioroot window and its parts, kept beside the machines they show.
  game_ui "^Runtime/Bioroot/(BioRootInventoryWindow|BioRootProcessLineView|BioRootStagingSlot|BioRootWindowBindings)\\."
  game_ui "^Runtime/Shop/MerchantWindowBindings\\."
  # The language row of the settings window, kept with the localisation it sets.
  game_ui "^Runtime/Localization/LanguageSelector\\."
  # The presenters that open the prompt windows, kept with the tutorial they follow.
  game_ui "^Runtime/Tutorial/(GardenGoalPresenter|GardenRatingPresenter|CommunityChannelPresenter)\\."
  game_ui "^Runtime/UI/"
  game_features "^Runtime/"
  game_content "^Content/"
  game_app "^App/")
set(below "")
foreach(layer IN LISTS GARDEN_GAME_LAYERS)
  list(APPEND below ${layer})
  set(GARDEN_LAYER_ALLOWED_${layer} ${GARDEN_GAME_ENGINE_LAYERS} ${below})
endforeach()
# The app picks the backends.
foreach(backend Bullet OpenAL SDL GL)
  list(APPEND GARDEN_LAYER_ALLOWED_game_app backend_${backend})
endforeach()

# The layer of a path from a list of layer and pattern pairs; the first match decides.
function(garden_layer_matching path patterns out)
  while(patterns)
    list(POP_FRONT patterns layer pattern)
    if(path MATCHES "${pattern}")
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The layer of a path relative to the source root; empty for files outside the layers.
function(garden_layer_of path out)
  if(path MATCHES "^Engine/Backends/([A-Za-z]+)/")
    set(layer backend_${CMAKE_MATCH_1})
  elseif(path MATCHES "^Engine/")
    garden_layer_matching(${path} "${GARDEN_ENGINE_LAYER_PATTERNS}" layer)
  else()
    garden_layer_matching(${path} "${GARDEN_GAME_LAYER_PATTERNS}" layer)
  endif()
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# Fails the configure step when the target links a backend, directly or through another library.
function(garden_check_no_backends target)
  set(pending ${target})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^garden_backend_")
      message(FATAL_ERROR "${target} links the backend ${current}; only the app and tests may")
    endif()
    get_target_property(type ${current} TYPE)
    set(links "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      list(APPEND pending ${link})
    endforeach()
  endwhile()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE AND GARDEN_ROOT)
  file(GLOB_RECURSE sources RELATIVE ${GARDEN_ROOT}
    ${GARDEN_ROOT}/Engine/*.h ${GARDEN_ROOT}/Engine/*.cpp
    ${GARDEN_ROOT}/Runtime/*.h ${GARDEN_ROOT}/Runtime/*.cpp
    ${GARDEN_ROOT}/Infrastructure/*.h ${GARDEN_ROOT}/Infrastructure/*.cpp
    ${GARDEN_ROOT}/Config/*.h ${GARDEN_ROOT}/Config/*.cpp
    ${GARDEN_ROOT}/Content/*.h ${GARDEN_ROOT}/Content/*.cpp
    ${GARDEN_ROOT}/App/*.h ${GARDEN_ROOT}/App/*.cpp)
  set(broken 0)
  foreach(source IN LISTS sources)
    garden_layer_of(${source} from)
    if(NOT from)
      continue()
    endif()
    file(STRINGS ${GARDEN_ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
      garden_layer_of(${included} to)
      if(to AND NOT to IN_LIST GARDEN_LAYER_ALLOWED_${from})
        message(NOTICE "${source} (${from}) includes ${included} (${to})")
        math(EXPR broken "${broken} + 1")
      endif()
    endforeach()
  endforeach()
  if(broken GREATER 0)
    message(FATAL_ERROR "${broken} includes cross the layers the wrong way")
  endif()
endif()
