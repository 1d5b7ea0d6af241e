// UIScrollPresetManager: the scroll book's preset tabs.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Quarn::Lobby {

class UIScrollPresetOption;

/// Tab i selects preset i: the selection is stored in the save and every slot and equipped
/// mark is redrawn ("ScrollBook_RefreshAllEquipSlot"). The presets themselves are set up with
/// the save record; the tabs only make sure of it.
class UIScrollPresetManager : public Engine::Component {
public:
    std::vector<Engine::Ref<UIScrollPresetOption>> options;

    void CheckPreset(int optionCnt);
    void OnClickOption(int index);
    void UpdateSlots();

    void OnStart() override;
};

}  // namespace Quarn::Lobby
