// The options of one transcoder output on its analogue side: data services, test lines, picture, a program
// chosen by its PIDs, and the OSD tickers. Edits go straight to the output's decoder record.
#pragma once

#include "core/project/card_stream_record.h"
#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/label.h"

namespace nexo {

// Works on references into the project and holds no copy of the record, so the card's stream
// record has to outlive the dialog and stay at its address. The controls are created by the Make
// methods and filled by ShowDecoderOptions.
class Karte_Quad_TC_Options : public Dialog {
    Q_OBJECT

public:
    Karte_Quad_TC_Options(Context& context, SlotId slot, int output, QWidget* parent = nullptr);

    void CopyOptions();

private:
    // Ticking the box enables the number; the index in testLines_ picks the flag and the stored
    // line.
    struct TestLine {
        QCheckBox* on;
        QLineEdit* line;
    };
    // One point in time spread over five lists; the start and the end of the ticker each have a
    // set.
    struct TickerTimeCombos {
        QComboBox* day;
        QComboBox* month;
        QComboBox* year;
        QComboBox* hour;
        QComboBox* minute;
    };

    // Returns false when a ticked test line has a number that is not allowed; nothing is written
    // then.
    bool Store() override;
    QWidget* MakeDataServices();
    QWidget* MakeTestLines();
    QWidget* MakeExpertSettings();
    QWidget* MakeManualSelection();
    QWidget* MakeTicker();
    QWidget* MakeErrorTicker();
    QWidget* MakeParameters();
    TickerTimeCombos MakeTimeCombos(const QString& name);

    // Decides on the conversion and expert settings, the speed table and the widest border.
    bool ConvertsPictures() const { return IsTwoOutputTcCard(type_); }
    void ShowDecoderOptions();
    // Passing false stores the test line numbers unchecked, for refreshes during editing.
    bool StoreDecoderOptions(bool checkTestLines);
    void RefreshDecoderOptions();
    bool CheckTestLineNumber(const QLineEdit* edit);
    void OnTimeSourceChanged();
    void OnReadTimeInformation();
    void ShowTime(const TickerTimeCombos& combos, const TcTickerTime& time);
    void StoreTime(const TickerTimeCombos& combos, TcTickerTime& time);

    Context& context_;
    const SlotId slot_;
    const int output_;
    const CardTypeCode type_;
    TcDecoderOptionRecord& record_;
    Byte& cardTimeSource_;          // one for the whole card
    std::vector<int> inputsInUse_;  // 1 = input A

    QCheckBox* vps_;
    QCheckBox* fixedCni_;
    QLineEdit* cni_;
    QCheckBox* teletext_;
    QComboBox* wss_;
    // Null on cards that do not convert pictures, as are videoFilter_ and chromaShift_.
    QComboBox* conversion_ = nullptr;
    std::array<TestLine, 6> testLines_{};
    QComboBox* videoFilter_ = nullptr;
    QComboBox* chromaShift_ = nullptr;
    QComboBox* manualSelection_;
    QLineEdit* videoPid_;
    QComboBox* videoType_;
    std::array<QLineEdit*, 2> audioPids_{};
    std::array<QComboBox*, 2> audioTypes_{};
    QLineEdit* pcrPid_;
    QLineEdit* teletextPid_;
    QCheckBox* ticker_;
    QCheckBox* timeControlled_;
    QComboBox* timeSource_ = nullptr;
    QPushButton* readTime_;
    TickerTimeCombos start_{};
    TickerTimeCombos end_{};
    QLineEdit* period_;
    QLineEdit* duration_;
    QLineEdit* tickerText_;
    QCheckBox* errorTicker_;
    QComboBox* errorDelay_;
    QLineEdit* errorText_;
    std::array<QRadioButton*, 2> direction_{};
    QComboBox* position_;
    QComboBox* speed_;
    std::array<QComboBox*, 3> colours_{};
    std::array<QComboBox*, 3> transparencies_{};
    QComboBox* border_;
    CLabel* sample_;
    // The look and movement settings that both tickers share, enabled when either is on.
    std::vector<QWidget*> parameterControls_;
};

}  // namespace nexo
