// Every sprite key the run's templates and the shipped tables name has its picture in
// data/sprites: an icon, a frame, a map mark, a status badge, a buff's or a skill's face. A key
// without a file draws a placeholder and logs a warning each run.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/run/weapons/WeaponContent.h"
#include "content/run/world/StatusBadgeContent.h"
#include "content/run_ui/HudTemplates.h"
#include "content/run_ui/RunMapTemplates.h"
#include "creatures/skills/SkillConfig.h"
#include "creatures/skills/upgrade/PassiveSkillContainer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "framework/config/ItemSpriteConfig.h"
#include "framework/config/ResourcesManager.h"
#include "run/PetConfig.h"
#include "run/buffs/TempBuffUIContainer.h"
#include "run/status/ConditionSpriteContainer.h"
#include "run_ui/map/AreaNodeTypeIconSelector.h"
#include "scrolls/ScrollContainer.h"
#include "scrolls/ScrollData.h"
#include "tests/run_ui/look/RunLookFixture.h"

namespace Quarn::Testing {
namespace {

// Gathers sprite keys in one set, each paired with a text saying where it was named, then asks the
// world's sprite library whether every gathered key has a file. The run has to be started first,
// because the last source is the scene that it builds. Content tables, resource tables and scene
// images all go through Name, so each later failure can report the place to mend and not just the
// key.
class SpriteKeysTest : public RunLookFixture {
protected:
    // An empty key counts as a row without a picture and is dropped, so it can't fail the file
    // check.
    void Name(const std::string& key, const std::string& where) {
        if (!key.empty()) {
            named_.insert({key, where});
        }
    }
    // The pair is the identity: a key repeated with the same text is checked once, while a key
    // shared by two places is kept twice and both are reported.
    std::set<std::pair<std::string, std::string>> named_;
};

TEST_F(SpriteKeysTest, EveryKeyTheTemplatesAndTablesNameHasAFile) {
    // A fatal assertion inside a helper only leaves that helper; this wrapper ends the test too,
    // so nothing below walks a scene that was not built.
    ASSERT_NO_FATAL_FAILURE(StartRun());
    for (const auto& row : Content::TempBuffIcons().tempBuffDatas) {
        Name(row.icon, "timed-buff icon of " + row.sourceName);
    }
    for (const auto& row : Content::AreaNodeIcons().iconDatas) {
        Name(row.sprite, "map icon");
    }
    for (const auto& [kind, sprite] : Content::ConditionSprites().icons) {
        Name(sprite.key, "status badge");
    }
    // The fallback icon is held beside the map, so the loop above doesn't reach it.
    Name(Content::ConditionSprites().defaultIcon.key, "status badge");
    for (const auto& skill : Content::UpgradeSkillContainer()->SkillConfigs()) {
        Name(skill->icon, "upgrade skill " + skill->skillName);
    }
    const Res::ResourcesManager& resources = *Res::ResourcesManager::Instance();
    // These four pointers are dereferenced in the loops below, so a null must end the test here.
    ASSERT_NE(resources.ItemConfig(), nullptr);
    ASSERT_NE(resources.ItemFrameConfig(), nullptr);
    ASSERT_NE(resources.ScrollContainer(), nullptr);
    ASSERT_NE(resources.PetConfig(), nullptr);
    for (const auto& item : resources.ItemConfig()->items) {
        Name(item.itemImg, "item " + item.itemID);
    }
    for (const auto& frame : resources.ItemFrameConfig()->items) {
        Name(frame.itemImg, "frame " + frame.itemID);
    }
    for (const Game::ScrollData& scroll : resources.ScrollContainer()->GetAllScroll()) {
        Name(scroll.Icon, "scroll " + scroll.Name);
    }
    for (const auto& pet : resources.PetConfig()->PetDatas) {
        Name(pet.pet2DImg, "pet " + pet.ID);
    }
    // And every picture the built run scene holds, shown or not yet.
    for (Engine::SceneObject* top : World().GetSceneManager().ActiveScene().RootObjects()) {
        for (Engine::Image* image : top->GetComponentsInChildren<Engine::Image>(true)) {
            Name(image->SpriteKey(), "image " + image->GetSceneObject().Name());
        }
    }
    // With empty tables the loop below would check nothing and pass. The count is of key and place
    // pairs, so 101 of them are enough even if some keys repeat.
    EXPECT_GT(named_.size(), 100u) << "the tables were read";
    Engine::SpriteLibrary& sprites = Engine::UiSystem::For(World())->Sprites();
    for (const auto& [key, where] : named_) {
        EXPECT_TRUE(sprites.HasFile(key)) << where << " names \"" << key << "\", which has no file";
    }
}

}  // namespace
}  // namespace Quarn::Testing
