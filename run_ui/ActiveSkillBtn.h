// ActiveSkillBtn: the heads-up display's button of one of the hero's upgrade skills.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace Engine

namespace Quarn::UI {

/// Shows one upgrade skill: its icon, its time cooldown as a mask with the seconds left, its
/// kill-count cooldown as a second mask and an outline when the skill casts itself. It can be
/// pressed only when both cooldowns are ready and the skill does not cast itself; a press asks
/// the hero to cast it ("UseActiveSkill" with the skill's name). A cooldown of 0 seconds or a
/// kill target of 0 reads as ready: no readout divides by zero.
class ActiveSkillBtn : public Engine::Component {
public:
    Engine::Ref<Engine::Image> skillImg;
    Engine::Ref<Engine::Button> btn;
    Engine::Ref<Engine::Text> cdLabel;
    Engine::Ref<Engine::Image> mask;
    /// The upgrade skill the button casts ("MultiSword").
    std::string skillName;
    float curCD = 0.0f;
    float fullCD = 0.0f;
    bool hasCD = false;
    bool isCDReady = true;
    Engine::Ref<Engine::Image> killEnemyMask;
    Engine::Ref<Engine::SceneObject> autoCastOutline;
    std::int32_t curEnemyCount = 0;
    std::int32_t fullEnemyCount = 0;
    bool hasKillEnemy = false;
    bool isKillEnemyReady = true;
    bool isAutoCast = false;

    void InitBtn(const std::string& icon, const std::string& name, bool hasCDType,
                 bool hasKillEnemyType, float cdValue, float killAmount, bool autoCast);
    /// Bound to the button's press: asks the hero to cast the skill when it is available.
    void CastActiveSkill();

    void ResetButton();
    void UpdateUIAvailable();
    void SetCDTime(float cdTime);
    void UpdateCurCoolDown(float remaining);
    void UpdateText();
    void SetEnemyCount(float killTarget);
    void UpdateSkillFill();
    void SetSkillCDTimeReady();
    void UpdateCurKillEnemy(int amount);
    void SetSkillKillEnemyReady();
    void SetUIAvailable(bool isAvailable);
    void UpdateCDTimeMask(bool ready);
    void UpdateAutoCastOutline();

    /// Whether a press would cast the skill now.
    bool IsPressable() const;

    /// A kill target as the button counts it: truncated, an infinite or too large one held at
    /// the largest count (so its mask stays full).
    static std::int32_t ToKillCount(float target);
};

}  // namespace Quarn::UI
