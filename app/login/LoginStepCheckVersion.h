// LoginStepCheckVersion: the login step that gates old app versions behind an update dialog.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/login/LoginStepBase.h"

namespace Quarn::Login {

/// Compares the app's version with the remote configuration's `min_version` and
/// `suggest_version`. Below the minimum it shows an update dialog without a close button and
/// waits until the login is cancelled (the update is forced). Below the suggested version the
/// dialog also has a close button, and the login goes on once the dialog is gone, whether its
/// close button or a press on its background removed it. The dialog's store button opens the
/// configured store page and leaves the dialog open.
///
/// A missing version key, or a version that is not made of decimal integers separated by
/// ".", raises std::invalid_argument, which the manager turns into its retry dialog.
class LoginStepCheckVersion : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Checks the version and waits on the update dialog when one is shown.
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// The failure dialog's text.
    std::string GetErrorMsg() override;

    /// Whether appVersion is lower than target: the first differing part (compared as 32-bit
    /// integers) decides; when the shorter list's parts are all equal, fewer parts is lower.
    /// Throws std::invalid_argument when either text is not dotted decimal integers.
    static bool IsVersionLower(std::string_view appVersion, std::string_view target);

private:
    // Set by the close button of the suggested-update dialog during one Execute; shared with
    // the dialog, which may outlive the step.
    std::shared_ptr<bool> isOK;
};

}  // namespace Quarn::Login
