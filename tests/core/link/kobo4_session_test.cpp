// The network bus controller: login, files and the replacements of its web interface.
#include "core/link/kobo4_session.h"

#include "core/link/card_commands.h"
#include "core/link/kobo4_files.h"
#include "core/link/replacements.h"
#include "core/project/fm_views.h"
#include "support/fixture.h"

namespace nexo {
namespace {

using sim::Fault;
using testing::ElementsAre;
using enum CommandResult::Code;
using Folder = Kobo4Import::Folder;

constexpr SlotId kFailed{0, 1};
constexpr SlotId kSpare{0, 2};

class Kobo4 : public Fixture {
protected:
    Kobo4() { AddCard(kFailed, 112); }

    int LogIn() { return LoginToKobo4(link).Number(); }
    void LogInWithReplacements(std::string_view list) {
        service.files["replace_status.txt"] = sim::BytesOf(list);
        ASSERT_EQ(LogIn(), Success);
        ReadReplaceStatus(project, folder);
    }

    sim::NetworkService& service = AddNetworkController().network;
    const LoginData login = prompter.logins.front();
};

TEST_F(Kobo4, TheFirstCommandLogsInAndTheSessionStaysOpen) {
    link.traceLogEnabled = true;
    service.lowestProgramVersion = {7, 40, 9};
    EXPECT_TRUE(WriteCardParameters(link, kFailed).Ok());
    EXPECT_TRUE(ReadCardParameters(link, kFailed).Ok());

    EXPECT_THAT(ports.opened, ElementsAre("192.168.1.10:2001"));
    EXPECT_THAT(headEnd.log.Commands(), ElementsAre(0xD6, 0xD7, 0xD9, 0x03, 0x00));
    const sim::Request frame = headEnd.log.Last({.command = sim::command::kLogin});
    EXPECT_EQ(sim::From(frame.data, 47), Hex("0007 0028 0000"));
    EXPECT_EQ(link.traceSent[1], "Send = 60");
    EXPECT_THAT(ReadFile("debug.txt"), testing::AllOf(testing::HasSubstr("Send = 60"),
                                                      testing::Not(testing::HasSubstr(service.password))));
    EXPECT_TRUE(link.unsentDeviceChanges);
    EXPECT_FALSE(project.replacementsActive);
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(Kobo4, AFailedLoginSaysWhyAndClosesTheSocket) {
    struct Case {
        std::function<void()> arrange;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {[&] { ports.networkPresent = false; }, NoConnection, "No connection to (192.168.1.10 - Port 2001)!"},
        {[&] { headEnd.Inject(Fault::Silence); }, NoConnection, "No connection to"},
        {[&] { headEnd.Inject(Fault::ShortReply).After(1); }, ControllerTimeout, "Login-Timeout!"},
        {[&] { service.password = "other"; }, LoginRefused, "User name or password invalid!"},
        {[&] { service.updating = true; }, UpdatesActive, "Updates active!"},
        {[&] { service.initialising = true; }, ControllerBusy, "Initializations or replacements are active!"},
        {[&] {
             service.lowestProgramVersion = {7, 41, 0};
         },
         ProgramTooOld, "version > 7.41!"},
        {[&] { service.nextTimeSharedChannel = "241220251830"; }, LoginDeclined,
         "at the 24.12.2025 at 18:30 !"},
        {[&] { service.projectStamp = 0xF0000002; }, LoginDeclined, "the local open project differs"},
    };
    project.projectData.saveStamp = 1;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.message);
        service = {};
        ports.networkPresent = true;
        prompter.messages.clear();
        prompter.logins = {login};
        each.arrange();

        EXPECT_EQ(LogIn(), each.result);
        EXPECT_THAT(prompter.Shown(), testing::SizeIs(1));
        EXPECT_EQ(prompter.Count(each.message), 1);
        EXPECT_FALSE(link.Kobo4SessionOpen());
        EXPECT_TRUE(link.timeSharedRfNotice.isEmpty());
    }
}

TEST_F(Kobo4, StampsAreComparedExceptRightAfterATransmission) {
    project.projectData.saveStamp = static_cast<std::int32_t>(0xF0000002);
    prompter.logins = {login, login, login};
    service.projectStamp = 0xF0000002;
    EXPECT_EQ(LogIn(), Success);
    LogoutFromKobo4(link);

    service.projectStamp = 7;
    project.compareStampAtLogin = false;
    EXPECT_EQ(LogIn(), Success);
    LogoutFromKobo4(link);
    EXPECT_EQ(LogIn(), LoginDeclined);
}

TEST_F(Kobo4, AnotherAddressIsTakenOverOnlyWithConsent) {
    prompter.logins.assign(2, {"10.0.0.7", login.user, login.password});
    prompter.answers = {Answer::Cancel, Answer::Ok};
    EXPECT_EQ(LogIn(), LoginCancelled);
    EXPECT_EQ(project.projectData.ipAddress.Text(), login.ipAddress);
    EXPECT_EQ(LogIn(), Success);
    EXPECT_EQ(project.projectData.ipAddress.Text(), "10.0.0.7");
    EXPECT_THAT(ports.opened, ElementsAre("10.0.0.7:2001"));
}

TEST_F(Kobo4, NoConnectionIsAskedAboutAfterTheFirstAttempt) {
    ports.networkPresent = false;
    EXPECT_TRUE(ReadCardParameters(link, kFailed).Is(NoConnection));
    EXPECT_EQ(prompter.loginRequests.size(), 1u);
    EXPECT_EQ(prompter.Shown().last(), "No connection to (192.168.1.10)!\n\nRetry?");
}

TEST_F(Kobo4, AnIpGatewayIsReachedWithoutAUser) {
    AddController(BusControllerType::Kobo3);
    project.busController.modemType = ModemType::IpGateway;
    project.projectData.loginUser.Set("left over");
    prompter.logins = {{login.ipAddress, "", "12345678"}};

    EXPECT_TRUE(ReadCardParameters(link, kFailed).Ok());
    EXPECT_EQ(prompter.loginRequests[0].peer, LoginRequest::Peer::IpGateway);
    EXPECT_EQ(prompter.loginRequests[0].preset.user, "");
    EXPECT_EQ(headEnd.log.Count({.command = sim::command::kLogin}), 0);
}

TEST_F(Kobo4, EachKindOfExportComesFromItsOwnPlaceInBlocksOfOneLength) {
    using enum Kobo4TransferKind;
    project.projectPath = WriteFile("projects/House.ksx", std::string(2034, 'p'));
    WriteFile("projects/house.LCN", "lcn");
    WriteFile("norm.tvn", "norm");
    WriteFile("Satelliten/sat.dat", "own");
    WriteFile("Kobo_Import/Satelliten/other.dat", "imported");

    ASSERT_TRUE(TransferKobo4File(link, {ProjectFile, "House.ksx"}).Ok());
    const auto blocks = headEnd.log.Find({.command = sim::command::kExportBlock});
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].bytes.size(), 1027u);
    EXPECT_EQ(sim::From(blocks[1].bytes, 0, 9), Hex("55 AA F8 F2 DB 3B 0003F9"));

    ASSERT_TRUE(TransferKobo4File(link, {ProjectLcnFile, "House.lcn"}).Ok());
    ASSERT_TRUE(TransferKobo4File(link, {DataFolder, "Norm.tvn"}).Ok());
    ASSERT_TRUE(TransferKobo4File(link, {SatelliteFolder, "sat.dat"}).Ok());
    project.useImportedSatDatabase = true;
    ASSERT_TRUE(TransferKobo4File(link, {SatelliteFolder, "other.dat"}).Ok());
    for (const auto& [name, contents] :
         {std::pair("House.lcn", "lcn"), {"Norm.tvn", "norm"}, {"sat.dat", "own"}, {"other.dat", "imported"}})
        EXPECT_EQ(service.files[name], sim::BytesOf(contents));

    EXPECT_TRUE(TransferKobo4File(link, {SatelliteFolder, "sat.dat"}).Failed());
    EXPECT_EQ(prompter.Count("File to be exported cannot be opened!"), 1);
}

