// The open world panel.
#include "game/economy/PanelSlot.h"

#include "engine/core/Runtime.h"
#if __has_include("game/presentation/UIManager.h")
#include "game/presentation/UIManager.h"
#define TW_HAS_UI_MANAGER 1
#endif

namespace tw {

namespace {

// Only used while the scene has no UIManager.
Ref<GameObject> openPanel;

#ifdef TW_HAS_UI_MANAGER
// The manager, when there is one that offers the calls the panels make.
template <class M = UIManager>
M* Manager() {
  if constexpr (requires(M* m, GameObject* p) {
                  m->SetNewUI(p);
                  m->CloseUI(p);
                  m->currentUI.Get();
                  M::instance.Get();
                })
    return M::instance.Get();
  else
    return nullptr;
}
#endif

}  // namespace

void PanelSlot::SetNewUI(GameObject* panel) {
#ifdef TW_HAS_UI_MANAGER
  if (auto* m = Manager()) {
    m->SetNewUI(panel);
    return;
  }
#endif
  if (GameObject* old = openPanel.Get(); old && old != panel) Destroy(old);
  openPanel = panel;
}

void PanelSlot::CloseUI(GameObject* panel) {
#ifdef TW_HAS_UI_MANAGER
  if (auto* m = Manager()) {
    m->CloseUI(panel);
    return;
  }
#endif
  openPanel.Reset();
  if (panel) Destroy(panel);
}

GameObject* PanelSlot::Current() {
#ifdef TW_HAS_UI_MANAGER
  if (auto* m = Manager()) return m->currentUI.Get();
#endif
  return openPanel.Get();
}

}  // namespace tw
