/*
 * Answers messages without a person, keeping their texts, and writes a data folder's nexo.ini
 * before ReadCardsConfig runs on that folder.
 */
#include "demo/workbench.h"

#include "platform/safe_file.h"

namespace nexo::demo {

Answer AbsentUser::Show(const Message& message) {
    complaints << message.caption + ' ' + message.text;
    // A message with Ok alone cannot be declined, so it gets its one answer.
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
}

Workbench::Workbench(const QString& dataFolder, const QString& device) : folder(dataFolder) {
    const QString path = folder.Path("nexo.ini");
    if (!WriteWholeFile(path, AsBytes("[ports]\nCOM1=" + device.toStdString() + '\n')))
        user.Warn("Cannot write " + path);
    ReadCardsConfig(folder, settings);
    clock.heldKeys.skipWait = true;  // Simulated cards need no pauses.
}

}  // namespace nexo::demo
