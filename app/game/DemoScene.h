// The built-in scene that tilewarden shows while the game's own scene is not in the
// content folder: a few tiles, a tower, walkers, a light, a flame and the title.
#pragma once

namespace tw {

class Scene;
class Renderer;

void BuildDemoScene(Scene& scene);
// The title label, drawn through the interface pass until the scene has its own UI.
void AddDemoInterface(Renderer& renderer);

}  // namespace tw
