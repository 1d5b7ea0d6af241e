// LoginStepAddressable: the login step that updates the remote content catalogs.
#pragma once

#include <memory>
#include <string>

#include "app/login/LoginStepBase.h"

namespace Engine {
class ContentCatalogs;
struct ContentLocator;
}  // namespace Engine

namespace Quarn::Login {

/// Updates the content catalogs: initialises the content service, checks for catalog updates,
/// installs the updated catalogs and downloads, locator by locator, the bundles their keys
/// still need. Every failure is shown as a toast naming the content service's operation; a
/// failure before the locators fails the step, a locator's failure only skips that locator.
/// Without a content service the step yields true with a warning (there is nothing to update).
class LoginStepAddressable : public LoginStepBase {
public:
    using LoginStepBase::LoginStepBase;

    /// Initialises, checks, updates and downloads (see the class comment).
    Engine::Task<bool> Execute(Engine::CancellationToken token) override;
    /// Toasts "Faild to load addressable" and gives the same text.
    std::string GetErrorMsg() override;

private:
    static Engine::Task<bool> Update(Engine::ContentCatalogs& catalogs,
                                     std::shared_ptr<const LoginContext> context);
    static Engine::Task<void> ProcessLocator(Engine::ContentCatalogs& catalogs,
                                             Engine::ContentLocator locator,
                                             std::shared_ptr<const LoginContext> context);
};

}  // namespace Quarn::Login
