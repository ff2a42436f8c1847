// The dialogs that choose which card types the overview offers, and the optional card functions.
#pragma once

#include "ui/bindings.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

// One check box a card type, named "card" and its code (and sub code).
class CardSelectionDialog : public Dialog {
    Q_OBJECT

public:
    struct CardGroup {
        const char* title;
        CardTypeSet types;
    };

protected:
    CardSelectionDialog(Context& context, const QString& title, std::span<const CardGroup> groups,
                        QWidget* parent);

    bool Store() override { return bindings_.Store(); }

    Context& context_;

private:
    QCheckBox* ShowFavouredCardType(int index);

    Bindings bindings_;
};

// The current card types. Closing it writes the settings file.
class KartenauswahlDlg : public CardSelectionDialog {
    Q_OBJECT

public:
    explicit KartenauswahlDlg(Context& context, QWidget* parent = nullptr);

protected:
    bool Store() override;
};

// The card types that are no longer made.
class KartenArchivauswahlDlg : public CardSelectionDialog {
    Q_OBJECT

public:
    explicit KartenArchivauswahlDlg(Context& context, QWidget* parent = nullptr);
};

class KartenfunktionenDlg : public Dialog {
    Q_OBJECT

public:
    explicit KartenfunktionenDlg(Flags<CardSetupFlag>& flags, QWidget* parent = nullptr);

protected:
    bool Store() override;

private:
    Flags<CardSetupFlag>& flags_;
    Bindings bindings_;
};

}  // namespace nexo
