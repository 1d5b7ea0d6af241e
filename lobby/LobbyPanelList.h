// LobbyPanelList: the one list of the panels the lobby hub loads, opens and hears for.
#pragma once

/// X(namespace under Quarn, panel type, cached instance, asset reference, asset key): every
/// panel the hub loads, in the hub's declaration order. The hub's fields, its forward
/// declarations and its release expand this list, so a panel is added in one line.
#define QUARN_LOBBY_PANELS(X)                                                                   \
    X(UI, UIChooseModePanel, m_ChooseModePanel, m_AssetRefChooseModePanel, "UIChooseModePanel") \
    X(Lobby, UnlockPanel, m_UnlockPanel, m_AssetRefUnlockPanel, "UnlockPanel")                  \
    X(Lobby, LangPanel, m_LangPanel, m_AssetRefLangPanel, "LangPanel")                          \
    X(Lobby, ReportPanel, m_ReportPanel, m_AssetRefReportPanel, "ReportPanel")                  \
    X(Lobby, TransferPanel, m_TransferPanel, m_AssetRefTransferPanel, "TransferPanel")          \
    X(UI, ChallengePanel, m_ChallengePanel, m_AssetRefChallengePanel, "ChallengePanel")         \
    X(UI, QuestPanel, m_QuestPanel, m_AssetRefQuestPanel, "QuestPanel")                         \
    X(Lobby, DrawCardPanel, m_DrawCardPanel, m_AssetRefDrawCardPanel, "DrawCardPanel")          \
    X(Lobby, UIEnhancePet, m_PetPanel, m_AssetRefPetPanel, "UIEnhancePet")                      \
    X(Lobby, PetDetailPanel, m_PetDetailPanel, m_AssetRefPetDetailPanel, "PetDetailPanel")      \
    X(Lobby, PetDeployPanel, m_PetDeployPanel, m_AssetRefPetDeployPanel, "PetDeployPanel")      \
    X(Lobby, PetSelectDeployPanel, m_PetSelectDeployPanel, m_AssetRefPetSelectDeployPanel,      \
      "PetSelectDeployPanel")                                                                   \
    X(Lobby, GachaInfoPanel, m_GachaInfoPanel, m_AssetRefGachaInfoPanel, "GachaInfoPanel")      \
    X(Lobby, UIEnhanceFlag, m_FlagPanel, m_AssetRefFlagPanel, "UIEnhanceFlag")                  \
    X(Lobby, UIEnhanceTalent, m_TalentPanel, m_AssetRefTalentPanel, "UIEnhanceTalent")          \
    X(Lobby, IdleIncomePanel, m_IdleIncomePanel, m_AssetRefIdleIncomePanel, "IdleIncomePanel")  \
    X(Lobby, FastPlayPanel, m_FastPlayPanel, m_AssetRefFastPlayPanel, "FastPlayPanel")          \
    X(UI, ChapterQuestPanel, m_ChapterQuestPanel, m_AssetRefChapterQuestPanel,                  \
      "ChapterQuestPanel")                                                                      \
    X(UI, RankPanel, m_RankPanel, m_AssetRefRankPanel, "RankPanel")                             \
    X(UI, RenamePanel, m_RenamePanel, m_AssetRefRenamePanel, "RenamePanel")                     \
    X(UI, SettingPanel, m_SettingPanel, m_AssetRefSettingPanel, "SettingPanel")                 \
    X(Lobby, MasteryPanel, m_MasteryPanel, m_AssetRefMasteryPanel, "MasteryPanel")              \
    X(Tutorial, TutorialPanel, m_TutorialPanel, m_AssetRefTutorialPanel, "TutorialPanel")       \
    X(Lobby, UIBlackMarket, m_BlackMarketPanel, m_AssetRefBlackMarketPanel, "UIBlackMarket")    \
    X(Lobby, StaminaPanel, m_StaminaPanel, m_AssetRefStaminaPanel, "StaminaPanel")              \
    X(Lobby, UIVipCard, m_VipCardPanel, m_AssetRefVipCardPanel, "UIVipCard")                    \
    X(Lobby, SalePackPanel, m_SalePackPanel, m_AssetRefSalePackPanel, "SalePackPanel")

