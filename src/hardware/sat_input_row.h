// The lists that set one SAT input: satellite, polarisation and band, and LNC frequency.
#pragma once

#include "ui/context.h"
#include "ui/controls.h"

class QGridLayout;

namespace nexo {

// "open" and the satellite databases. Warns when there is no database.
QStringList ListSatellites(Context& context);

// The controls are named "satellite", "band" and "lnc", each followed by the row's name.
class SatInputRow {
public:
    // How a stored satellite name finds its entry, ignoring case: the entry equal to it, else "open"; or
    // the first entry that begins with it, else none.
    enum class SatelliteMatch { Whole, Beginning };

    // `changed` runs on every edit by the user.
    SatInputRow(const QString& name, const QStringList& satellites, const Action& changed = {},
                SatelliteMatch match = SatelliteMatch::Whole);
    Q_DISABLE_COPY_MOVE(SatInputRow)

    // As a line of a grid whose first line AddHeadings() has made.
    static void AddHeadings(QGridLayout& grid);
    void AddTo(QGridLayout& grid, int line, const QString& label);
    // As two lines of a form, for a device that has no use for the LNC frequency.
    void AddTo(QFormLayout& form);

    // A stored LNC text that is no number is shown as it is, or gives way to the usual frequency.
    enum class OddLncText { Show, Replace };
    // A band code of no entry shows the first one and becomes its code in the record.
    void ShowInput(SatInputRecord& input, OddLncText oddText = OddLncText::Show);
    // False, with nothing stored and the focus on the list, when a satellite has no valid LNC frequency.
    [[nodiscard]] bool StoreInput(SatInputRecord& input) const;

    void Hide();
    // The satellite, band and LNC lists alone; the label and the unit stay.
    void HideLists();
    void SetEnabled(bool enabled);

private:
    int SatelliteIndex(const QStringList& names, const SatInputRecord& input) const;
    void ShowLnc(const QString& text);
    void OnBandChange();

    QStringList satellites_;
    Action changed_;
    SatelliteMatch match_;
    QComboBox* satellite_;
    QComboBox* band_;
    QComboBox* lnc_ = nullptr;
    QString name_;
    QWidgetList widgets_;
    SatInputRecord* shown_ = nullptr;  // a change between the bands reaches it at once
};

}  // namespace nexo
