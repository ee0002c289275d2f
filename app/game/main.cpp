// tilewarden: the game in a window.
#include <cstdio>

int main() {
  std::fprintf(stderr, "tilewarden: the window comes with the renderer\n");
  return 1;
}
