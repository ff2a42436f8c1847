#include "ui/controls.h"

#include <gmock/gmock.h>

#include "support/scripted_prompter.h"
#include "support/widgets.h"
#include "ui/bindings.h"
#include "ui/card_combos.h"
#include "ui/color_tree.h"
#include "ui/dialog_prompter.h"
#include "ui/page_host.h"

namespace nexo {
namespace {

using testing::ElementsAre;

class LoggingPage : public Page {
public:
    LoggingPage(QString name, QStringList& log) : name_(std::move(name)), log_(log) {}

    void Load() override { log_ << "load " + name_; }
    bool Store() override {
        log_ << "store " + name_;
        return valid;
    }
    bool StoreInFront() override {
        log_ << "front " + name_;
        return valid;
    }

    bool valid = true;

private:
    QString name_;
    QStringList& log_;
};

constexpr PagePlan kStoredOnLeaving{.opening = PagePlan::Opening::StoresEveryPage,
                                    .leaving = PagePlan::Leaving::Stores};

// Pages from `inFrontFrom` on are stored only while in front.
std::vector<LoggingPage*> AddPages(PageHost& host, QStringList& log, const char* names = "ABCD",
                                   int inFrontFrom = 2) {
    std::vector<LoggingPage*> pages;
    for (const char* name = names; *name; ++name) {
        const Stored stored =
            name - names >= inFrontFrom ? Stored::OnlyInFront : Stored::WhereverTheUserStands;
        pages.push_back(host.AddPage(new LoggingPage(QString(*name), log), QString(*name), stored));
    }
    return pages;
}

TEST(PageHost, APageThatRefusesIsNotLeft) {
    QStringList log;
    PageHost host(kStoredOnLeaving);
    LoggingPage* first = AddPages(host, log, "AB")[0];
    log.clear();

    first->valid = false;
    host.setCurrentIndex(1);
    EXPECT_EQ(host.currentIndex(), 0);

    first->valid = true;
    host.setCurrentIndex(1);
    EXPECT_EQ(host.currentIndex(), 1);
    EXPECT_THAT(log, ElementsAre("store A", "store A", "load B"));
}

TEST(PageHost, CollectingStopsAtTheRefusingPageAndShowsIt) {
    QStringList log;
    PageHost host(PagePlan{});
    AddPages(host, log, "ABC")[1]->valid = false;
    log.clear();

    EXPECT_FALSE(host.StoreAll());
    EXPECT_EQ(host.currentIndex(), 1);
    EXPECT_THAT(log, ElementsAre("front A", "store B"));
}

// The window opens on C with every page stored once, in tab order, and C showing what D stored.
TEST(PageHost, OpeningShowsAndStoresEveryPageInTurn) {
    struct Case {
        PagePlan plan;
        QStringList opening;
    };
    const Case cases[] = {
        {kStoredOnLeaving,
         {"load A", "store A", "load B", "store B", "load C", "store C", "load D", "store D", "load C"}},
        {PagePlan{}, {"load A", "load B", "load C", "load D"}},
    };
    for (const Case& c : cases) {
        QStringList log;
        PageHost host(c.plan);
        AddPages(host, log);
        host.OpenOn(2);
        EXPECT_EQ(host.currentIndex(), 2);
        EXPECT_EQ(log, c.opening);
    }
}

// Pages A and B are stored wherever the user stands, each showing the records anew where pages store on
// leaving; C and D only while in front, unless they were added as stored wherever the user stands.
TEST(PageHost, StoringAllTakesThePagesThatSayTheyAreStored) {
    struct Case {
        PagePlan plan;
        int front;
        int inFrontFrom;
        QStringList stored;
    };
    const Case cases[] = {
        {kStoredOnLeaving, 0, 2, {"front A", "load B", "store B"}},
        {kStoredOnLeaving, 1, 2, {"load A", "store A", "front B"}},
        {kStoredOnLeaving, 3, 2, {"load A", "store A", "load B", "store B", "front D"}},
        {PagePlan{}, 2, 2, {"store A", "store B", "front C"}},
        {PagePlan{}, 1, 4, {"store A", "front B", "store C", "store D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front);
        QStringList log;
        PageHost host(c.plan);
        AddPages(host, log, "ABCD", c.inFrontFrom);
        host.OpenOn(c.front);
        log.clear();
        EXPECT_TRUE(host.StoreAll());
        EXPECT_EQ(log, c.stored);
    }
}

TEST(Bindings, OnlyEditsChangeTheRecord) {
    CardRecord card{};
    std::ranges::fill(WritableBytesOf(card), 0xE5);
    card.programNameA.Terminate();
    const CardRecord before = card;

    QWidget window;
    Bindings bindings;
    QComboBox* rate = MakeCombo("rate");
    FillViterbiRateCombo(rate, true);
    window.setLayout(Form({
        {"Name:", bindings.Bind(MakeEdit("name", 30), card.programNameA)},
        {"Code rate:", bindings.Bind(rate, card.codeRateA)},
        {"", bindings.Bind(MakeCheckBox("on", "On"), card.flagsA, ChannelFlag::SwitchedOff, true)},
    }));
    bindings.Load();
    ASSERT_TRUE(bindings.Store());
    EXPECT_TRUE(SameBytes(card, before));

    Type(window, "name", "A name of more than twenty characters");
    Choose(window, "rate", "5/6");
    Click(window, "on");
    ASSERT_TRUE(bindings.Store());
    EXPECT_EQ(card.programNameA.Text(), "A name of more than ");
    EXPECT_EQ(card.codeRateA, CodeRateCode::Rate5_6);
    EXPECT_EQ(card.flagsA.Raw(), 0xF5);
}

// A list over a code packed into bits 4 to 6 of a byte: a code without an item shows the item named for it,
// and is stored as shown; without one the list shows no item and the code stays until an item is chosen.
// Storing writes those bits alone.
TEST(Bindings, AListShowsTheItemNamedForACodeItLacksOrKeepsTheCode) {
    enum class Packed : Byte { Code = 0x70 };
    const struct {
        Byte stored;
        bool named;  // "default" is named for a code without an item
        const char* shown;
        const char* chosen;  // then, if any
        Byte after;
    } cases[] = {
        {0xC5, true, "four", nullptr, 0xC5},  {0x35, true, "default", nullptr, 0x05},
        {0x8F, true, "default", "two", 0xAF}, {0x35, false, "", nullptr, 0x35},
        {0xF0, false, "", nullptr, 0xF0},     {0xF0, false, "", "one", 0x90},
    };
    for (const auto& [stored, named, shown, chosen, after] : cases) {
        SCOPED_TRACE(int(stored));
        Flags<Packed> flags;
        flags.SetRaw(stored);
        QWidget window;
        QComboBox* combo = MakeCombo("code", {{"default", 0}, {"one", 1}, {"two", 2}, {"four", 4}});
        window.setLayout(Form({{"Code:", combo}}));
        Bindings bindings;
        bindings.Bind(combo, flags, Packed::Code, named ? Unlisted::Shows(0) : Unlisted::Kept());
        bindings.Load();
        EXPECT_EQ(combo->currentText(), shown);
        if (chosen)
            Choose(window, "code", chosen);
        ASSERT_TRUE(bindings.Store());
        EXPECT_EQ(flags.Raw(), after);
    }
}

// A refusal stops the store, or leaves every other value stored where the bindings ask for it; only the first
// refusal is told. Bindings that apply only while something holds are neither shown nor stored otherwise.
TEST(Bindings, ARefusalStopsTheStoreOrLeavesTheRestStored) {
    const TextKind<int> digits{
        .show = [](const int& value) { return QString::number(value); },
        .read = [](const QString& text) -> std::optional<int> {
            bool isNumber = false;
            const int value = text.toInt(&isNumber);
            return isNumber ? std::optional(value) : std::nullopt;
        },
        .refusal = {"No number!"},
    };
    for (const Bindings::AfterRefusal after :
         {Bindings::AfterRefusal::Stop, Bindings::AfterRefusal::StoreRest}) {
        const bool rest = after == Bindings::AfterRefusal::StoreRest;
        SCOPED_TRACE(rest);
        ScriptedPrompter prompter;
        std::array<int, 5> fields{1, 2, 3, 4, 5};
        std::array<QLineEdit*, 5> edits{};
        bool lastApplies = false;
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        Bindings bindings;
        bindings.SetAfterRefusal(after);
        for (int i = 0; i < 5; ++i) {
            if (i == 4)
                bindings.OnlyWhile([&] { return lastApplies; });
            edits[i] = MakeEdit(QString("edit%1").arg(i), 9);
            column->addWidget(edits[i]);
            bindings.Bind(edits[i], fields[i], digits, prompter);
        }
        bindings.Load();
        EXPECT_EQ(edits[3]->text(), "4");
        EXPECT_EQ(edits[4]->text(), "");
        const QStringList typed{"10", "x", "12", "y", "14"};
        for (int i = 0; i < 5; ++i)
            edits[i]->setText(typed[i]);

        EXPECT_FALSE(bindings.Store());
        EXPECT_THAT(prompter.Shown(), testing::ElementsAre("No number!"));
        EXPECT_EQ(fields, (std::array<int, 5>{10, 2, rest ? 12 : 3, 4, 5}));

        edits[1]->setText("11");
        edits[3]->setText("13");
        lastApplies = true;
        EXPECT_TRUE(bindings.Store());
        EXPECT_EQ(fields, (std::array<int, 5>{10, 11, 12, 13, 14}));
        EXPECT_EQ(prompter.Shown().size(), 1);
    }
}

// A value that the list's text can't show stays until the user chooses or types another; a refused text
// keeps the stored value and the list's focus.
TEST(Bindings, AnEditableListKeepsWhatItCantShowUntilEdited) {
    int stored = 12345;  // more digits than the text shows
    QWidget window;
    Bindings bindings;
    ScriptedPrompter prompter;
    QComboBox* combo = MakeCombo("rate", Numbered({"1", "2"}));
    combo->setEditable(true);
    const TextKind<int> fourDigits{
        .show = [](const int& value) { return QString::number(value).left(4); },
        .read = [](const QString& text) -> std::optional<int> {
            bool isNumber = false;
            const int value = text.toInt(&isNumber);
            return isNumber ? std::optional(value) : std::nullopt;
        },
        .refusal = {"No number!"},
    };
    bindings.Bind(combo, stored, fourDigits, prompter);
    window.setLayout(Form({{"Rate:", combo}}));
    window.show();

    bindings.Load();
    EXPECT_EQ(combo->currentText(), "1234");
    ASSERT_TRUE(bindings.Store());
    EXPECT_EQ(stored, 12345) << "unedited";

    Choose(window, "rate", "2");
    ASSERT_TRUE(bindings.Store());
    EXPECT_EQ(stored, 2);

    stored = 12345;
    bindings.Load();
    Type(window, "rate", "x");
    EXPECT_FALSE(bindings.Store());
    EXPECT_EQ(stored, 12345);
    EXPECT_EQ(prompter.messages.size(), 1);
    Type(window, "rate", "77");
    ASSERT_TRUE(bindings.Store());
    EXPECT_EQ(stored, 77);
}

// A check that depends on other fields refuses what is typed, with its own message, as those fields stand
// when the text is read; a value that the edit was given and that the check would refuse stays.
TEST(Bindings, AFurtherCheckRefusesOnlyWhatIsTyped) {
    int stored = 9;
    bool checked = true;
    QWidget window;
    Bindings bindings;
    ScriptedPrompter prompter;
    TextKind<int> digit{
        .show = [](const int& value) { return QString::number(value); },
        .read = [](const QString& text) -> std::optional<int> {
            bool isNumber = false;
            const int value = text.toInt(&isNumber);
            return isNumber ? std::optional(value) : std::nullopt;
        },
        .refusal = {"No number!"},
        .check = [&checked](const QString& text) -> std::optional<Message> {
            if (checked && text.toInt() > 5)
                return Message{"Too high!", "Value"};
            return std::nullopt;
        },
    };
    window.setLayout(Form({{"Value:", bindings.Bind(MakeEdit("value", 5), stored, digit, prompter)}}));
    window.show();

    bindings.Load();
    ASSERT_TRUE(bindings.Store());
    EXPECT_EQ(stored, 9) << "unedited";
    EXPECT_TRUE(prompter.messages.empty());

    const struct {
        const char* typed;
        bool checking;
        const char* refusedAs;  // nothing: stored
    } cases[] = {
        {"7", true, "Too high!"}, {"x", true, "No number!"}, {"7", false, nullptr}, {"3", true, nullptr}};
    for (const auto& [typed, checking, refusedAs] : cases) {
        prompter.messages.clear();
        checked = checking;
        stored = 9;
        Type(window, "value", typed);
        EXPECT_EQ(bindings.Store(), refusedAs == nullptr) << typed;
        EXPECT_EQ(stored, refusedAs ? 9 : QString(typed).toInt()) << typed;
        EXPECT_EQ(prompter.Shown(), refusedAs ? QStringList{refusedAs} : QStringList{}) << typed;
    }
}

// A made combo fits its contents like one under QComboBox::AdjustToContents, before and after its size is
// taken, but builds its popup list only once its contents change after that.
TEST(Combo, FitsItsContentsButBuildsItsListOnlyWhenItMustResize) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QComboBox* made = MakeCombo("made", {{"a", 1}, {"bb", 2}});
    auto* adjusting = new QComboBox;
    adjusting->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    adjusting->addItems({"a", "bb"});
    layout->addWidget(made);
    layout->addWidget(adjusting);
    const auto sameSize = [&] {
        return made->sizeHint() == adjusting->sizeHint() &&
               made->minimumSizeHint() == adjusting->minimumSizeHint();
    };

    EXPECT_TRUE(sameSize());
    window.show();
    EXPECT_EQ(made->findChild<QAbstractItemView*>(), nullptr);
    EXPECT_EQ(made->width(), adjusting->width());

    for (QComboBox* combo : {made, adjusting})
        combo->addItem("a far longer text than before");
    EXPECT_TRUE(sameSize());
    for (QComboBox* combo : {made, adjusting}) {
        combo->clear();
        combo->addItem("c");
    }
    EXPECT_TRUE(sameSize());
    for (QComboBox* combo : {made, adjusting})
        combo->setItemText(0, "a changed text, longer again");
    EXPECT_TRUE(sameSize());
    QCoreApplication::processEvents();
    EXPECT_EQ(made->width(), adjusting->width());
}

// What else a combo's size depends on: an editable one, a least number of characters, no items, its font.
TEST(Combo, SizesItselfAsQComboBoxDoes) {
    const std::function<void(QComboBox&)> setups[] = {
        [](QComboBox& combo) { combo.setEditable(true); },
        [](QComboBox& combo) { combo.setMinimumContentsLength(13); },
        [](QComboBox& combo) { combo.clear(); },
        [](QComboBox& combo) {
            QFont font = combo.font();
            font.setBold(!font.bold());
            combo.setFont(font);
        },
    };
    for (const auto& setup : setups) {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        QComboBox* made = MakeCombo("made", {{"auto", 1}, {"Continuous", 2}});
        auto* adjusting = new QComboBox;
        adjusting->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        adjusting->addItems({"auto", "Continuous"});
        layout->addWidget(made);
        layout->addWidget(adjusting);
        for (QComboBox* combo : {made, adjusting})
            setup(*combo);
        EXPECT_EQ(made->sizeHint(), adjusting->sizeHint());
        EXPECT_EQ(made->minimumSizeHint(), adjusting->minimumSizeHint());
        window.show();
        EXPECT_EQ(made->sizeHint(), adjusting->sizeHint());
        for (QComboBox* combo : {made, adjusting})
            setup(*combo);  // again once sized: the font goes back to normal
        EXPECT_EQ(made->sizeHint(), adjusting->sizeHint());
    }
}

TEST(CardCombos, LevelStepsDependOnTheCard) {
    const struct {
        CardTypeCode type;
        bool extended;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {100, false, 13, "+ 3,0 dB", "- 9,0 dB"}, {100, true, 24, "+ 3,0 dB", "- 20,0 dB"},
        {211, false, 16, "+ 6,0 dB", "- 9,0 dB"}, {218, true, 31, "+ 6,0 dB", "- 9,0 dB"},
        {162, true, 37, "+ 9,0 dB", "- 9,0 dB"},
    };
    for (const auto& c : cases) {
        QComboBox combo;
        FillLevelCombo(&combo, c.type, c.extended);
        EXPECT_EQ(combo.count(), c.count);
        EXPECT_EQ(combo.itemText(0), c.first);
        EXPECT_EQ(combo.itemText(c.count - 1), c.last);
        EXPECT_EQ(combo.itemText(combo.findData(0)), "  0,0 dB");
    }
}

TEST(ColorTree, ANewItemInheritsNothing) {
    CTreeCtrlColor tree;
    auto* item = new QTreeWidgetItem(&tree);
    CTreeCtrlColor::SetItemColor(item, Qt::red);
    CTreeCtrlColor::SetItemBold(item, true);
    CTreeCtrlColor::SetItemFont(item, QFont());
    EXPECT_TRUE(item->font(0).bold());

    tree.clear();
    item = new QTreeWidgetItem(&tree);
    EXPECT_EQ(item->foreground(0), QBrush());
    EXPECT_FALSE(item->font(0).bold());
}

TEST(DialogPrompter, AsksForATextAndTakesEscapeForNo) {
    DialogPrompter prompter;
    const NextDialog input([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Datainput");
        Type(dialog, "text", "Astra");
        Snapshot(dialog, "text_input");
        Click(dialog, "ok");
    });
    const NextDialog question(PressEscape);
    EXPECT_EQ(prompter.AskText({.prompt = "Please enter the name of the satellite:"}), "Astra");
    EXPECT_FALSE(prompter.AskYesNo("Overwrite?"));
}

// A window manager writes the title in bold, beside an icon and three buttons.
TEST(DialogPrompter, AMessageIsWideEnoughForItsTitle) {
    const QString title = "The project file can not be saved!";
    for (const QString& text : {QString("Locked."), QString()}) {
        const NextDialog message([&](QDialog& box) {
            QFont bold = box.font();
            bold.setBold(true);
            EXPECT_GE(box.width(),
                      QFontMetrics(bold).horizontalAdvance(title) + 4 * box.fontMetrics().height());
            EXPECT_THAT(FitFaults(box), testing::IsEmpty());
            Snapshot(box, "message_title");
        });
        DialogPrompter().Warn(text, title);
    }
}

}  // namespace
}  // namespace nexo
