// Registers every game component type by name, so that content files can use them.
#pragma once

namespace tw {

void RegisterGameComponents();
// The engine's component types and the game's: what both programs call at start-up.
void RegisterAllComponents();

// One per subsystem folder, each defined in its own folder.
void RegisterRunComponents();
void RegisterMapComponents();
void RegisterEnemyComponents();
void RegisterTowerComponents();
void RegisterEconomyComponents();
void RegisterCardComponents();
void RegisterPresentationComponents();
void RegisterAdComponents();

}  // namespace tw
