// The run of the weapon chains' tests with what the state scrolls need besides: the scroll
// manager set up as a run sets it up, the run scene's file save manager for resumes, reading
// attributes by name, granting with a chosen value and stepping the run's seconds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/save/FileSavedData.h"
#include "framework/save/GameSave.h"
#include "run/FileSaveManager.h"
#include "run/buffs/TempBuffManager.h"
#include "tests/scrolls/chains/ChainRunFixture.h"

namespace Quarn::Game::StateTest {

class StateScrollFixture : public ChainTest::ChainRunFixture {
protected:
    void SetUp() override {
        ChainRunFixture::SetUp();
        records = FileSaveManager::Instance();
        ASSERT_NE(records, nullptr) << "the run scene's in-run record keeper";
        scrolls->Init();
        scrolls->ResetScroll();
    }

    /// An attribute of the hero's sheet by name, as a double.
    double Stat(const std::string& key) {
        PlayerData::FieldRef ref = PlayerData::Fields().RefByName(Sheet(), key);
        if (auto** f = std::get_if<Framework::PlayerAttribute<float>*>(&ref)) {
            return (*f)->Value();
        }
        if (auto** i = std::get_if<Framework::PlayerAttribute<std::int32_t>*>(&ref)) {
            return (*i)->Value();
        }
        if (auto** l = std::get_if<Framework::PlayerAttribute<std::int64_t>*>(&ref)) {
            return static_cast<double>((*l)->Value());
        }
        ADD_FAILURE() << key;
        return 0.0;
    }

    /// The catalogue scroll of that name as T, with its value fixed at value.
    template <class T>
    T& WithValue(const std::string& name, float value) {
        T& scroll = Scroll<T>(name);
        scroll.keyValueBase = value;
        scroll.keyValueIncrease = 0.0f;
        scroll.currentLevelValue = value;
        return scroll;
    }

    /// Plays the run on until the scroll manager's clock has counted n more seconds of its
    /// physics steps.
    void Seconds(int n) {
        int counted = 0;
        const Engine::EventToken counting = scrolls->PerSecondEvent.Add([&counted] { ++counted; });
        const bool passed = driver.RunUntil([&counted, n] { return counted >= n; }, (n + 1) * 70);
        scrolls->PerSecondEvent.Remove(counting);
        ASSERT_TRUE(passed) << "the run's clock counted " << counted << " of " << n << " seconds";
    }

    /// Hurts the hero through its health channel.
    void Hurt(std::int64_t amount, DamageOrigin origin = DamageOrigin::EnemyAttack) {
        Hero().OnHealthValueChange.Invoke(nullptr, origin, -amount, false, false);
    }

    /// The owned scrolls written into an in-run record, read back from the save's text as a
    /// resumed app reads it, and restored after the run has been set up afresh.
    void ResumeThroughTheRecord() {
        auto record = std::make_shared<Save::FileSavedData>();
        record->ScrollData = records->GetSavedScrollList();
        std::string text;
        Framework::JsonTextWriter writer(text);
        WriteJsonValue(writer, record);
        auto save = Common::GameSave::FromSaveText(R"({"IngameRecord":)" + text + "}");
        ASSERT_TRUE(save && save->IngameRecord && save->IngameRecord->ScrollData);
        scrolls->Init();
        scrolls->ResetScroll();
        if (auto* buffs = TempBuffManager::Instance()) {
            buffs->RemoveAllBuff();
        }
        records->TryLoadScroll(*save->IngameRecord->ScrollData);
    }

    FileSaveManager* records = nullptr;
};

}  // namespace Quarn::Game::StateTest
