// The interface components' names for content files. Programs call this at start-up.
#pragma once

namespace tw {

// Canvas, UIRect, Label, Image, Panel, Button, Slider, Toggle.
void RegisterUiComponents();

}  // namespace tw
