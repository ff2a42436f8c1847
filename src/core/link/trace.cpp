#include "core/link/trace.h"

#include "core/link/frame.h"
#include "platform/code_page.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr int kTraceListLength = 10;
constexpr qint64 kLargestTraceFile = 60000;
constexpr auto kTraceFileName = "debug.txt";

// Both lie in the controller's setup block; the modem's identification is its first field alone.
bool IsCodeOrPin(std::size_t dataIndex) {
    return dataIndex < 8 || (dataIndex >= 10 && dataIndex < 16);
}

bool IsSecret(ByteView frame, std::size_t index) {
    if (index < frame::kDataAt || frame::DataOf(frame).empty())
        return false;
    return index == frame.size() - 1 || IsCodeOrPin(index - frame::kDataAt);
}

// Why nothing could be written; empty when it was.
QString AppendToTraceFile(const QString& path, const QString& text) {
    OpenedFile opened = OpenPlainFile(path, OpenFor::Appending);
    if (opened.file && opened.file->size() > kLargestTraceFile)
        opened = OpenPlainFile(path, OpenFor::Rewriting);
    if (!opened.file)
        return opened.why;
    const std::string bytes = ToCp1252(text);
    if (opened.file->write(bytes.data(), std::ssize(bytes)) != std::ssize(bytes) || !opened.file->flush())
        return opened.file->errorString();
    return {};
}

QString TraceFileMessage(const QString& path, const QString& why) {
    return WithFileReason("The trace file can not be written!", path, why);
}

// A trace file that can't be written leaves only the lists, and is said once, until it can be written again;
// not in a box, which would stop the device sequence that is being traced.
void Report(DeviceLink& link, const QString& path, const QString& why) {
    if (std::exchange(link.traceFileRefused, !why.isEmpty()) || why.isEmpty())
        return;
    emit link.TraceFileRefused(TraceFileMessage(path, why));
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
    const QString path = link.folder.Path(kTraceFileName);
    Report(link, path, AppendToTraceFile(path, sent + "\r\n" + received + "\r\n\r\n"));
}

QString SwitchTraceOn(DeviceLink& link) {
    link.traceLogEnabled = true;
    const QString path = link.folder.Path(kTraceFileName);
    const OpenedFile opened = OpenPlainFile(path, OpenFor::Appending);
    link.traceFileRefused = !opened.file;
    return opened.file ? QString() : TraceFileMessage(path, opened.why);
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
