// Component types of this folder, and the building panels, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/economy/BuildButtonUI.h"
#include "game/economy/BuildingGhost.h"
#include "game/economy/BuildingManager.h"
#include "game/economy/Grave.h"
#include "game/economy/HauntedHouse.h"
#include "game/economy/House.h"
#include "game/economy/IncomeGenerator.h"
#include "game/economy/IronVein.h"
#include "game/economy/ManaBank.h"
#include "game/economy/ManaCrystal.h"
#include "game/economy/ManaSiphon.h"
#include "game/economy/Mine.h"
#include "game/economy/ResourceManager.h"
#include "game/economy/Shrine.h"
#include "game/economy/SpawnableObject.h"
#include "game/economy/TreasureChest.h"
#include "game/economy/UniBonusUI.h"
#include "game/economy/University.h"
#include "game/presentation/SimpleUI.h"
#include "game/presentation/TreasureUI.h"
#include "game/presentation/UniversityUI.h"

namespace tw {

// Content files can create these components by name only after this has run. A call registers just
// the type it names, so a new component here needs its header included above and a line of its own
// in this list; leaving out the line still compiles, but the name stays unknown to the registry.
void RegisterEconomyComponents() {
  ComponentRegistry::Register<ResourceManager>();
  ComponentRegistry::Register<BuildingManager>();
  ComponentRegistry::Register<BuildButtonUI>();
  ComponentRegistry::Register<BuildingGhost>();
  ComponentRegistry::Register<IncomeGenerator>();
  // Listed apart from IncomeGenerator although it derives from it, because registering the base
  // does not cover a derived class.
  ComponentRegistry::Register<HauntedHouse>();
  ComponentRegistry::Register<Mine>();
  ComponentRegistry::Register<ManaBank>();
  ComponentRegistry::Register<ManaSiphon>();
  ComponentRegistry::Register<University>();
  ComponentRegistry::Register<UniBonusUI>();
  ComponentRegistry::Register<SpawnableObject>();
  ComponentRegistry::Register<House>();
  // Grave adds no behaviour to SpawnableObject, yet it needs its own entry: haunted houses look
  // for this exact type when they count the graves beside them.
  ComponentRegistry::Register<Grave>();
  ComponentRegistry::Register<IronVein>();
  ComponentRegistry::Register<ManaCrystal>();
  ComponentRegistry::Register<Shrine>();
  ComponentRegistry::Register<TreasureChest>();
  // The building panels live with the other panels but belong to this folder's buildings.
  ComponentRegistry::Register<SimpleUI>();
  ComponentRegistry::Register<UniversityUI>();
  ComponentRegistry::Register<TreasureUI>();
}

}  // namespace tw
