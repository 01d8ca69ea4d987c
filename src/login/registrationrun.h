#pragma once
// The registration itself, from the press of the Register button to the login window: the local
// checks, the lookups of the list codes, the Register call and what its reply means. It reaches the
// registration window through a RegistrationView.
#include "foundation/changecall.h"
#include "login/registration.h"

#include <QString>

#include <functional>

// What the registration window's controls hold when Register is pressed.
struct RegistrationInput {
    RegistrationEntries entries;
    bool termsAccepted = false;  // optAgree chosen
};

// How the registration reaches its window. Every hook is required (checked with REQUIRE_HOOK when
// called). Messages go through Prompts (MsgBox); the network-error window through
// hooks::showNetError.
struct RegistrationView {
    // The form (picRegInfo) enabled or disabled: disabled while the entries are checked and sent.
    std::function<void(bool enabled)> enableForm;
    // The please-wait picture (picWaiting) shown and painted at once, and hidden again.
    std::function<void()> showWait;
    std::function<void()> hideWait;
    // After a refused name: the focus into the name box, its whole text selected.
    std::function<void()> selectWholeName;
    // After a registration: the new member name (trimmed) handed to the login window beneath, the
    // window closed as accepted, and the focus in the login window's password box.
    std::function<void(const QString& memberName)> registered;
    // The window closed as rejected.
    std::function<void()> reject;

    template <class F>
    void forEachRequiredHook(F&& f) const {
        f("enableForm", bool(enableForm));
        f("showWait", bool(showWait));
        f("hideWait", bool(hideWait));
        f("selectWholeName", bool(selectWholeName));
        f("registered", bool(registered));
        f("reject", bool(reject));
    }
};

// Runs one press of Register with the input. Returns with the form enabled again, or the window
// closed. registration is the window's: a send that got no answer is looked for before the next.
void RunRegistration(const RegistrationInput& input, RegistrationView& view, ChangeCall& registration);
