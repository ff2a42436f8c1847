/*
 * Shows the user manual, a Markdown text split at its first-level headings, in a window with a
 * list of topics beside the chosen topic's page. ShowHelp looks for that window among the direct
 * children of the calling window and creates it only when there is none. HelpKey filters the
 * events of the whole application and turns F1 in a dialog into a call of ShowHelp.
 */
#include "app/help/help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextTable>

#include "ui/dialog.h"

// Resources in a static library have to be asked for, from outside any namespace.
static QString ManualText() {
    Q_INIT_RESOURCE(manual);
    QFile file(":/help/manual.md");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

namespace nexo {
namespace {

constexpr auto kWindowName = "help";

// Qt sets Markdown without room around headings and in tables.
void Loosen(QTextDocument& document, int line) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextBlockFormat format = block.blockFormat(); format.headingLevel() > 0) {
            format.setTopMargin(line);
            format.setBottomMargin(line / 2);
            // Only formats change here, not the number of blocks, so the walk through the document
            // stays valid.
            QTextCursor(block).setBlockFormat(format);
        }
    }
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextTableFormat format = table->format();
            format.setCellPadding(line / 4);
            format.setCellSpacing(0);
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            format.setBorder(0.5);
            table->setFormat(format);
        }
    }
}

// Each first-level heading of the manual starts a topic.
class HelpWindow : public Dialog {
public:
    explicit HelpWindow(QWidget* parent) : Dialog("Help", parent) {
        setObjectName(kWindowName);
        setAttribute(Qt::WA_DeleteOnClose);

        const int line = fontMetrics().height();
        auto* topics = Named<QListWidget>("topics");
        auto* page = Named<QTextBrowser>("page");
        // The newline put in front lets a heading on the very first line match the separator too.
        // Deeper headings don't match, as "\n# " wants a space after one sign. The separator is
        // lost in the split, so each text starts with its bare title.
        const QStringList texts = ('\n' + ManualText()).split("\n# ", Qt::SkipEmptyParts);
        for (const QString& text : texts)
            topics->addItem(text.section('\n', 0, 0));
        connect(topics, &QListWidget::currentRowChanged, page, [page, texts, line](int row) {
            // The split took the heading's mark away, so it is put back. Loosen has to run after
            // each setMarkdown, which builds the document anew.
            page->setMarkdown("# " + texts.value(row));
            Loosen(*page->document(), line);
        });
        // Has to follow the connect: the change from no row to row 0 is what fills the page at
        // first.
        topics->setCurrentRow(0);

        topics->setFixedWidth(topics->sizeHintForColumn(0) + 2 * line);
        page->document()->setDocumentMargin(line);
        Body().addLayout(Row({topics, page}));
        AddCloseButton();
        resize(58 * line, 38 * line);
    }
};

}  // namespace

void ShowHelp(QWidget& window) {
    // F1 inside the manual finds the manual itself instead of opening a second one on top. A
    // closed manual has been deleted by WA_DeleteOnClose, so the search can't bring up an old one.
    QWidget* help = window.objectName() == kWindowName
                        ? &window
                        : window.findChild<QDialog*>(kWindowName, Qt::FindDirectChildrenOnly);
    if (!help)
        help = new HelpWindow(&window);
    help->show();
    help->raise();
    help->activateWindow();
}

HelpKey::HelpKey(const BusyState& busy) : busy_(busy) {
    qApp->installEventFilter(this);
}

bool HelpKey::eventFilter(QObject* target, QEvent* event) {
    // Key events also pass through objects that aren't widgets; isWidgetType is what makes the
    // cast below valid.
    if (event->type() != QEvent::KeyPress || !target->isWidgetType() || busy_.IsActive())
        return false;
    auto* dialog = qobject_cast<QDialog*>(static_cast<QWidget*>(target)->window());
    // The comparison includes the modifiers, so Shift+F1 goes on to the dialog.
    if (!dialog || static_cast<QKeyEvent*>(event)->keyCombination() != QKeyCombination(Qt::Key_F1))
        return false;
    ShowHelp(*dialog);
    return true;
}

}  // namespace nexo
