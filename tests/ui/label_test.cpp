/*
 * Holds TextLabel to the sizes QLabel works out for itself. A pair of labels, one of each kind,
 * sits in one window, each change goes to both, and their hints and heights are compared as lists
 * of text lines. One test starts from a fresh pair for each setup and compares before and after
 * showing; the other keeps a single shown pair and piles changes on it, so that a size kept from
 * before a change would be noticed.
 */
#include "ui/label.h"

#include <gmock/gmock.h>

#include <QLineEdit>
#include <QVBoxLayout>

namespace nexo {
namespace {

// A TextLabel beside a plain QLabel, both given the same text and the same changes.
class LabelPair {
public:
    // The three widgets start without a parent. Adding them to the layout of window_ makes them
    // its children, so window_ deletes them and the pointers stay valid as long as the pair does.
    LabelPair() : ours_(new TextLabel), theirs_(new QLabel), buddy_(new QLineEdit) {
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(ours_);
        layout->addWidget(theirs_);
        layout->addWidget(buddy_);
    }

    // The change gets a plain QLabel&, so setters that are not virtual, such as setText, run
    // QLabel's own code on both labels. TextLabel has to notice a change made that way.
    void Change(const std::function<void(QLabel&)>& change) {
        change(*ours_);
        change(*theirs_);
    }

    QWidget* Buddy() const { return buddy_; }
    QWidget& Window() { return window_; }

    // Every size QLabel works out, as "size hint 80x17" lines, so that a difference names what differs.
    static QStringList Sizes(const QLabel& label) {
        const auto text = [](const QString& what, QSize size) {
            return QString("%1 %2x%3").arg(what).arg(size.width()).arg(size.height());
        };
        QStringList sizes{text("size hint", label.sizeHint()), text("minimum", label.minimumSizeHint())};
        // The height of wrapped text depends on the width given, so it is sampled from no width at
        // all up to a wide 400.
        for (const int width : {0, 40, 120, 400})
            sizes << QString("height for %1: %2").arg(width).arg(label.heightForWidth(width));
        return sizes;
    }
    QStringList OurSizes() const { return Sizes(*ours_); }
    QStringList TheirSizes() const { return Sizes(*theirs_); }

private:
    QWidget window_;
    TextLabel* ours_;
    QLabel* theirs_;
    QLineEdit* buddy_;
};

TEST(TextLabel, SizesItselfAsQLabelDoes) {
    const struct {
        const char* what;
        std::function<void(QLabel&, QWidget* buddy)> change;
    } cases[] = {
        {"a caption", [](QLabel& label, QWidget*) { label.setText("Output frequency:"); }},
        {"two lines", [](QLabel& label, QWidget*) { label.setText("dez.\n\ndez."); }},
        {"a mnemonic with a buddy",
         [](QLabel& label, QWidget* buddy) {
             label.setText("&Symbol rate:");
             // QLabel takes the ampersand for a mnemonic only while it has a buddy, so this text
             // may measure differently from the same text in the next case.
             label.setBuddy(buddy);
         }},
        {"a mnemonic without one", [](QLabel& label, QWidget*) { label.setText("&Symbol rate:"); }},
        {"wrapped",
         [](QLabel& label, QWidget*) {
             label.setText(
                 "The complete input transport stream will transmit without the voted out services! ");
             label.setWordWrap(true);
         }},
        {"indented and framed",
         [](QLabel& label, QWidget*) {
             label.setText("Status:");
             // No indent is set here: a QLabel with a frame and no indent of its own uses half the
             // width of an "x" in its font, which the size has to include.
             label.setFrameShape(QFrame::Box);
             label.setMargin(3);
         }},
        {"indented explicitly",
         [](QLabel& label, QWidget*) {
             label.setText("MHz");
             label.setIndent(12);
             // The indent counts on each edge the text is aligned to, so aligning right and top
             // adds the 12 to the width and to the height.
             label.setAlignment(Qt::AlignRight | Qt::AlignTop);
         }},
        {"with a minimum width",
         [](QLabel& label, QWidget*) {
             label.setText("MS/s");
             label.setMinimumWidth(70);
         }},
        {"bold",
         [](QLabel& label, QWidget*) {
             label.setText("Card type:");
             QFont bold = label.font();
             bold.setBold(true);
             label.setFont(bold);
         }},
        {"rich text", [](QLabel& label, QWidget*) { label.setText("<b>Rich</b> text"); }},
        {"set to nothing",
         [](QLabel& label, QWidget*) {
             label.setText("Something");
             // Emptied after holding text, so nothing of the first text may linger in the size.
             label.setText({});
         }},
    };
    for (const auto& [what, change] : cases) {
        LabelPair pair;
        pair.Change([&](QLabel& label) { change(label, pair.Buddy()); });
        EXPECT_EQ(pair.OurSizes(), pair.TheirSizes()) << what;
        // Showing polishes the widgets and lays them out, so the sizes already taken above are
        // compared once more.
        pair.Window().show();
        EXPECT_EQ(pair.OurSizes(), pair.TheirSizes()) << what << ", shown";
    }
}

// Once its size is taken, a label works it out again when its text, font or margins change, as QLabel does.
TEST(TextLabel, FollowsItsChanges) {
    LabelPair pair;
    pair.Change([](QLabel& label) { label.setText("Input"); });
    pair.Window().show();
    // Nothing is undone between these, so each starts from what the last one left: the larger font
    // and the word wrap still hold when "x" replaces the longer text.
    const std::function<void(QLabel&)> changes[] = {
        [](QLabel& label) { label.setText("A longer text than before"); },
        [](QLabel& label) { label.setContentsMargins(4, 2, 4, 2); },
        [](QLabel& label) {
            QFont larger = label.font();
            larger.setPointSizeF(larger.pointSizeF() * 1.5);
            label.setFont(larger);
        },
        [](QLabel& label) { label.setWordWrap(true); },
        [](QLabel& label) { label.setText("x"); },
    };
    for (const auto& change : changes) {
        const QStringList before = pair.OurSizes();
        pair.Change(change);
        EXPECT_EQ(pair.OurSizes(), pair.TheirSizes());
        // A change that altered no size would pass the comparison above even with a stale size, so
        // each one must make a difference.
        EXPECT_NE(pair.OurSizes(), before);
    }
}

}  // namespace
}  // namespace nexo