TEST_F(Kobo4, NamesCannotLeaveTheirFolder) {
    WriteFile("secret", "x");
    for (const char* name : {"../secret", "..\\secret", "/etc/hostname", "..", ""}) {
        service.files[name] = {1};
        EXPECT_TRUE(TransferKobo4File(link, Kobo4Import{Folder::Top, name}).Failed()) << name;
        EXPECT_TRUE(TransferKobo4File(link, {Kobo4TransferKind::SatelliteFolder, name}).Failed()) << name;
    }
    EXPECT_EQ(headEnd.log.Count(), 0);
}

TEST_F(Kobo4, AFailedImportKeepsTheEarlierCopy) {
    WriteFile("Kobo_Import/a.ksx", "earlier");
    service.files["a.ksx"] = Bytes(3000, 'n');
    const sim::Match blocks{.command = sim::command::kImportBlock};
    const auto import = [&] { return TransferKobo4File(link, Kobo4Import{Folder::Top, "a.ksx"}).Number(); };

    headEnd.Inject(Fault::Refuse).On(blocks).After(1);
    EXPECT_EQ(import(), FileRefused);
    headEnd.Inject(Fault::ShortReply).On(blocks).After(2);
    EXPECT_EQ(import(), ControllerTimeout);
    headEnd.Script(blocks, sim::Reply::Data(Bytes(100))).Times(1);
    EXPECT_EQ(import(), FileRefused);
    service.files.clear();
    EXPECT_EQ(import(), Success);
    EXPECT_EQ(prompter.Count("\"a.ksx\" to be imported cannot be read"), 1);
    EXPECT_EQ(ReadFile("Kobo_Import/a.ksx"), "earlier");
}

