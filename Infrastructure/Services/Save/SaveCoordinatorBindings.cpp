/*
 * Registers the save system's services with the dependency container in two steps. The first binds
 * the identity resolver and the content catalogue; the second adds the save participants under one
 * shared interface, which reach SaveGameController as its participant list. SaveGameController
 * then walks that list front to back for capture and for restore, so the sequence of the bindings
 * is part of the behaviour. Both functions take the scene references but do not use them.
 */
#include "Infrastructure/Services/Save/SaveCoordinatorBindings.h"

#include "Engine/DI/Container.h"
// The container needs every dependency's full type.
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"
#include "Runtime/Bioroot/BioRootsService.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/GrassCutters/GrassCuttersService.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacesService.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySaveMapper.h"
#include "Runtime/Plants/Growing/PlantPotsService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/Player/PlayerSaveTarget.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/PotPlacementService.h"
#include "Runtime/Shop/WalletService.h"
#include "Infrastructure/Services/Save/BioRootsSaveParticipant.h"
#include "Infrastructure/Services/Save/DoorSaveParticipant.h"
#include "Infrastructure/Services/Save/GrassCuttersSaveParticipant.h"
#include "Infrastructure/Services/Save/PlantPlacesSaveParticipant.h"
#include "Infrastructure/Services/Save/PlantPotsSaveParticipant.h"
#include "Infrastructure/Services/Save/PlayerInventorySaveParticipant.h"
#include "Infrastructure/Services/Save/PlayerTransformSaveParticipant.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Infrastructure/Services/Save/SeedBreedingSaveParticipant.h"
#include "Infrastructure/Services/Save/SaveIdentityResolver.h"
#include "Infrastructure/Services/Save/ShopStateSaveParticipant.h"
#include "Infrastructure/Services/Save/SimpleDoorsSaveParticipant.h"
#include "Infrastructure/Services/Save/WaveSaveParticipant.h"
#include "Infrastructure/Services/Save/WorldItemsSaveParticipant.h"

namespace Infrastructure::Services::Save {

// The catalogue is bound under its own type because SaveGameController takes it that way and
// configures it in Start. It has to be a single shared instance, since a second one would miss
// that Configure call.
void BindSaveContent(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    c.Bind<ISaveIdentityResolver>().To<SaveIdentityResolver>().AsSingle();
    c.Bind<SaveContentCatalog>().AsSingle();
}

// A new participant takes part in saving once it has a line here. With complete bindings required,
// one participant that is not ready when the controller starts turns capturing off for the whole
// scene.
void BindSaveParticipants(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    // Restore runs in this order too, so a participant further down works on a scene that the ones
    // above it have already restored. Moving a line changes what its participant finds there.
    c.Bind<ISaveParticipant>().To<PlayerTransformSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<PlayerInventorySaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<PlantPotsSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<PlantPlacesSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<GrassCuttersSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<SimpleDoorsSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<DoorSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<WorldItemsSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<BioRootsSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<ShopStateSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<WaveSaveParticipant>().AsSingle();
    c.Bind<ISaveParticipant>().To<SeedBreedingSaveParticipant>().AsSingle();
}

} // namespace Infrastructure::Services::Save
