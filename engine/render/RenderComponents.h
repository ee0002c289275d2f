// The render components' names for content files. Programs call this at start-up,
// with or without a window: headless runs carry the same components.
#pragma once

namespace tw {

void RegisterRenderComponents();

}  // namespace tw
