// Build mode: the grid-snap ray, the ghost, the three placement states and Build.
#include "game/economy/BuildingManager.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Numbers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/economy/Buildable.h"
#include "game/economy/BuildingGhost.h"
#include "game/economy/ResourceManager.h"
#include "game/presentation/DamageTracker.h"
#include "game/presentation/ObjectPool.h"
#include "game/run/GameManager.h"
#include "game/towers/Tower.h"
#if __has_include("game/presentation/PauseMenu.h")
#include "game/presentation/PauseMenu.h"
// Lets the pause check below compile whether or not the pause menu header is present.
#define TW_HAS_PAUSE_MENU 1
#endif

namespace tw {

namespace {

constexpr float kRayLength = 2000.0f;
// The quaternion takes w first, so this is the identity rotation.
const glm::quat kNoRotation{1, 0, 0, 0};

#ifdef TW_HAS_PAUSE_MENU
// It is a template so that the requires test depends on P: a pause menu without a paused member
// then selects the false branch instead of failing to compile.
template <class P = PauseMenu>
bool PauseMenuPaused() {
  if constexpr (requires { P::instance.Get()->paused; })
    return P::instance && P::instance->paused;
  else
    return false;
}
#endif

// A reference that is unset or whose object is gone is skipped, so callers need no check of their
// own.
void SetActive(const Ref<GameObject>& g, bool on) {
  if (GameObject* o = g.Get()) o->SetActive(on);
}

}  // namespace

void BuildingManager::Reflect(FieldVisitor& v) {
  Field(v, "buildingGhost", buildingGhost);
  Field(v, "placementFXObject", placementFXObject);
  Field(v, "levelUpFX", levelUpFX);
  Field(v, "buildableMask", buildableMask);
  Field(v, "ExitbuildableMask", ExitbuildableMask);
  Field(v, "SetActiveBuildMenu", SetActiveBuildMenu);
  Field(v, "ExitBuildButton", ExitBuildButton);
  Field(v, "gameManager", gameManager);
  Field(v, "placementFXLifetime", placementFXLifetime);
}

bool BuildingManager::Invoke(std::string_view method, const std::string&) {
  if (method == "Build") Build();
  else if (method == "ExitBuildMode") ExitBuildMode();
  else return false;
  return true;
}

void BuildingManager::Awake() { instance = this; }

// Clears the shared reference only while it still points here, so a manager that has since taken
// over in its own Awake stays registered.
void BuildingManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool BuildingManager::Paused() const {
#ifdef TW_HAS_PAUSE_MENU
  return PauseMenuPaused();
#else
  return false;
#endif
}

// Sets the same fields as a build-menu entry does, but leaves the spot alone: Build still needs a
// ghost that an earlier pointer step has created.
void BuildingManager::EnterBuildMode(GameObject* objectToBuild, int cost, int increase, TowerType type) {
  thingToBuild = objectToBuild;
  buildingCost = cost;
  priceIncrease = increase;
  tType = type;
  buildMode = true;
}

// Only the exit button is hidden at once. The ghost and the menu follow in the next ShowMenu,
// which reads allReadlyBuild.
void BuildingManager::ExitBuildMode() {
  buildMode = false;
  allReadlyBuild = true;
  SetActive(ExitBuildButton, false);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Pointer rays

BuildingManager::GridPoint BuildingManager::GridSnap(const glm::vec3& screenPoint) const {
  // Both flags start false, so each early return tells the caller how far the ray got: no hit, or
  // a hit that is no usable grass point.
  GridPoint result;
  const Camera* cam = Camera::main();
  if (!cam) return result;
  const Ray ray = cam->ScreenPointToRay(screenPoint);
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, hit, kRayLength, buildableMask.value,
                        QueryTriggerInteraction::Ignore))
    return result;
  result.hit = true;
  const GameObject* g = hit.collider ? hit.collider->gameObject() : nullptr;
  if (!g || g->layer() != Layers::NameToLayer("Grass")) return result;
  const glm::vec3 p = hit.point;
  // Cells are one unit wide and height moves in steps of a third. A hit at (2.3, 0.70, 4.8) snaps
  // to (2, 0.667, 5).
  const glm::vec3 snapped(RoundHalfEven(p.x), RoundHalfEven(3.0f * p.y) / 3.0f, RoundHalfEven(p.z));
  const glm::vec3 d = p - snapped;
  // The hit must lie less than half a unit from the grid point, compared as a square to avoid a
  // root. The hit above gives about 0.13 and passes; one that is 0.45 off in both x and z gives
  // 0.405 and is refused, so cell corners choose nothing.
  if (d.x * d.x + d.y * d.y + d.z * d.z < 0.25f) {
    result.grass = true;
    result.point = snapped;
  }
  return result;
}

