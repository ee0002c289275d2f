// Registers every component type that the linked libraries offer. The one place to
// extend when a library adds types: validate and run must know all of them.
#pragma once

namespace tw::sim {

void RegisterAllComponents();

}  // namespace tw::sim
