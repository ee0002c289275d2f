// RenderStats: what one frame cost, for --stats and the screen tests' log.
#pragma once

namespace tw {

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  // Primitive copies drawn (all models' shapes, after instancing).
  int instances = 0;
  int particles = 0;
  // CPU milliseconds of the last frame: simulation is filled in by the program's loop,
  // drawing and interface by the renderer.
  double simulationMs = 0;
  double drawingMs = 0;
  double interfaceMs = 0;
};

}  // namespace tw