std::string BuildingManager::HeightText(float height) {
  // The limit sits just above one third, so a cell one step high shows nothing instead of "+0". A
  // height of 0.667 gives "+1" and 1.0 gives "+2".
  if (height <= 0.34f) return "";
  return "+" + std::to_string(RoundToInt(3.0f * height) - 1);
}

// Works from the pointer stored by the last Point call, so the fixed step needs no input of its
// own. It also shows or hides the ghost as a side effect, which callers must allow for.
bool BuildingManager::SamplePoint() {
  const GridPoint g = GridSnap(pointer_);
  if (g.grass) {
    DisplayGhost(g.point, HeightText(g.point.y));
    return true;
  }
  HideGhost();
  return false;
}

// The position counts only when the ghost is first created. An existing ghost is shown and
// relabelled where it stands; Point moves it on a press. This keeps the chosen spot fixed while
// the pointer travels to the menu, and Build places the copy at the ghost.
void BuildingManager::DisplayGhost(const glm::vec3& position, const std::string& text) {
  GameObject* ghost = currentGhost.Get();
  if (!ghost) {
    if (!buildingGhost) return;
    ghost = Instantiate(buildingGhost.Get(), position, kNoRotation);
    currentGhost = ghost;
  } else {
    ghost->SetActive(true);
  }
  if (BuildingGhost* label = ghost ? ghost->GetComponent<BuildingGhost>() : nullptr) label->SetText(text);
}

void BuildingManager::HideGhost() { SetActive(currentGhost, false); }