// Each block reply comes twice, the copy 20 ms after it, and the controller takes 100 ms for a block: the
// copy of a block comes while the next one is awaited. It carries the offset of the block before, so it is no
// answer, and the file arrives as the controller holds it.
TEST_F(Kobo4, AnImportTakesEachBlockFromTheReplyOfItsOwnOffset) {
    Bytes contents(20463);
    std::ranges::generate(contents, [i = 0]() mutable { return static_cast<Byte>(i++ * 7 % 251); });
    service.files["big.ksx"] = contents;
    const sim::Match blocks{.command = sim::command::kImportBlock};
    headEnd.Inject(Fault::DoubledReply).On(blocks).Always();
    headEnd.Inject(Fault::LateReply).DelayMs(100).On(blocks).Always();

    ASSERT_EQ(TransferKobo4File(link, Kobo4Import{Folder::Top, "big.ksx"}).Number(), Success);
    EXPECT_EQ(ReadFile("Kobo_Import/big.ksx"), std::string(AsChars(contents)));
    EXPECT_EQ(headEnd.log.Count(blocks), 21);  // 20463 = 20 x 1017 + 123

    // A block that never comes at its own offset is no answer at all.
    headEnd.ClearFaults();
    headEnd.Script(blocks, [](const sim::Request& request) {
        sim::Bytes data = request.data;
        data.back() ^= 1;
        return sim::Reply::Data(sim::Packer().Add(data).Add(sim::Bytes(1017, 0x55)).Done());
    });
    EXPECT_EQ(TransferKobo4File(link, Kobo4Import{Folder::Top, "big.ksx"}).Number(), ControllerTimeout);
    EXPECT_EQ(ReadFile("Kobo_Import/big.ksx"), std::string(AsChars(contents)));
}

// Every reply comes twice, the copy 20 ms after it, and the controller refuses one block of a file of three
// (3000 = 2 x 1017 + 966 bytes) with a delay of 400 ms, so that the copies of the replies before it come
// while its answer is awaited: those of the status, the login and the open carry another command, those of
// the blocks before another offset, and none is taken for the answer. The refusal is reported for whichever
// block; refusing the last, the controller holds 2034 bytes. The acknowledgements of the exported blocks are
// their status alone, alike in every byte: on a line that has shown nothing yet, the second block waits the
// first second for a copy, once. When the line then starts to double, each answer comes before the copy of
// the reply before it, and nothing waits; once it has shown a copy, a block waits for the copy of the one
// before.
TEST_F(Kobo4, WithEveryReplyDoubledARefusalOfAnyFileBlockIsReported) {
    const std::string contents(3000, 'x');
    WriteFile("x.dat", contents);
    service.files["in.dat"] = Bytes(3000, 'i');
    const auto exportFile = [&] { return TransferKobo4File(link, {Kobo4TransferKind::DataFolder, "x.dat"}); };
    const auto importFile = [&] { return TransferKobo4File(link, Kobo4Import{Folder::Top, "in.dat"}); };
    for (const bool doubled : {false, true}) {
        clock.Advance(30s);
        headEnd.ClearFaults();
        if (doubled)
            headEnd.Inject(Fault::DoubledReply).Always();
        const Milliseconds start = clock.Now();
        ASSERT_TRUE(exportFile().Ok());
        EXPECT_EQ(clock.Now() - start, doubled ? 0ms : 5500ms);
        ASSERT_TRUE(importFile().Ok());
        EXPECT_EQ(service.files["x.dat"], sim::BytesOf(contents));
        EXPECT_EQ(ReadFile("Kobo_Import/in.dat"), std::string(3000, 'i'));
    }

    for (const int refused : {1, 2, 3}) {
        SCOPED_TRACE(refused);
        for (const int command : {sim::command::kExportBlock, sim::command::kImportBlock}) {
            clock.Advance(30s);
            headEnd.ClearFaults();
            headEnd.Inject(Fault::DoubledReply).Always();
            headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = command}).After(refused - 1);
            LogoutFromKobo4(link);
            prompter.logins.push_back(login);
            if (command == sim::command::kExportBlock) {
                EXPECT_EQ(exportFile().Number(), FileRefused);
                EXPECT_EQ(service.files["x.dat"].size(), 1017u * (refused - 1));
            } else {
                EXPECT_EQ(importFile().Number(), FileRefused);
            }
        }
    }

    // A file of one block, right after the login: the status that the login read begins with three zeros,
    // as the acknowledgement of the block at offset 0 may.
    WriteFile("small.dat", "s");
    LogoutFromKobo4(link);
    prompter.logins.push_back(login);
    headEnd.Inject(Fault::Refuse).DelayMs(400).On({.command = sim::command::kExportBlock});
    EXPECT_EQ(TransferKobo4File(link, {Kobo4TransferKind::DataFolder, "small.dat"}).Number(), FileRefused);
    EXPECT_EQ(service.files["small.dat"].size(), 0u);
}

