// DamageStatisticUIController: the run's damage sources ranked by total damage.
#include "run_ui/stats/DamageStatisticUIController.h"

#include <algorithm>
#include <array>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/Slider.h"
#include "framework/text/UnitTool.h"
#include "run/GameManager.h"
#include "run/stats/DamageStatistic.h"
#include "run_ui/DamageColorManager.h"

namespace Quarn::UI {

namespace {

// Keeps a ranked list of damage sources and one row object for each, and redraws both from the
// run's statistics. UpdateDiagram copies the totals into statisticDataList, sorts it, then creates
// or reuses a row in templateDict for each entry and fills it through SetUp. ResetStatic empties
// the list and the rows together; it runs on OnReset and on the run's restart event, which Init
// subscribes to and OnDestroy leaves. The names below are looked up by the numeric value of
// DamageOrigin, so their order must follow that enum.
constexpr std::array<std::string_view, 26> kOriginNames = {"Scroll_Other",
                                                           "Scroll_Light",
                                                           "Scroll_HolyArrow",
                                                           "Scroll_GiantKiller",
                                                           "Scroll_Hurt",
                                                           "Scroll_FatalArrow",
                                                           "EnemyCollision",
                                                           "EnemyAttack",
                                                           "Hero",
                                                           "Dog",
                                                           "Dragon",
                                                           "StageItem",
                                                           "Arrow",
                                                           "Sword",
                                                           "Axe",
                                                           "Skill_Thunder",
                                                           "Skill_ShadowSword",
                                                           "Scroll_Heal",
                                                           "Scroll_SwordBowSync",
                                                           "Scroll_BowSwordSync",
                                                           "Scroll_SwordStrike",
                                                           "Scroll_HurtRebound",
                                                           "Scroll_HealRebound",
                                                           "ThunderSword",
                                                           "ThunderArrow",
                                                           "Pet"};

}  // namespace

std::string DamageStatisticItem::ShortName(Game::DamageOrigin origin) {
    // A negative value would become a huge index here, so the single bound check below covers both
    // ends; a value outside the table is shown as its number.
    const auto index = static_cast<std::size_t>(origin);
    if (index >= kOriginNames.size()) {
        return std::to_string(static_cast<int>(origin));
    }
    const std::string_view name = kOriginNames[index];
    const auto first = name.find('_');
    if (first == std::string_view::npos) {
        return std::string(name);
    }
    const auto next = name.find('_', first + 1);
    // For "Scroll_HolyArrow" first is 6 and there is no next, so everything from position 7 is
    // kept. With a second underscore, the length next - first - 1 leaves both underscores out.
    return std::string(name.substr(
        first + 1, next == std::string_view::npos ? std::string_view::npos : next - first - 1));
}

// Each part is optional: a row prefab without one of them still shows the others.
void DamageStatisticItem::SetUp(Game::DamageOrigin origin, const std::string& valueStr,
                                const Engine::Color& bgColor, float fillAmount) {
    if (originLabel) {
        originLabel->SetText(ShortName(origin));
    }
    if (valueLabel) {
        valueLabel->SetText(valueStr);
    }
    if (fill) {
        fill->SetColor(bgColor);
    }
    if (slider) {
        slider->SetValueWithoutNotify(fillAmount);
    }
}

void DamageStatisticUIController::Init(Game::GameManager& run) {
    // Init may run again with another run or the same one. Unsubscribing first keeps the old run
    // from still resetting this ranking and the same run from holding the handler twice.
    if (Game::GameManager* old = run_.Get()) {
        old->OnGameRestart.Remove(this, &DamageStatisticUIController::ResetStatic);
    }
    run_ = &run;
    run.OnGameRestart.Add(this, &DamageStatisticUIController::ResetStatic);
}

void DamageStatisticUIController::OnReset() {
    // A restart's new run shows nothing of the old one, whatever the order of its events.
    ResetStatic();
}

// The subscription holds a pointer to this object, so it has to go before the object does; with no
// run left there is nothing to undo.
void DamageStatisticUIController::OnDestroy() {
    if (Game::GameManager* run = run_.Get()) {
        run->OnGameRestart.Remove(this, &DamageStatisticUIController::ResetStatic);
    }
}

void DamageStatisticUIController::ResetStatic() {
    // The previous run's rows go too: left in place they would stand beside the new run's.
    for (auto& [origin, row] : templateDict) {
        if (row) {
            // Hiding the row first takes it off the screen without relying on when Destroy takes
            // effect.
            row->GetSceneObject().SetActive(false);
            row->GetSceneObject().Destroy();
        }
    }
    // Both containers are emptied together, so no entry keeps pointing at a destroyed row and the
    // next UpdateDiagram builds the ranking from whatever totals the statistic then holds.
    templateDict.clear();
    statisticDataList.clear();
}

// Null means either no entry or an entry whose reference is empty; UpdateDiagram treats both alike
// and tries to make a new row.
DamageStatisticItem* DamageStatisticUIController::RowOf(Game::DamageOrigin origin) const {
    const auto found = templateDict.find(origin);
    return found != templateDict.end() ? found->second.Get() : nullptr;
}

void DamageStatisticUIController::UpdateDiagram() {
    Utility::DamageStatistic* statistic = Utility::DamageStatistic::Instance();
    // While statistics are off, the list and the rows stay as they were last drawn; only
    // ResetStatic clears them.
    if (statistic == nullptr || !statistic->IsOpen()) {
        return;
    }
    const auto totals = statistic->DamageDict();
    if (totals == nullptr) {
        return;
    }
    // The dictionary holds running totals and this runs every frame, so a total overwrites the old
    // figure; adding it would count the same damage again. A source missing from the dictionary
    // keeps its last total.
    for (const auto& [origin, total] : *totals) {
        auto entry =
            std::find_if(statisticDataList.begin(), statisticDataList.end(),
                         [origin](const StatisticData& d) { return d.DmgOrigin == origin; });
        if (entry != statisticDataList.end()) {
            entry->Dmg = total;
        } else {
            statisticDataList.push_back({origin, total});
        }
    }
    // The list survives between frames, so a stable sort leaves tied sources in the order of the
    // previous pass and their rows do not swap places while the totals stay equal.
    std::stable_sort(statisticDataList.begin(), statisticDataList.end(),
                     [](const StatisticData& a, const StatisticData& b) { return a.Dmg > b.Dmg; });
    float sum = 0.0f;
    for (const StatisticData& entry : statisticDataList) {
        sum += entry.Dmg;
    }
    Engine::SceneObject* root = itemRoot.Get();
    for (const StatisticData& entry : statisticDataList) {
        DamageStatisticItem* row = RowOf(entry.DmgOrigin);
        // Without a root or a valid template the source stays ranked but undrawn, and the next
        // frame tries again.
        if (row == nullptr && root != nullptr && itemTemplate.IsValid()) {
            Engine::SceneObject* made = itemTemplate.Instantiate(root->GetWorld(), root);
            row = made != nullptr ? made->GetComponent<DamageStatisticItem>() : nullptr;
            if (row != nullptr) {
                made->SetActive(true);
                templateDict[entry.DmgOrigin] = row;
            }
        }
        if (row == nullptr) {
            continue;
        }
        // Moving each row to the end in ranking order leaves the siblings sorted once the loop is
        // done, with the largest total first.
        row->GetSceneObject().SetAsLastSibling();
        const Engine::Color color = colorManager != nullptr
                                        ? colorManager->GetColor(entry.DmgOrigin)
                                        : Engine::Color{1, 1, 1, 1};
        // The bar shows the share of the whole sum, not of the largest entry: totals of 60, 30 and
        // 10 fill 0.6, 0.3 and 0.1.
        row->SetUp(entry.DmgOrigin, Utility::UnitTool::ToQty(static_cast<double>(entry.Dmg)), color,
                   sum > 0.0f ? entry.Dmg / sum : 0.0f);
    }
}

}  // namespace Quarn::UI
