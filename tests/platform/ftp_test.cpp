/*
 * Drives FtpClient through Connect, List, Refresh and Download over real sockets, against a test
 * server whose options slow it down, cut a file off or refuse names, and against bare servers that
 * never finish their greeting. A test puts files on the server, logs in with a folder, makes a
 * call and then reads client.Error(), whose kind tells the failures apart. The calls block, yet
 * timers and cancellation in the same thread depend on them handling events meanwhile. The timed
 * tests bound a call by its stall window, and the lower bounds show that the window really ran.
 */
#include "platform/ftp.h"

#include <gmock/gmock.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "support/ftp_server.h"

namespace nexo {
namespace {

using Kind = FtpError::Kind;

TEST(Ftp, ListsAndDownloadsInBothModes) {
    // The listing also names a file one level above the folder. It ends in .sat and exists, so a
    // client that accepted names with a path would return two files instead of one.
    const FtpServer server({.listedName = "../secret.sat"});
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // The CR LF and the lone LF at the end would not survive a transfer that translates line ends.
    // The size is 100,000 + 3 = 100,003 bytes.
    const std::string contents = std::string(100'000, 'x') + "\r\n\n";
    // The name needs care on its way to the server (space, umlaut, percent sign), and its
    // upper-case ending must still match *.sat. The text file misses the pattern and folder.sat is
    // a directory, so neither may be listed.
    server.Put("my dir/Süd 19%.SAT", contents, time);
    server.Put("my dir/readme.txt", "");
    server.Put("my dir/folder.sat/inner", "");
    server.Put("secret.sat", "");

    for (const bool passive : {false, true}) {
        // The folder is accepted with slashes around it and without; each mode tries one spelling.
        FtpClient client(server.Login(passive ? "/my dir/" : "my dir"), {.passive = passive});
        ASSERT_TRUE(client.Connect()) << client.Error().text.toStdString();
        const auto files = client.List("*.sat", 10);
        ASSERT_TRUE(files && files->size() == 1) << client.Error().text.toStdString();
        const FtpFile& file = files->front();
        EXPECT_EQ(file.name.toStdString(), "Süd 19%.SAT");
        EXPECT_EQ(file.size, std::ssize(contents));
        EXPECT_EQ(file.lastWrite, time);
        // The limit is inclusive: 100,003 bytes pass a limit of 100,003 and are refused at
        // 100,002.
        EXPECT_EQ(client.Download(file, file.size), ToBytes(AsBytes(contents)));
        EXPECT_FALSE(client.Download(file, file.size - 1));
    }
}

TEST(Ftp, TellsFailuresApart) {
    const FtpServer server({.cutFile = "cut"});
    server.Put("SAT/cut", "0123456789");
    // The kind is copied out before the client goes out of scope. A login that unexpectedly
    // succeeds is reported here and not by the caller.
    const auto failureOf = [](const FtpSettings& settings) {
        FtpClient client(settings, {});
        EXPECT_FALSE(client.Connect());
        return client.Error().kind;
    };
    FtpSettings stranger = server.Login("SAT");
    stranger.user = "stranger";
    EXPECT_EQ(failureOf(stranger), Kind::Connection);
    EXPECT_EQ(failureOf({.server = "host/path"}), Kind::Connection);
    // Nothing was put under "other", so the login works and the change of folder is what fails.
    EXPECT_EQ(failureOf(server.Login("other")), Kind::Directory);

    FtpClient client(server.Login("SAT"), {});
    ASSERT_TRUE(client.Connect());
    // The limit of 100 lies well above the 10 bytes of the file, so the failure can come only from
    // the broken transfer.
    EXPECT_FALSE(client.Download({.listedName = "cut"}, 100));
    EXPECT_EQ(client.Error().kind, Kind::Broken);
    EXPECT_EQ(client.Error().text.toStdString(), "The connection to the FTP-Server broke off.");
    // The client is used on without another Connect: after the break, Refresh still gets as far as
    // asking for the file and hears that there is none.
    FtpFile missing{.listedName = "missing"};
    EXPECT_FALSE(client.Refresh(missing));
    EXPECT_EQ(client.Error().kind, Kind::NoSuchFile);
}

TEST(Ftp, GivesUpOnASilentServerAndKeepsEventsFlowing) {
    // The server listens but writes nothing, so the TCP connection comes about and the client
    // waits for a greeting in vain.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int ticks = 0;
    QTimer timer;
    timer.callOnTimeout([&] { ++ticks; });
    timer.start(20);

    FtpClient client({.server = QString("127.0.0.1:%1").arg(silent.serverPort())},
                     {.connectTimeout = std::chrono::seconds(1)});
    EXPECT_FALSE(client.Connect());
    // The timer can tick only while Connect handles events. One second has room for about 50
    // ticks; asking for more than 3 leaves slack for a busy machine.
    EXPECT_GT(ticks, 3);
}

using Seconds = std::chrono::duration<double>;

// How long a call took, and how it ended.
template <typename Call>
std::pair<Seconds, Kind> Timed(const FtpClient& client, Call call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    // A braced list is evaluated from left to right, so the clock is read before the error is.
    return {std::chrono::steady_clock::now() - start, client.Error().kind};
}

TEST(Ftp, GivesUpWhatMakesLessThanAKilobyteASecondOverTheStallWindow) {
    // At 200 bytes a second the 100,000 bytes would take 500 s. Data never stops coming, so a
    // timeout that waits for silence would not end the transfer.
    const FtpServer server({.trickleRate = 200});
    // The 200 names have at least 61 characters, over 12,000 bytes together, which makes the
    // listing itself last more than a minute at this rate.
    const QString longName(60, 'n');
    for (int i = 0; i < 200; ++i)
        server.Put(QString("many/%1%2").arg(longName).arg(i), "");
    server.Put("SAT/slow.sat", std::string(100'000, 's'));

    for (const bool passive : {false, true}) {
        FtpClient client(server.Login("SAT"), {.passive = passive, .stallWindow = 1s});
        ASSERT_TRUE(client.Connect());
        const auto [time, kind] =
            Timed(client, [&] { EXPECT_FALSE(client.Download({.listedName = "slow.sat"}, 1 << 20)); });
        EXPECT_EQ(kind, Kind::Stalled);
        EXPECT_EQ(client.Error().text.toStdString(),
                  "The FTP-Server sent less than 1 KB/s for 1 s: the transfer was given up.");
        EXPECT_GE(time, 1s);
        EXPECT_LT(time, 3s);
    }

    FtpClient lister(server.Login("many"), {.stallWindow = 1s});
    ASSERT_TRUE(lister.Connect());
    const auto [time, kind] = Timed(lister, [&] { EXPECT_FALSE(lister.List("*", 1000)); });
    EXPECT_EQ(kind, Kind::Stalled);
    EXPECT_LT(time, 3s);
}

// The listing itself comes at once; what the server then says about its names is all refusals.
TEST(Ftp, AListingIsGivenUpWithItsLookUpsAsOneCall) {
    // 500 refusals at 20 ms each add up to 10 s. Each answer comes quickly, so a window started
    // anew for each look-up would never run out; the upper bound below tells the two apart.
    const FtpServer server({.deniedNames = 500, .lookUpDelayMs = 20});
    server.Put("SAT/real.sat", "x");
    FtpClient client(server.Login("SAT"), {.stallWindow = 3s});
    ASSERT_TRUE(client.Connect());
    const auto [time, kind] = Timed(client, [&] { EXPECT_FALSE(client.List("*.sat", 1000)); });
    EXPECT_EQ(kind, Kind::Stalled);
    EXPECT_EQ(client.Error().text, "The FTP-Server " + server.Login("SAT").server +
                                       " sent less than 1 KB/s for 3 s while listing *.sat in 'SAT': the "
                                       "listing was given up.");
    EXPECT_GE(time, 3s);
    EXPECT_LT(time, 4500ms);
}

// Each file that the server tells about counts, so a listing that keeps finding files goes on.
TEST(Ftp, KeepsAListingThatKeepsFindingFiles) {
    const FtpServer server({.lookUpDelayMs = 20});
    for (int i = 0; i < 60; ++i)
        server.Put(QString("SAT/%1.sat").arg(i), "x");
    FtpClient client(server.Login("SAT"), {.stallWindow = 1s});
    ASSERT_TRUE(client.Connect());
    std::optional<std::vector<FtpFile>> files;
    const auto [time, kind] = Timed(client, [&] { files = client.List("*.sat", 1000); });
    EXPECT_EQ(kind, Kind::None) << client.Error().text.toStdString();
    ASSERT_TRUE(files);
    EXPECT_EQ(files->size(), 60u);
    // Lasting longer than the 1 s window is what gives the test its meaning: a quicker listing
    // would succeed even if found files did not count.
    EXPECT_GT(time, 1500ms);
}

TEST(Ftp, AListingIsCancelledAtOnce) {
    const FtpServer server({.deniedNames = 500, .lookUpDelayMs = 20});
    std::optional<std::chrono::steady_clock::time_point> cancelledAt;
    // The timer starts before Connect, so its half second includes the login. cancelledAt serves
    // both as the flag that givenUp reads and as the start of the time measured below.
    QTimer::singleShot(500ms, [&] { cancelledAt = std::chrono::steady_clock::now(); });
    FtpClient client(server.Login("SAT"), {.givenUp = [&] { return cancelledAt.has_value(); }});
    server.Put("SAT/real.sat", "x");
    ASSERT_TRUE(client.Connect());
    EXPECT_FALSE(client.List("*.sat", 1000));
    EXPECT_EQ(client.Error().kind, Kind::Cancelled);
    ASSERT_TRUE(cancelledAt);
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - *cancelledAt), 500ms);
}

TEST(Ftp, GivesUpAServerThatTricklesItsReplies) {
    QTcpServer trickling;
    ASSERT_TRUE(trickling.listen(QHostAddress::LocalHost));
    QTimer timer;
    QObject::connect(&trickling, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = trickling.nextPendingConnection();
        // In FTP a code followed by a hyphen opens a reply of several lines, which ends only with
        // a line of the same code and a space. The single characters that follow never complete
        // it.
        socket->write("220-");
        // The socket is the context of the connection, so the timer no longer calls the lambda
        // once the socket is gone.
        timer.callOnTimeout(socket, [socket] { socket->write("x"); });
        timer.start(100);
    });

    // The connect timeout is far longer than the stall window, so an end within 3 s can come only
    // from the window.
    FtpClient client({.server = QString("127.0.0.1:%1").arg(trickling.serverPort())},
                     {.connectTimeout = 10s, .stallWindow = 1s});
    const auto [time, kind] = Timed(client, [&] { EXPECT_FALSE(client.Connect()); });
    EXPECT_EQ(kind, Kind::Stalled);
    EXPECT_LT(time, 3s);
}

// Four times the slowest rate, for twice the window.
TEST(Ftp, KeepsASlowTransferThatKeepsUpTheRate) {
    const FtpServer server({.trickleRate = 4096});
    const std::string contents(8192, 'k');
    server.Put("SAT/steady.sat", contents);
    FtpClient client(server.Login("SAT"), {.stallWindow = 1s});
    ASSERT_TRUE(client.Connect());
    std::optional<Bytes> received;
    const auto [time, kind] =
        Timed(client, [&] { received = client.Download({.listedName = "steady.sat"}, 1 << 20); });
    EXPECT_EQ(kind, Kind::None) << client.Error().text.toStdString();
    EXPECT_EQ(received, ToBytes(AsBytes(contents)));
    // 8192 bytes at 4096 a second take about 2 s, so the window has passed at least once while the
    // transfer ran.
    EXPECT_GT(time, 1500ms);
}

TEST(Ftp, IsGivenUpAtOnce) {
    const FtpServer server({.trickleRate = 200});
    server.Put("SAT/slow.sat", std::string(100'000, 's'));
    std::optional<std::chrono::steady_clock::time_point> cancelledAt;
    QTimer::singleShot(300ms, [&] { cancelledAt = std::chrono::steady_clock::now(); });
    FtpClient client(server.Login("SAT"), {.givenUp = [&] { return cancelledAt.has_value(); }});
    ASSERT_TRUE(client.Connect());
    qint64 received = 0;
    EXPECT_FALSE(
        client.Download({.listedName = "slow.sat", .size = 100'000}, 1 << 20, [&](qint64 done, qint64 total) {
            received = done;
            EXPECT_EQ(total, 100'000);
        }));
    EXPECT_EQ(client.Error().kind, Kind::Cancelled);
    // Progress before the end shows that a running transfer was cancelled, not one that had yet to
    // begin.
    EXPECT_GT(received, 0);
    ASSERT_TRUE(cancelledAt);
    EXPECT_LT(Seconds(std::chrono::steady_clock::now() - *cancelledAt), 500ms);
}

}  // namespace
}  // namespace nexo
