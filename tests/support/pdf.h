// Reading back what was printed. A test calls prompter.PrintTo(path) before it prints.
#pragma once

#include <QStringList>

namespace nexo {

// The text of each page as pdftotext lays it out, with single blanks and without empty lines. No pages
// when there is no such file. Copies the file into the folder $NEXO_SNAPSHOTS, if that is set.
QStringList PdfPages(const QString& path);

}  // namespace nexo
