/*
 * Turns ini text into a flat hash in one pass over its lines. ParseIniText tracks the current
 * section and splits each line at its '=', ParseValue walks the right-hand side character by
 * character, and Unescaped takes over after a backslash. Lines without a '=' that open no section
 * are skipped, and no failure is reported.
 */
#include "platform/ini_text.h"

#include <QStringList>

namespace nexo {
namespace {

constexpr auto kRootSection = "General";

bool IsBlank(QChar c) {
    return c == ' ' || c == '\t';
}

// The character after a backslash at `at`, which is moved past what the escape takes.
QString Unescaped(const QString& text, qsizetype& at) {
    // A lone backslash at the end of the value stands for itself.
    if (at >= text.size())
        return "\\";
    const QChar c = text[at++];
    switch (c.unicode()) {
    case 't': return "\t";
    case 'n': return "\n";
    case 'r': return "\r";
    case 'x': {
        // Takes at most four hex digits: \x41g gives A and leaves the g, \x20AC gives the euro
        // sign.
        qsizetype end = at;
        while (end < text.size() && end - at < 4 &&
               QStringLiteral("0123456789abcdefABCDEF").contains(text[end]))
            ++end;
        if (end == at)
            return "x";
        const QChar code(static_cast<char16_t>(text.mid(at, end - at).toUInt(nullptr, 16)));
        at = end;
        return code;
    }
    default: return c;
    }
}

// The value after the '=': quotes and escapes undone, blanks outside quotes dropped at both ends of each
// item, up to a ';' outside quotes.
QString ParseValue(const QString& text) {
    // For the text a b , "c;d" ; note the items are a b and c;d, joined to a b,c;d: the quoted
    // semicolon is text, the later one ends the value.
    QStringList items;
    QString item;
    QString blanks;  // outside quotes after the item's text: kept only when more of it follows
    bool quoted = false;
    for (qsizetype at = 0; at < text.size();) {
        const QChar c = text[at++];
        // Tested before the quotes, so an escaped quote neither opens nor closes them.
        if (c == '\\') {
            item += blanks + Unescaped(text, at);
            blanks.clear();
        } else if (quoted) {
            if (c == '"')
                quoted = false;
            else
                item += c;
        } else if (c == ';') {
            break;
        } else if (c == ',') {
            items.append(std::exchange(item, {}));
            blanks.clear();
        } else if (IsBlank(c)) {
            if (!item.isEmpty())
                blanks += c;
        } else {
            item += std::exchange(blanks, {});
            if (c == '"')
                quoted = true;
            else
                item += c;
        }
    }
    // No comma follows the last item, so it is added here; an empty value gives one empty item.
    items.append(item);
    return items.join(',');
}

}  // namespace

QHash<QString, QString> ParseIniText(ByteView text) {
    QString content = QString::fromUtf8(AsChars(text));
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);

    QHash<QString, QString> values;
    QString section;
    for (QString line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(';'))
            continue;
        if (trimmed.startsWith('[')) {
            section = trimmed.mid(1, trimmed.indexOf(']') - 1).trimmed();
            if (section.compare(kRootSection, Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        // The first '=' splits, so a=b=c stores b=c under a.
        const qsizetype equals = line.indexOf('=');
        if (equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        values.insert(section.isEmpty() ? name : section + '/' + name, ParseValue(line.mid(equals + 1)));
    }
    return values;
}

}  // namespace nexo
