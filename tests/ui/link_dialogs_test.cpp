/*
 * Works the interface, login and password dialogs through their named controls and checks the
 * values they give back, the messages they raise and what they leave in the project. Dialogs built
 * in a test are clicked directly. Those that DialogPrompter opens inside a call are handled by a
 * NextDialog callback, which has to exist before that call is made.
 */
#include "core/link/password_gate.h"
#include "support/ui_fixture.h"
#include "ui/dialog_prompter.h"
#include "ui/interface_dialog.h"
#include "ui/login_dialog.h"
#include "ui/password_dialogs.h"

namespace nexo {
namespace {

using Peer = LoginRequest::Peer;

using LinkDialogs = UiFixture;

// The port list writes "COM 50" with a blank, while the name given back is "COM50", the same form
// as the "COM11" passed in.
TEST_F(LinkDialogs, TheInterfaceDialogShowsTheDeviceBehindThePort) {
    Seri_Portdlg dialog("COM11", folder);
    Snapshot(dialog, "interface");
    EXPECT_TRUE(TextOf(dialog, "device").startsWith("/dev/ttyUSB0"));
    Choose(dialog, "port", "COM 50");
    EXPECT_TRUE(TextOf(dialog, "device").startsWith("/dev/ttyACM19"));
    EXPECT_EQ(dialog.InterfaceName(), "COM50");

    // With USB chosen, the name no longer comes from the port picked above.
    Click(dialog, "usb");
    EXPECT_FALSE(FindWidget(dialog, "port").isEnabled());
    EXPECT_EQ(dialog.InterfaceName(), "USB");
    EXPECT_EQ(Seri_Portdlg(DeviceLink::kUsbInterfaceName, folder).InterfaceName(), "USB");
}

// The second case differs from the first only in its address, which ends in 0 and is refused. A
// gateway login goes through without a user, but not without a password.
TEST_F(LinkDialogs, TheLoginNeedsAHostAPasswordAndForAKobo4AUser) {
    const std::pair<LoginRequest, bool> cases[] = {
        {{{"10.0.0.7", "admin", "secret"}, Peer::Kobo4}, true},
        {{{"10.0.7.0", "admin", "secret"}, Peer::Kobo4}, false},
        {{{"", "admin", "secret"}, Peer::Kobo4}, false},
        {{{"10.0.0.7", "", "secret"}, Peer::Kobo4}, false},
        {{{"10.0.0.7", "", "12345678"}, Peer::IpGateway}, true},
        {{{"10.0.0.7", "", ""}, Peer::IpGateway}, false},
    };
    for (const auto& [request, accepted] : cases) {
        prompter.messages.clear();
        Kobo_Login dialog(request, prompter);
        Snapshot(dialog, request.peer == Peer::Kobo4 ? "login" : "gateway_login");
        Click(dialog, "ok");
        // The dialog is not run modally, so a refused OK leaves the result at its initial value,
        // Rejected. Whatever was lacking, a refusal gives this one message exactly once.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, accepted);
        EXPECT_EQ(prompter.Count("Please enter a valid IP-Address"), !accepted);
        EXPECT_EQ(FindWidget(dialog, "user").isEnabled(), request.peer == Peer::Kobo4);
    }
}

TEST_F(LinkDialogs, TheLoginGivesTheAddressInItsStoredFormAndCanConfirmItself) {
    const NextDialog typing([](QDialog& dialog) {
        EXPECT_EQ(Find<QLineEdit>(dialog, "password").echoMode(), QLineEdit::Password);
        Type(dialog, "ipAddress", "192.168.001.010");
        Click(dialog, "ok");
    });
    const LoginData preset{"10.0.0.7", "admin", "secret"};
    // The typed address replaces the preset one and loses its leading zeros; "010" is read as
    // decimal 10, not as octal 8.
    EXPECT_EQ(DialogPrompter().AskLogin({preset}).value().ipAddress, "192.168.1.10");
    EXPECT_EQ(DialogPrompter().AskLogin({.preset = preset, .autoConfirm = true}).value().password, "secret");
}

TEST_F(LinkDialogs, TheProtectionBoxFollowsWhatThePasswordAllows) {
    PasswortschutzMTPDlg dialog(project, prompter);
    Snapshot(dialog, "protection");
    // Clicks the box with the given answers queued for the password prompt. The project carries
    // over from call to call: "abc" sets the protection, no answer or the wrong "abcd" leaves it
    // on, and "abc" again removes it. The box has to agree with the project even after a click
    // that changed nothing.
    const auto protectedAfter = [&](std::deque<QString> typed) {
        prompter.texts = std::move(typed);
        Click(dialog, "protection");
        EXPECT_EQ(Find<QCheckBox>(dialog, "protection").isChecked(), project.projectData.mtpPasswordSet);
        return project.projectData.mtpPasswordSet != 0;
    };
    EXPECT_FALSE(protectedAfter({}));
    EXPECT_TRUE(protectedAfter({"abc"}));
    EXPECT_TRUE(protectedAfter({}));
    EXPECT_TRUE(protectedAfter({"abcd"}));
    EXPECT_FALSE(protectedAfter({"abc"}));
}

TEST_F(LinkDialogs, ThePasswordEntryHidesItsSixCharacters) {
    StoreMtpPassword(project, "abcdef");
    const NextDialog typing([](QDialog& dialog) {
        // Eight characters are typed but the check passes against the stored "abcdef", so the
        // entry keeps just the first six.
        Type(dialog, "text", "abcdefgh");
        Snapshot(dialog, "password");
        EXPECT_EQ(Find<QLineEdit>(dialog, "text").echoMode(), QLineEdit::Password);
        Click(dialog, "ok");
    });
    DialogPrompter user;
    EXPECT_TRUE(CheckProgrammingPassword(project, user));
}

}  // namespace
}  // namespace nexo
