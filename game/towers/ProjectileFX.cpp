// The shot trail's particles and its fade-out.
#include "game/towers/ProjectileFX.h"

#include "engine/core/Runtime.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/OptionsMenu.h"

namespace tw {

// SetFX switches on the particle children whose percentage is above zero, provided the options
// menu exists and allows the extra effects. OnDetach later starts Die, which stops the emission,
// waits kFadeSeconds and destroys the object.
void ProjectileFX::Reflect(FieldVisitor& v) {
  Field(v, "bleedingPS", bleedingPS);
  Field(v, "burrningPS", burrningPS);
  Field(v, "poisonPS", poisonPS);
}

void ProjectileFX::SetFX(float bleeding, float burning, float poison, float, bool) {
  const OptionsMenu* options = OptionsMenu::instance.Get();
  if (!options || !options->extraProjectileEffects) return;
  if (bleeding > 0)
    if (GameObject* g = bleedingPS.Get()) g->SetActive(true);
  if (burning > 0)
    if (GameObject* g = burrningPS.Get()) g->SetActive(true);
  if (poison > 0)
    if (GameObject* g = poisonPS.Get()) g->SetActive(true);
}

// The object has to be unparented from the shot by the end of the frame, as EndShot does; a child
// would be destroyed along with the shot before the fade is over.
void ProjectileFX::OnDetach() { StartTask(Die()); }

Task ProjectileFX::Die() {
  // Particles already out live on; only the emission stops.
  for (ParticleSystem* ps : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) ps->Stop();
  co_await WaitSeconds(kFadeSeconds);
  Destroy(gameObject());
}

}  // namespace tw
