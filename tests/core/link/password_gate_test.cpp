/*
 * Checks how a project's MTP password is stored, compared and asked for. Storing encodes the
 * password into the project, and typed text is checked against it. The programming check gets its
 * text from the prompter and, once answered correctly, stays open until a project file is read.
 */
#include "core/link/password_gate.h"

#include "core/files/project_file.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using PasswordGate = Fixture;

TEST_F(PasswordGate, OnlyTheWholePasswordPasses) {
    StoreMtpPassword(project, "abc");
    EXPECT_EQ(ToBytes(project.projectData.mtpPassword), Hex("BB E1 08 00 00 00 00"));
    for (const char* typed : {"ab", "abcd", "abC", ""})
        EXPECT_FALSE(CheckMtpPassword(project, prompter, typed)) << typed;
    EXPECT_EQ(prompter.Count("The input password is incorrect!"), 4);

    StoreMtpPassword(project, "");
    EXPECT_FALSE(CheckMtpPassword(project, prompter, "x"));
    EXPECT_TRUE(CheckMtpPassword(project, prompter, ""));
}

TEST_F(PasswordGate, EveryCharacterCountsInEveryPosition) {
    for (int code = 1; code < 256; ++code) {
        const QString password = FromCp1252(std::string(6, static_cast<char>(code)));
        StoreMtpPassword(project, password);
        // Six characters leave one of the field's seven bytes at zero, so a second zero would mean
        // that this character encodes to 0.
        EXPECT_EQ(std::ranges::count(project.projectData.mtpPassword, 0), 1) << code;
        EXPECT_TRUE(CheckMtpPassword(project, prompter, password)) << code;
    }
}

TEST_F(PasswordGate, AsksUntilItWasAnsweredCorrectlyOnce) {
    EXPECT_TRUE(CheckProgrammingPassword(project, prompter));
    StoreMtpPassword(project, "Größe");
    EXPECT_FALSE(CheckProgrammingPassword(project, prompter));
    EXPECT_TRUE(prompter.messages.empty());

    prompter.texts = {"Grosse", "Größe"};
    EXPECT_FALSE(CheckProgrammingPassword(project, prompter));
    EXPECT_TRUE(CheckProgrammingPassword(project, prompter));
    EXPECT_TRUE(CheckProgrammingPassword(project, prompter));
    // Five checks make three requests: the first had no password to ask for, and the last followed
    // the correct answer.
    EXPECT_EQ(prompter.textRequests.size(), 3u);
    EXPECT_TRUE(prompter.textRequests[0].masked);
}

TEST_F(PasswordGate, OpeningAProjectLocksAgain) {
    AddUnit();
    StoreMtpPassword(project, "abc");
    const QString path = folder.Path("protected.ksx");
    ASSERT_TRUE(WriteProjectFile(link, path, false));
    prompter.texts = {"abc"};
    ASSERT_TRUE(CheckProgrammingPassword(project, prompter));

    ASSERT_TRUE(ReadProjectFile(project, path, prompter));
    // The only scripted answer was used up before the file was read, so a check that was still
    // unlocked would return true here.
    EXPECT_FALSE(CheckProgrammingPassword(project, prompter));
    prompter.texts = {"abc"};
    EXPECT_TRUE(CheckProgrammingPassword(project, prompter));
}

}  // namespace
}  // namespace nexo
