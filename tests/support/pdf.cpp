/*
 * Runs pdftotext on a PDF and turns its output into one cleaned text per page, after an optional
 * copy to the snapshot folder.
 */
#include "support/pdf.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace nexo {

QStringList PdfPages(const QString& path) {
    if (!QFile::exists(path))
        return {};
    if (const QString snapshots = qEnvironmentVariable("NEXO_SNAPSHOTS"); !snapshots.isEmpty()) {
        const QString copy = QDir(snapshots).filePath(QFileInfo(path).fileName());
        QDir().mkpath(snapshots);
        // QFile::copy doesn't overwrite, so a copy from an earlier run has to go first.
        QFile::remove(copy);
        QFile::copy(path, copy);
    }

    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", "-enc", "UTF-8", path, "-"});
    EXPECT_TRUE(pdftotext.waitForFinished() && pdftotext.exitCode() == 0) << "pdftotext failed";

    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split('\f');
    pages.removeLast();  // a form feed ends every page
    for (QString& page : pages) {
        QStringList lines = page.split('\n');
        // Lines of nothing but blanks become empty here, so the removal below takes them too.
        for (QString& line : lines)
            line = line.simplified();
        lines.removeAll("");
        page = lines.join('\n');
    }
    return pages;
}

}  // namespace nexo
