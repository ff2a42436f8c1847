// The third page of the twin-4 cards with the MTP function: the filter lists and the processed CA descriptor.
#pragma once

#include "cards/routing/id_list_editor.h"
#include "cards/window/card_page.h"

namespace nexo {

class Karte_D_Twin4_Page_Tree : public CardPage {
    Q_OBJECT

public:
    Karte_D_Twin4_Page_Tree(Context& context, SlotId slot);

    void Load() override { ShowMtpFilterLists(); }
    bool StoreRules() override {
        StoreMtpFilterLists();
        return true;
    }

    void OpenStreamTool();

    // Whether there are edits that the card hasn't been sent.
    bool FiltersChanged() const { return filtersChanged_; }
    void MarkFiltersSent() { filtersChanged_ = false; }

private:
    IdListEditor* MakeList(const QString& name, const IdListKind& kind);
    QGroupBox* MakeCaDescriptorGroup();
    bool PassRemappedPid(std::uint16_t pid);
    bool ProcessesOperatorIds() const;

    void ShowMtpFilterLists();
    void StoreMtpFilterLists();
    void ShowCatState();

    void SetMtpFilters();
    bool WriteFilters();
    void PrintMtpFilters();
    void LoadMtpConfiguration();
    void SaveMtpConfiguration();
    std::optional<QString> ChooseFile(FileRequest::Purpose purpose, const QString& filter);

    IdListEditor* serviceIds_;
    IdListEditor* dropPids_;
    IdListEditor* passPids_;
    IdListEditor* remaps_;
    IdListEditor* caSystemIds_;
    QCheckBox* catProcessing_;
    QLineEdit* caSystemId_;
    QLineEdit* operatorId_;
    QGroupBox* caDescriptor_;
    bool filtersChanged_ = false;
};

}  // namespace nexo