// The controller acknowledges an exported block with its status alone, so every acknowledgement is like
// the one before. Whatever the copies' lag within the controller's time-out, right after a login or on a line
// of which nothing is remembered, a refusal of any of the three blocks is reported.
TEST_F(Kobo4, ARefusedExportBlockIsReportedWhateverTheCopiesLag) {
    WriteFile("x.dat", std::string(3000, 'x'));
    for (const int lag : {20, 900, 1100, 1500, 3000}) {
        for (const bool forgotten : {false, true}) {
            for (const int refused : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message()
                             << lag << " ms, forgotten " << forgotten << ", block " << refused);
                clock.Advance(30s);
                headEnd.ClearFaults();
                LogoutFromKobo4(link);
                prompter.logins.push_back(login);
                if (forgotten) {
                    ASSERT_EQ(LogIn(), Success);
                    clock.Advance(30s);
                    link.line.copies = {};
                }
                headEnd.Inject(Fault::DoubledReply).DelayMs(lag).Always();
                headEnd.Inject(Fault::Refuse)
                    .DelayMs(400)
                    .On({.command = sim::command::kExportBlock})
                    .After(refused - 1);
                EXPECT_EQ(TransferKobo4File(link, {Kobo4TransferKind::DataFolder, "x.dat"}).Number(),
                          FileRefused);
                EXPECT_EQ(service.files["x.dat"].size(), 1017u * (refused - 1));
            }
        }
    }
}

// A 2500-byte export in blocks at offsets 0, 1017 and 2034, each acknowledged AA 55 04 F2 DB 00 2F, and only
// block 1's acknowledgement comes twice; the controller refuses block 3 (AA 55 04 F2 DB 05 2A). On a line of
// which nothing is remembered, the copy 1100 ms late: block 2 waits for it and a quiet line (1120 ms), and
// block 3 for the copy of block 2's acknowledgement until the controller's time-out (6620 ms); its refusal,
// 100 ms later, is its answer. On a quiet line that starts to double, the copy 20 ms late: block 3 goes at
// once and takes the copy for its answer, what the model leaves open, but the refusal comes behind it in the
// same read, 20 ms after the block, and the next frame to a card asks about it. Either way no run ends in
// success with 2034 of 2500 bytes on the controller.
TEST_F(Kobo4, WhatComesBehindAnExportBlocksAnswerIsJudged) {
    WriteFile("x.dat", std::string(2500, 'x'));
    std::vector<Milliseconds> blocks;
    Milliseconds start{};
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet line" : "fresh line");
        clock.Advance(30s);
        headEnd.ClearFaults();
        LogoutFromKobo4(link);
        prompter.logins.push_back(login);
        ASSERT_EQ(LogIn(), Success);
        clock.Advance(30s);
        link.line.copies = {};
        if (quiet) {
            // The line's first look ends without a copy.
            ASSERT_TRUE(ReadCardIdentity(link, kFailed).Ok());
            clock.Advance(10s);
        }
        prompter.messages.clear();
        blocks.clear();
        start = clock.Now();
        headEnd.Inject(Fault::Silence)
            .On({.where =
                     [&](const sim::Request& request) {
                         if (request.command == sim::command::kExportBlock)
                             blocks.push_back(clock.Now() - start);
                         return false;
                     }})
            .Always();
        const int lag = quiet ? 20 : 1100;
        headEnd.Inject(Fault::DoubledReply).DelayMs(lag).On({.command = sim::command::kExportBlock});
        headEnd.Inject(Fault::Refuse)
            .DelayMs(quiet ? 20 : 100)
            .On({.command = sim::command::kExportBlock})
            .After(2);

        const int result = TransferKobo4File(link, {Kobo4TransferKind::DataFolder, "x.dat"}).Number();
        EXPECT_EQ(service.files["x.dat"].size(), 2034u);
        if (!quiet) {
            EXPECT_EQ(result, FileRefused);
            EXPECT_EQ(blocks, (std::vector<Milliseconds>{0ms, 1120ms, 6620ms}));
            EXPECT_TRUE(prompter.messages.empty());
            continue;
        }
        EXPECT_EQ(result, Success);
        EXPECT_EQ(blocks, (std::vector<Milliseconds>{0ms, 0ms, 0ms}));
        prompter.answers = {Answer::No};
        EXPECT_TRUE(ReadCardIdentity(link, kFailed).IsStatus(5));
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].caption, "Communication error! (0x05)");
    }
}

