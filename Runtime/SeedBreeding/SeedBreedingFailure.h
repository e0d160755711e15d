#pragma once

namespace Runtime::SeedBreeding {

// Why the workbench refused to start or collect; the window turns it into its feedback text.
enum class SeedBreedingFailure {
    None = 0,
    // Breeding is not open yet.
    Locked = 5,
    // Starting: the selected slot is not idle; collecting: it is not ready.
    Busy = 10,
    // An input slot is empty or out of range, or holds the wrong kind of item.
    InvalidInput = 20,
    // Not returned by the workbench.
    UnknownRecipe = 30,
    // Not returned by the workbench.
    MissingItems = 50,
    // The result does not fit into the inventory.
    InventoryFull = 60,
    // This pair already failed and still has no recipe.
    KnownNoResult = 70,
};

} // namespace Runtime::SeedBreeding
