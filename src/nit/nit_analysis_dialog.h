// Shows the NIT that the bus controller has on air.
#pragma once

#include "nit/nit_table.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

class NIT_Analyse : public Dialog {
public:
    explicit NIT_Analyse(Context& context, QWidget* parent = nullptr);

private:
    void ReadAndShowNit();

    Context& context_;
    QLabel* version_ = MakeValueLabel("version");
    QLabel* networkId_ = MakeValueLabel("networkId");
    QLabel* networkName_ = MakeValueLabel("networkName");
    NitTable* table_ = new NitTable;
};

}  // namespace nexo
