#include "platform/ftp.h"

#include <gmock/gmock.h>

#include <QTcpServer>
#include <QTimer>

#include "support/ftp_server.h"

namespace nexo {
namespace {

using Kind = FtpError::Kind;

TEST(Ftp, ListsAndDownloadsInBothModes) {
    const FtpServer server({.listedName = "../secret.sat"});
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    const std::string contents = std::string(100'000, 'x') + "\r\n\n";
    server.Put("my dir/Süd 19%.SAT", contents, time);
    server.Put("my dir/readme.txt", "");
    server.Put("my dir/folder.sat/inner", "");
    server.Put("secret.sat", "");

    for (const bool passive : {false, true}) {
        FtpClient client(server.Login(passive ? "/my dir/" : "my dir"), {.passive = passive});
        ASSERT_TRUE(client.Connect()) << client.Error().text.toStdString();
        const auto files = client.List("*.sat", 10);
        ASSERT_TRUE(files && files->size() == 1) << client.Error().text.toStdString();
        const FtpFile& file = files->front();
        EXPECT_EQ(file.name.toStdString(), "Süd 19%.SAT");
        EXPECT_EQ(file.size, std::ssize(contents));
        EXPECT_EQ(file.lastWrite, time);
        EXPECT_EQ(client.Download(file, file.size), ToBytes(AsBytes(contents)));
        EXPECT_FALSE(client.Download(file, file.size - 1));
    }
}

TEST(Ftp, TellsFailuresApart) {
    const FtpServer server({.cutFile = "cut"});
    server.Put("SAT/cut", "0123456789");
    const auto failureOf = [](const FtpSettings& settings) {
        FtpClient client(settings, {});
        EXPECT_FALSE(client.Connect());
        return client.Error().kind;
    };
    FtpSettings stranger = server.Login("SAT");
    stranger.user = "stranger";
    EXPECT_EQ(failureOf(stranger), Kind::Connection);
    EXPECT_EQ(failureOf({.server = "host/path"}), Kind::Connection);
    EXPECT_EQ(failureOf(server.Login("other")), Kind::Directory);

    FtpClient client(server.Login("SAT"), {});
    ASSERT_TRUE(client.Connect());
    EXPECT_FALSE(client.Download({.listedName = "cut"}, 100));
    EXPECT_EQ(client.Error().kind, Kind::Transfer);
    FtpFile missing{.listedName = "missing"};
    EXPECT_FALSE(client.Refresh(missing));
    EXPECT_EQ(client.Error().kind, Kind::NoSuchFile);
}

TEST(Ftp, GivesUpOnASilentServerAndKeepsEventsFlowing) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    int ticks = 0;
    QTimer timer;
    timer.callOnTimeout([&] { ++ticks; });
    timer.start(20);

    FtpClient client({.server = QString("127.0.0.1:%1").arg(silent.serverPort())},
                     {.connectTimeout = std::chrono::seconds(1)});
    EXPECT_FALSE(client.Connect());
    EXPECT_GT(ticks, 3);
}

}  // namespace
}  // namespace nexo
