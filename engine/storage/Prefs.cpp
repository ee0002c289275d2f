// The current profile store behind Prefs.
#include "engine/storage/Prefs.h"

#include "engine/storage/MemoryProfileStore.h"

namespace tw {
namespace {

ProfileStore* gCurrent = nullptr;

std::unique_ptr<ProfileStore>& Owned() {
  static std::unique_ptr<ProfileStore> owned;
  return owned;
}

ProfileStore& ProcessMemory() {
  static MemoryProfileStore memory;
  return memory;
}

}  // namespace

void Prefs::SetStore(ProfileStore* store) {
  if (store != Owned().get()) Owned().reset();
  gCurrent = store;
}

void Prefs::Use(std::unique_ptr<ProfileStore> store) {
  // Installed before the old one is dropped, so nothing ever sees a dangling store.
  gCurrent = store.get();
  Owned() = std::move(store);
}

ProfileStore& Prefs::Store() { return gCurrent ? *gCurrent : ProcessMemory(); }

}  // namespace tw
