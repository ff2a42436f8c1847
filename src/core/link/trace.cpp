#include "core/link/trace.h"

#include <QFile>

#include "core/link/frame.h"
#include "platform/code_page.h"

namespace nexo {
namespace {

constexpr int kTraceListLength = 10;
constexpr qint64 kLargestTraceFile = 60000;

// Both lie in the controller's setup block; the modem's identification is its first field alone.
bool IsCodeOrPin(std::size_t dataIndex) {
    return dataIndex < 8 || (dataIndex >= 10 && dataIndex < 16);
}

bool IsSecret(ByteView frame, std::size_t index) {
    if (index < frame::kDataAt || frame::DataOf(frame).empty())
        return false;
    return index == frame.size() - 1 || IsCodeOrPin(index - frame::kDataAt);
}

void AppendToTraceFile(const DataFolder& folder, const QString& text) {
    QFile file(folder.Path("debug.txt"));
    if (!file.open(file.size() > kLargestTraceFile ? QIODevice::WriteOnly : QIODevice::Append))
        return;
    const std::string bytes = ToCp1252(text);
    file.write(bytes.data(), std::ssize(bytes));
}

}  // namespace

void AddToTraceLists(DeviceLink& link, const QString& sent, const QString& received) {
    if (!link.traceLogEnabled)
        return;
    if (link.traceSent.size() >= kTraceListLength) {
        link.traceSent.removeFirst();
        link.traceReceived.removeFirst();
    }
    link.traceSent.append(sent);
    link.traceReceived.append(received);
    emit link.TraceChanged();
}

void Trace(DeviceLink& link, const QString& sent, const QString& received) {
    if (!link.traceLogEnabled)
        return;
    AddToTraceLists(link, sent, received);
    AppendToTraceFile(link.folder, sent + "\r\n" + received + "\r\n\r\n");
}

QString FormatFrame(ByteView frame, FrameSecrets secrets) {
    QStringList bytes;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const bool hidden = secrets == FrameSecrets::CodeAndPin && IsSecret(frame, i);
        bytes.append(hidden ? "**" : QString::asprintf("%.2X", frame[i]));
    }
    return bytes.join('-');
}

}  // namespace nexo
