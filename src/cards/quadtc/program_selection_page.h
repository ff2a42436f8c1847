// The last page of a transcoder card's window: for each output the service, its sounds, its subtitle and
// the CAM slot, chosen from what the card reports it receives; with the state of outputs and CAMs.
#pragma once

#include "cards/window/card_page.h"
#include "core/progress.h"
#include "core/project/card_stream_record.h"
#include "core/project/transcoder_readings.h"
#include "ui/label.h"
#include "ui/lamp.h"

namespace nexo {

class Karte_Quad_TC_ProgSelect : public CardPage {
    Q_OBJECT

public:
    Karte_Quad_TC_ProgSelect(Context& context, SlotId slot, Progress& progress);

    void Load() override;
    void ShowStatus() override;

    // The card has restarted, so what the lamps show is past.
    void ResetCamDisplay();
    // After programming the card: the choices are on the card now.
    void HideChangeHint() { changeHint_->hide(); }
    // Tells the user of sounds that the card can't play. It stops nothing.
    void CheckBeforeProgramming();

    void ReadStreamInformation();
    void RefreshCamState();

signals:
    // The card's hardware information was read again.
    void HardwareRead();

protected:
    bool StoreRules() override;

private:
    // The window is built for one type; a card taken over as another gets a new window.
    const CardTypeCode type_;
    struct Output {
        QGroupBox* group = nullptr;
        QComboBox* service = nullptr;
        std::array<QComboBox*, 2> audio{};
        QComboBox* subtitle = nullptr;
        QComboBox* cam = nullptr;
        QPushButton* errorInfo = nullptr;
        CLabel* status = nullptr;
        CLabel* manual = nullptr;
    };
    struct CamDisplay {
        QGroupBox* group;
        Lamp* installation;
        Lamp* initialization;
        Lamp* decryption;
        QLabel* module;
    };
    // A position of the service lists.
    struct Listed {
        int input;
        int entry;  // of the input's services; -1 for a stored service that the card did not report
    };

    QGroupBox* MakeOutput(int output);
    CamDisplay MakeCamDisplay(int slot);
    int OutputCount() const { return IsTwoOutputTcCard(type_) ? 2 : 4; }
    int InputCount() const { return IsFourInputTcCard(type_) ? 4 : 2; }
    QString OutputName(int output) const;
    TcDecoderOptionRecord& Decoder(int output) { return stream_.transcoder.decoders[output]; }
    const TcStreamServiceEntry* ServiceAt(int output) const;
    bool HasStreamInformation() const;
    bool InputUsed(int input) const;

    void ShowLayout();
    void ShowManualSelection();
    void EnableLists();
    void FillServiceLists();
    void ShowSelection(int output);
    static void ForgetLanguages(TcDecoderOptionRecord& decoder);
    QString AudioText(const FixedText<4>& language, const FixedText<4>& type) const;
    void FillAudioLists(int output);
    void FillSubtitleList(int output, bool offerStored);
    void StoreOutput(int output);
    void StoreSubtitle(int output);

    void ChangeService(int output);
    void ChangeFirstAudio(int output);
    void ChangeSecondAudio(int output);
    void ChangeCam(int output);
    void ShowChangeHint() { changeHint_->show(); }
    bool CheckAc3OnlyService(int output);
    bool CheckAc3Decoding(int output);
    void OpenDecoderOptions(int output);
    void ReportDecoderErrors(int output);
    // Runs one of the page's own exchanges. A refusal that the link passed on without a question is told.
    bool Exchange(const std::function<bool()>& exchange);
    bool ReadServices();
    bool ReadEveryUsedInput();
    void ShowCamState();

    Progress& progress_;
    CardStreamRecord& stream_;
    std::array<Output, 4> outputs_{};
    std::array<CamDisplay, 2> cams_{};
    std::vector<Listed> listed_;
    bool streamInformation_ = false;  // the last read found services
    CLabel* changeHint_;
    QLabel* scrambledNote_;
    QPushButton* refreshCam_;
};

}  // namespace nexo
