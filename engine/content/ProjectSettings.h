// What content/project.json sets for the whole game: layer names, the fixed step, fonts
// and the window. ContentLibrary reads it; the programs and the renderer read it back.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Reflect.h"

namespace tw {

struct WindowSettings {
  int width = 1280;
  int height = 720;
  std::string title = "拓土守塔 Tilewarden";
  void Reflect(FieldVisitor& v) {
    Field(v, "width", width, kFieldRequired);
    Field(v, "height", height, kFieldRequired);
    Field(v, "title", title, kFieldRequired);
  }
};

struct ProjectSettings {
  // Index is the layer number; at most 32, unnamed layers are "".
  std::vector<std::string> layers;
  float fixedDeltaTime = 0.02f;
  // Font family names for fontconfig, first found wins.
  std::vector<std::string> fonts;
  WindowSettings window;

  void Reflect(FieldVisitor& v) {
    Field(v, "layers", layers, kFieldRequired);
    Field(v, "fixedDeltaTime", fixedDeltaTime, kFieldRequired);
    Field(v, "fonts", fonts);
    Field(v, "window", window);
  }
};

}  // namespace tw
