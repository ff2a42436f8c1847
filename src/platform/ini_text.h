// The text of an ini file such as nexo.ini, parsed from bytes already read, so that nothing opens the file by
// its name a second time.
#pragma once

#include <QHash>
#include <QString>

#include "platform/bytes.h"

namespace nexo {

// Keys as "section/name"; those before the first section, or under [General], have no section. UTF-8 text,
// CR LF or LF. A line that begins with ';' is a comment, and so is the rest of a line from a ';' outside
// quotes. A value loses the blanks around it; quotes keep them, and a backslash starts an escape (\" \\ \t
// \n \r \xHH). Blanks around the commas of a list are dropped. Of a key given twice, the last counts. A
// backslash at the end of a line does not continue it, and a key is taken as it is written.
QHash<QString, QString> ParseIniText(ByteView text);

}  // namespace nexo
