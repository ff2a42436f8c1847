// The "CAM" page of the service-filter card window, there while the card has CI hardware: a tab for each
// of its two CAMs, on which the user ticks the services and components that the CAM descrambles, chooses
// its CA mode and reads its state.
#pragma once

#include "cards/servfilter/cam_routing.h"
#include "cards/window/card_page.h"

class QRadioButton;
class QTabWidget;

namespace nexo {

class CLabel;
class CTreeCtrlColor;
class Lamp;

// One CAM: the services of its stream with check boxes, and what goes through it.
class Karte_ServFilter_CAM_Page : public QWidget {
    Q_OBJECT

public:
    Karte_ServFilter_CAM_Page();

    CTreeCtrlColor* serviceTree;
    CTreeCtrlColor* overviewTree;
    QRadioButton* mode1;
    QRadioButton* mode2;
    CLabel* serviceCount;
    CLabel* pidCount;
    Lamp* installation;
    Lamp* initialization;
    Lamp* decryption;
    QPushButton* refresh;
};

class Karte_ServFilter_CAM_Sheet : public CardPage {
    Q_OBJECT

public:
    // `activeOutputTab` is the output that the pages with a tab per output show, shared between them.
    Karte_ServFilter_CAM_Sheet(Context& context, SlotId slot, int& activeOutputTab);

    void Load() override;

    void ShowStatus() override { ShowCamTitles(); }
    void ShowCamTitles();
    // The ticks of both CAMs into the card's CAM routing, and the list of descrambled services anew; a CAM
    // without stream information keeps both. Close and Program store only this while the page is in front.
    bool StoreCamRouting();
    bool StoreInFront() override { return StoreCamRouting(); }
    // The card was read, programmed or restarted: what the CAMs reported may no longer hold.
    void ResetCamStateLamps();

protected:
    // Leaving stores the CA mode and the CAM routing of both CAMs.
    bool StoreRules() override;

private:
    CamStreamCopy& CopyOf(int cam) { return cam == 0 ? copies_.first : copies_.second; }
    int InputOf(int cam) const { return cam == 0 ? 0 : copies_.secondInput; }
    LiveServiceInfoRecord& RecordOf(int cam) { return CopyOf(cam)[InputOf(cam)]; }
    Karte_ServFilter_CAM_Page& Cam(int cam) const { return *cams_[cam]; }
    int CurrentCam() const;
    Flags<HardwareOption> Options() const;

    void BuildCamServiceTree(int cam, bool rebuild);
    void SelectionChanged(int cam);
    void BuildCamOverviewTree(int cam);
    void ShowCounts(int cam);
    void ReadCamState(int cam);
    void ShowLamps(int cam);

    int& activeOutputTab_;
    CLabel* mode_;
    QTabWidget* tabs_;
    std::array<Karte_ServFilter_CAM_Page*, kCamCount> cams_;
    CamCopies copies_;
    bool filling_ = false;
};

}  // namespace nexo