TEST_F(Kobo4, AReplacementShowsTheRunningHeadEndUntilTheLogout) {
    CardRecord& failed = project.Card(kFailed);
    const CardRecord& spare = project.Card(kSpare);
    failed.programNameA.Set("News");
    failed.flagsB.Set(ChannelFlag::SwitchedOff);
    failed.levels[0] = 28;
    const CardRecord planned = failed;
    project.MarkSaved();

    LogInWithReplacements("Unit,1,1,1,4\r\nCard,1,2,1,3,more\r\n\r\nCard,1,2,1,3\r\n");
    EXPECT_EQ(prompter.Count("\n\nBase unit Addr.001, Card #2 --> Base unit Addr. 001, Card #3\n"), 1);
    EXPECT_FALSE(failed[Channel::A].IsOn());
    EXPECT_EQ(spare.programNameA.Text(), "News");
    EXPECT_EQ(std::tuple(spare.flagsA.Raw(), spare.flagsB.Raw(), spare.levels[0]),
              std::tuple(0x40, 0x50, 31));
    EXPECT_EQ(project.Status(kFailed).replacement.partner, kSpare);
    EXPECT_TRUE(project.Status(kSpare).replacement.spare);
    EXPECT_FALSE(project.IsModified());

    CarryOutPendingLogout(link);
    EXPECT_TRUE(link.Kobo4SessionOpen());
    link.kobo4LogoutPending = true;
    CarryOutPendingLogout(link);
    EXPECT_TRUE(SameBytes(failed, planned));
    EXPECT_FALSE(spare[Channel::A].IsOn());
    EXPECT_FALSE(link.Kobo4SessionOpen() || project.replacementsActive || project.replaceStatusRead);
}

TEST_F(Kobo4, AnFmCardIsReplacedProgramByProgram) {
    project.Card(kFailed).cardType = 128;
    auto& failed = project.Card(kFailed).As<FmView>();
    const auto& spare = project.Card(kSpare).As<FmView>();
    failed.programs[5].flags.Set(FmProgramFlag::SwitchedOff);
    const CardRecord planned = project.Card(kFailed);
    const auto programsOn = [](const FmView& card) {
        return std::ranges::count_if(card.programs, &FmProgram::IsOn);
    };

    LogInWithReplacements("Card,1,2,1,3");
    EXPECT_EQ(programsOn(failed), 0);
    EXPECT_EQ(programsOn(spare), 7);
    ApplyPendingCardChanges(project);
    EXPECT_TRUE(SameBytes(project.Card(kFailed), planned));
    EXPECT_EQ(programsOn(spare), 0);
}

TEST_F(Kobo4, ListedCardsThatTheProjectLacksChangeNothing) {
    const BaseUnitRecord planned = project.baseUnits[0];
    LogInWithReplacements("Card,2,1,1,3\nCard,1,9,1,3\nCard,1,2,1,0\nCard,1,-1,1,3\nCard,1,2,1,2\nCard\n");
    EXPECT_TRUE(SameBytes(project.baseUnits[0], planned));
}

TEST_F(Kobo4, ALostConnectionIsRenewedWithoutFallingBackToThePlan) {
    LogInWithReplacements("Card,1,2,1,3");
    prompter.logins = {login};
    headEnd.Inject(Fault::Disconnect);
    EXPECT_TRUE(ReadCardIdentity(link, kFailed).Ok());
    EXPECT_FALSE(project.Card(kFailed)[Channel::A].IsOn());

    headEnd.Inject(Fault::Disconnect);
    EXPECT_TRUE(ReadCardIdentity(link, kFailed).Is(LoginCancelled));
    EXPECT_TRUE(project.Card(kFailed)[Channel::A].IsOn());
}

}  // namespace
}  // namespace nexo
