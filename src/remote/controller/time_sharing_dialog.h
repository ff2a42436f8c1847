// The window for the timetable of the time-shared RF channels, one switching pattern at a time.
#pragma once

#include "remote/controller/switching_patterns.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

// Changes the project while it is open: leaving a pattern for another already stores it, so Store
// only has to add the one on screen.
class ModemConfigZeitPatDlg : public Dialog {
    Q_OBJECT

public:
    explicit ModemConfigZeitPatDlg(Context& context, QWidget* parent = nullptr);

    void done(int result) override;

protected:
    bool Store() override;

private:
    struct EntryRow {
        QLineEdit* time = nullptr;
        QComboBox* channel = nullptr;
        QLabel* slot = nullptr;
    };

    QGroupBox* MakeReferenceGroup();
    QLayout* MakePatternChoice();
    QGroupBox* MakePatternGroup();

    void ShowReferenceSlot();
    void ShowSwitchingPattern();
    void ShowSwitchingEntry(EntryRow& row, const SwitchingPatternEntry& entry);
    void OnEntryChannelSelected(EntryRow& row);
    void StoreSwitchingPattern();

    void ReadTime();
    void ToggleTimeTest();
    void LogTime();
    void StopTimeTest();

    Context& context_;
    // Both lists stay fixed while the dialog lives, because the combo boxes hold indexes into
    // them.
    const PatternChannels timeReferenceList_;
    const PatternChannels switchableChannelList_;
    // Counts from 0, while the titles count from 1.
    int patternIndex_ = 0;

    QComboBox* reference_ = nullptr;
    QLabel* referenceSlot_ = nullptr;
    // Created before the constructor's body runs, which only places these two fields in the
    // layout.
    QLineEdit* cardTime_ = MakeEdit("cardTime", 5);
    QLineEdit* cardDate_ = MakeEdit("cardDate", 10);
    QPushButton* timeTest_ = nullptr;
    QComboBox* pattern_ = nullptr;
    QGroupBox* patternGroup_ = nullptr;
    // One row for each place in a pattern: row i shows and stores entry i.
    std::array<EntryRow, std::tuple_size_v<SwitchingPattern>> rows_;

    IdleTimer testTimer_;
    QString testFile_;
    SlotId testedSlot_;
};

}  // namespace nexo
