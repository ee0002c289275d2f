// HealthBar: an enemy's floating bar. The three layers as segments laid left to right
// (health, armor, shield) over a trailing damage segment, plus fills for slow, haste
// and fortify and icons with stack counts for bleed, burn and poison.
//
// On screen the bar is one camera-facing Model (barModel) whose primitives are its parts
// in BarPart order, so hundreds of bars cost no draw calls of their own; the damage-over-
// time icons and counts are interface elements under statusIcons, which is active only
// while one of them shows. The authored images still work where a bar is built of them.
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/render/Primitive.h"

#include "engine/core/Component.h"

namespace tw {

class Image;
class Label;
class Model;

// The primitives of the bar's model, in authored order. The code sets the parts' x
// placement and width (segments) or height (fills) and keeps everything else authored:
//   Frame     the backing; its authored scale.x and .y are added to the frame's size
//   Dmg, Health, Armor, Shield
//             segments laid from the frame's left edge; authored height and depth
//   *Left, *Right
//             side fills rising from the bottom; authored position.x is their gap
//             from the frame's edge, scale.y their full height
enum class BarPart { Frame, Dmg, Health, Armor, Shield, SlowLeft, SlowRight, FortLeft, FortRight, HasteLeft, HasteRight };
inline constexpr int kBarPartCount = 11;

class HealthBar final : public Component {
  TW_COMPONENT(HealthBar)

 public:
  // Height of every segment, in bar units.
  static constexpr float kSegmentHeight = 0.25f;
  // The trailing damage segment shrinks by this many bar units per second.
  static constexpr float kDmgShrinkPerSecond = 4.0f;
  // Nearly 1/12: the fortify fills are almost full at the 12-second cap.
  static constexpr float kFortifyFillPerSecond = 0.083333f;

  // Authored.
  Ref<Image> maskBar;
  Ref<Image> healthBar;
  Ref<Image> armorBar;
  Ref<Image> shieldBar;
  Ref<Image> dmgBar;
  Ref<Image> slowImageLeft;
  Ref<Image> slowImageRight;
  Ref<Image> fortImageLeft;
  Ref<Image> fortImageRight;
  Ref<Image> hasteImageLeft;
  Ref<Image> hasteImageRight;
  Ref<GameObject> BleedImage;
  Ref<GameObject> BurnImage;
  Ref<GameObject> PoisonImage;
  Ref<Label> bleedText;
  Ref<Label> burnText;
  Ref<Label> poisonText;
  Ref<Model> barModel;
  Ref<GameObject> statusIcons;

  // Bar units: layer value ÷ barScaler.
  float maxHp = 0;
  float health = 0;
  float armor = 0;
  float shield = 0;
  float dmg = 0;
  float barScaler = 100;

  // What the bar shows, kept here so that it holds without any images attached.
  glm::vec3 frameScale{1, 1, 1};
  glm::vec2 frameSize{0, kSegmentHeight};
  glm::vec2 healthSize{0, kSegmentHeight};
  glm::vec2 armorSize{0, kSegmentHeight};
  glm::vec2 shieldSize{0, kSegmentHeight};
  glm::vec2 dmgSize{0, kSegmentHeight};
  float armorX = 0;
  float shieldX = 0;
  float slowFill = 0;
  float hasteFill = 0;
  float fortFill = 0;
  bool bleedShown = false;
  bool burnShown = false;
  bool poisonShown = false;
  std::string bleedCount;
  std::string burnCount;
  std::string poisonCount;

  void Reflect(FieldVisitor& v) override;
  void Update() override;

  void SetHealth(int max, int heal, int armr, int shld, int scaleDegree);
  void UpdateHealth(int heal, int armr, int shld, float currentSlow, bool isBleeding, bool isBurning, bool isPoisoned,
                    int currentBleed, int currentBurn, int currentPoison);
  void UpdateSlow(float s);
  void UpdateHaste(float h);
  void UpdateFortified(float fortTime);
  void UpdateBleed(bool status, int amt);
  void UpdateBurn(bool status, int amt);
  void UpdatePoison(bool status, int amt);

 private:
  // Writes the numbers above onto barModel's primitives and shows or hides statusIcons.
  void MirrorModel();
  void ShowStatusIcons();

  std::vector<Primitive> authoredParts_;
};

}  // namespace tw
