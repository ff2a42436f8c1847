#include "support/fixture.h"

#include "platform/safe_file.h"

namespace nexo {

QString Fixture::WriteFile(const QString& relative, std::string_view contents) const {
    const QString path = folder.Path(relative);
    QFileInfo(path).dir().mkpath(".");
    EXPECT_TRUE(WriteWholeFile(path, AsBytes(contents))) << path.toStdString();
    return path;
}

std::string Fixture::ReadFile(const QString& relative) const {
    return std::string(AsChars(ReadWholeFile(folder.Path(relative)).value_or(Bytes())));
}

Bytes Hex(const char* digits) {
    const QByteArray bytes = QByteArray::fromHex(digits);
    return {bytes.begin(), bytes.end()};
}

}  // namespace nexo
