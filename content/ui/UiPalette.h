// UiPalette: the colours the run's screens, dialogs and loading cards share.
#pragma once

#include "engine/render/Color.h"

namespace Quarn::Content::Ui {

/// The body of panels, dialogs and cards, deep enough for white labels to read on it.
inline constexpr Engine::Color kPanel = Engine::Color::FromBytes(40, 46, 62);
/// The darker rim and backs set into a panel (frames, icon backs).
inline constexpr Engine::Color kPanelEdge = Engine::Color::FromBytes(24, 28, 38);
/// The gold of highlights: a chosen card's outline, titles, lights.
inline constexpr Engine::Color kAccent = Engine::Color::FromBytes(255, 210, 74);
/// The full-screen shade behind a panel.
inline constexpr Engine::Color kShade{0.0f, 0.0f, 0.0f, 0.7f};
/// The button of the step a panel offers (confirm, accept, go).
inline constexpr Engine::Color kAction = Engine::Color::FromBytes(70, 150, 230);
/// The button that leaves a panel without taking its offer (leave, give up).
inline constexpr Engine::Color kDismiss = Engine::Color::FromBytes(120, 120, 130);

}  // namespace Quarn::Content::Ui