// The first test covers the pointer as a whole; the loop then asks for each touch that began this
// frame by its finger id.
bool BuildingManager::IsPointerOverControl() const {
  if (UiSystem::IsPointerOverInterface()) return true;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (t.phase == TouchPhase::Began && UiSystem::IsPointerOverInterface(t.fingerId)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Frame update

void BuildingManager::Update() {
  // Refreshed before the pointer step, which refuses to choose a spot when health is below 1.
  // Without a game manager the last value stays, at first 0.
  if (GameManager* g = GameManager::instance.Get()) TowerHealth = g->health;
  // Without an input system (headless runs) the pointer is only what players aim with
  // PointAt; the menu still follows the state.
  if (InputSystem::Current()) {
    glm::vec3 p = Input::mousePosition();
    if (Input::touchCount() > 0) {
      const glm::vec2 t = Input::GetTouch(Input::touchCount() - 1).position;
      p = {t.x, t.y, 0};
    }
    Point(p, Input::GetMouseButtonDown(0), IsPointerOverControl());
    // Runs after the pointer step and only once a kind is chosen; with just a spot chosen,
    // buildMode is false and these keys do nothing here.
    if (buildMode && (Input::GetMouseButtonDown(1) || Input::GetKeyDown("escape"))) ExitBuildMode();
  } else {
    ShowMenu();
  }
}

void BuildingManager::PointAt(const glm::vec3& screenPoint, bool pressed) {
  if (GameManager* g = GameManager::instance.Get()) TowerHealth = g->health;
  Point(screenPoint, pressed, UiSystem::RaycastTop({screenPoint.x, screenPoint.y}) != nullptr);
}

void BuildingManager::Point(const glm::vec3& screenPoint, bool pressed, bool overControl) {
  // Stored before the health and pause checks, so SamplePoint has the current pointer even when no
  // spot may be chosen.
  pointer_ = screenPoint;
  const bool canChoose = TowerHealth >= 1 && !Paused();
  if (canChoose) {
    const GridPoint g = GridSnap(screenPoint);
    if (!g.hit) {
      IsPutBuild = false;
    } else if (g.grass) {
      DisplayGhost(g.point, HeightText(g.point.y));
      currentGhostNowPosition = g.point;
      IsPutBuild = true;
    }
    // The blocked-cell ray: a tower, building, feature or path under the pointer.
    if (const Camera* cam = Camera::main()) {
      // This ray comes after the grass snap because it has the last word: a grass point found
      // above is still refused when something on the blocking mask lies under the pointer.
      const Ray ray = cam->ScreenPointToRay(screenPoint);
      if (Physics::Raycast(ray.origin, ray.direction, kRayLength, ExitbuildableMask.value,
                           QueryTriggerInteraction::Ignore))
        IsPutBuild = false;
    }
  }
  // A press over a control is ignored, so tapping a menu entry does not move the spot behind it.
  // Otherwise the ghost goes to the latest grass point and the menu is opened by ShowMenu below.
  if (pressed && IsPutBuild && canChoose && !overControl) {
    allReadlyBuild = false;
    SetActive(ExitBuildButton, true);
    if (GameObject* ghost = currentGhost.Get()) ghost->transform()->SetPosition(currentGhostNowPosition);
  }
  ShowMenu();
}

// Must follow the pointer step, which turns the ghost on over any grass point; in the idle state
// this hides it again within the same call.
void BuildingManager::ShowMenu() {
  if (allReadlyBuild) {
    HideGhost();
    SetActive(SetActiveBuildMenu, false);
  } else {
    SetActive(SetActiveBuildMenu, true);
  }
}

// Outside build mode the last sampled answer is kept.
void BuildingManager::FixedUpdate() {
  if (buildMode) buildSpotAvailable = SamplePoint();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Building

bool BuildingManager::BuildingCheck() {
  const bool paused = Paused();
  const bool canPay = ResourceManager::instance && ResourceManager::instance->CheckMoney(buildingCost);
  if (!paused && buildSpotAvailable && !canPay && currentGhost)
    ObjectPool::ShowText(currentGhost->transform()->position() + glm::vec3(0, 1, 0), "金币不够，无法建造", "Grey",
                         1.0f, 0.25f);
  return !paused && buildSpotAvailable && canPay;
}

void BuildingManager::Build() {
  ResourceManager* r = ResourceManager::instance.Get();
  GameObject* ghost = currentGhost.Get();
  // Nothing chosen, or no spot ever shown: there is nothing to pay for.
  if (!r || !thingToBuild || !ghost) return;
  const bool paused = Paused();
  const bool canPay = r->CheckMoney(buildingCost);
  // Too little gold closes the placement with a message, while a pause returns without changing
  // anything, so the choice is still there afterwards.
  if (!canPay && !paused) {
    ObjectPool::ShowText(ghost->transform()->position() + glm::vec3(0, 1, 0), "金币不够，无法建造", "Grey", 3.0f,
                         0.45f);
    ExitBuildMode();
  }
  if (!canPay || paused) return;

  const int cost = buildingCost;
  r->Spend(cost);
  if (DamageTracker* d = DamageTracker::instance.Get()) d->AddCost(tType, cost);

  GameObject* built = Instantiate(thingToBuild.Get(), ghost->transform()->position(), kNoRotation);
  if (built) {
    // Stats are set on the new copy through whichever component implements IBuildable, before the
    // effect and the counts.
    if (IBuildable* b = FindBuildable(built)) b->SetStats();
    const glm::vec3 at = built->transform()->position() + glm::vec3(0, 0.333f, 0);
    if (placementFXObject)
      if (GameObject* fx = Instantiate(placementFXObject.Get(), at, kNoRotation)) Destroy(fx, placementFXLifetime);
    if (built->GetComponent<Tower>()) ++towersBuilt;
    else ++buildingsBuilt;
    goldSpent += cost;
    // The template's name is used, and it is added only if not yet listed, which keeps the order
    // of first building.
    const std::string& kind = thingToBuild->name;
    if (std::find(kindsBuilt.begin(), kindsBuilt.end(), kind) == kindsBuilt.end()) kindsBuilt.push_back(kind);
  }

  // SamplePoint may show the ghost again, so HideGhost has to come after it.
  buildSpotAvailable = SamplePoint();
  allReadlyBuild = true;
  buildMode = false;
  SetActive(ExitBuildButton, false);
  HideGhost();
  if (Input::GetKey("left shift")) buildingCost += priceIncrease;
  else ExitBuildMode();
}

}  // namespace tw
