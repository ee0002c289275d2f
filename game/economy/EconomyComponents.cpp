// Component types of this folder, by name for content files.
#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/economy/House.h"
#include "game/economy/IncomeGenerator.h"
#include "game/economy/Mine.h"
#include "game/economy/ResourceManager.h"
#include "game/economy/University.h"

namespace tw {

void RegisterEconomyComponents() {
  ComponentRegistry::Register<ResourceManager>();
  ComponentRegistry::Register<House>();
  ComponentRegistry::Register<IncomeGenerator>();
  ComponentRegistry::Register<Mine>();
  ComponentRegistry::Register<University>();
}

}  // namespace tw