/// X(handler, namespace, panel type, cached instance, asset reference): the openers that take
/// no arguments and only load and open their panel.
#define QUARN_LOBBY_PLAIN_OPENERS(X)                                                             \
    X(OpenStaminaPanel, Lobby, StaminaPanel, m_StaminaPanel, m_AssetRefStaminaPanel)             \
    X(OpenIdleIncomePanel, Lobby, IdleIncomePanel, m_IdleIncomePanel, m_AssetRefIdleIncomePanel) \
    X(OpenFastPlayPanel, Lobby, FastPlayPanel, m_FastPlayPanel, m_AssetRefFastPlayPanel)         \
    X(OpenUIEnhanceTalent, Lobby, UIEnhanceTalent, m_TalentPanel, m_AssetRefTalentPanel)         \
    X(OpenUIEnhanceFlag, Lobby, UIEnhanceFlag, m_FlagPanel, m_AssetRefFlagPanel)                 \
    X(OnOpenQuestPanel, UI, QuestPanel, m_QuestPanel, m_AssetRefQuestPanel)                      \
    X(OnOpenSettingPanel, UI, SettingPanel, m_SettingPanel, m_AssetRefSettingPanel)              \
    X(OnOpenVIPCardPanel, Lobby, UIVipCard, m_VipCardPanel, m_AssetRefVipCardPanel)              \
    X(OnOpenChapterQuestPanel, UI, ChapterQuestPanel, m_ChapterQuestPanel,                       \
      m_AssetRefChapterQuestPanel)                                                               \
    X(OpenPetPanel, Lobby, UIEnhancePet, m_PetPanel, m_AssetRefPetPanel)                         \
    X(OpenGachaInfo, Lobby, GachaInfoPanel, m_GachaInfoPanel, m_AssetRefGachaInfoPanel)          \
    X(OnOpenLangPanel, Lobby, LangPanel, m_LangPanel, m_AssetRefLangPanel)                       \
    X(OnOpenTransferPanel, Lobby, TransferPanel, m_TransferPanel, m_AssetRefTransferPanel)

/// X(bus event, handler): the events the hub hears, in the order it registers them.
#define QUARN_LOBBY_PANEL_EVENTS(X)                       \
    X(NoStamina, OpenStaminaPanel)                        \
    X(OnClickAddStamina, OpenStaminaPanel)                \
    X(IdleIncome, OpenIdleIncomePanel)                    \
    X(FastPlay, OpenFastPlayPanel)                        \
    X(OpenChoosePanel, OpenChooseModePanel)               \
    X(OnClickChallenge, OpenChallengePanel)               \
    X(OpenTalentPanel, OpenUIEnhanceTalent)               \
    X(OpenFlagPanel, OpenUIEnhanceFlag)                   \
    X(OpenBlackMarket, OpenBlackMarket)                   \
    X(OpenScrollStore, OpenScrollStore)                   \
    X(OpenTutorialPanel, OpenTutorial)                    \
    X(OpenStoryRank, OpenStoryRank)                       \
    X(OpenTowerRank, OpenTowerRank)                       \
    X(OpenRenamePanel, OpenRenamePanel)                   \
    X(OpenReportPanel, OpenReportPanel)                   \
    X(DrawCard, OnDrawCard)                               \
    X(DrawPet, OnDrawPet)                                 \
    X(OpenQuest, OnOpenQuestPanel)                        \
    X(OpenSetting, OnOpenSettingPanel)                    \
    X(OpenLang, OnOpenLangPanel)                          \
    X(OpenVipCard, OnOpenVIPCardPanel)                    \
    X(UnlockSys, OnOpenUnlockPanel)                       \
    X(OpenSalePack, OnOpenSalePackPanel)                  \
    X(OpenChapterQuest, OnOpenChapterQuestPanel)          \
    X(OpenTransferData, OnOpenTransferPanel)              \
    X(OnLeaveLobby, ReleaseAllPanels)                     \
    X(OpenPetPanel, OpenPetPanel)                         \
    X(GoPet, OpenPetPanel)                                \
    X(OpenPetDetailPanel, OpenPetDetailPanel)             \
    X(OpenPetDeployPanel, OpenPetDeployPanel)             \
    X(OpenPetSelectDeployPanel, OpenPetSelectDeployPanel) \
    X(OpenGachaInfo, OpenGachaInfo)                       \
    X(OpenMasteryPanel, OpenMasteryPanel)                 \
    X(OpenDiscord, OpenDiscord)
