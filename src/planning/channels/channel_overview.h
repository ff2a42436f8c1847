// The small modeless window that lists the head-end's outputs by channel or by frequency.
#pragma once

#include <QDialog>

#include <map>

#include "ui/context.h"
#include "ui/controls.h"

namespace nexo {

class ChannelOverviewDlg : public QDialog {
    Q_OBJECT

public:
    // Where it opens when the project has no place for it.
    static constexpr QRect kDefaultPlace{10, 100, 240, 550};
    // The default place's size, wider only where the texts of the view shown would be cut: at 240 the hint
    // button's text is cut with the fonts of a Linux desktop, and a cut label is a fault, not a layout.
    QSize DefaultSize() const;

    // It comes up as the project last had it.
    explicit ChannelOverviewDlg(Context& context, QWidget* parent = nullptr);

    // As wide as the rows of the view shown need to be read whole, as high as the default place.
    QSize sizeHint() const override;

    // Outputs may have changed: lists them anew, and has the next tick check the FM spacing.
    void InvalidateChannelOverview();
    void OnTimer();

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    void RestoreState();
    void StoreState();
    void ToggleView();
    void ShowList();
    void AddFrequencyRows();
    void AddChannelRows();
    QTreeWidgetItem* AddRow(const QStringList& cells, const QColor& color);
    void CheckFmSpacing();
    // The scroll position counts entries of the view, where a channel may take several rows.
    int FirstEntryShown() const;
    void ShowFromEntry(int entry);

    Context& context_;
    QPushButton* hint_;
    QTreeWidget* list_;
    std::map<QRgb, QBrush> brushes_;  // one of each colour, which all cells in it share
    bool frequencyView_ = false;
    std::vector<int> entryRows_;  // the first row of each entry of the view shown
    int scrollOfOtherView_ = 0;   // an entry
    bool fmCheckPending_ = true;
    IdleTimer timer_;
};

}  // namespace nexo
