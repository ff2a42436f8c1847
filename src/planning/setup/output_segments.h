// Output segments: the separate cable networks that one head-end feeds, and which card feeds which.
#pragma once

#include "ui/bindings.h"
#include "ui/context.h"
#include "ui/dialog.h"
#include "ui/label.h"

class QGridLayout;

namespace nexo {

// The names of the segments. A segment exists while it has one.
class BereichsdefinitionDlg : public Dialog {
    Q_OBJECT

public:
    explicit BereichsdefinitionDlg(ProjectData& project, QWidget* parent = nullptr);

protected:
    bool Store() override { return bindings_.Store(); }

private:
    Bindings bindings_;
};

// The segments of one unit's cards: a column a card, a row a segment.
class BereichszuordnungDlg : public Dialog {
    Q_OBJECT

public:
    BereichszuordnungDlg(Context& context, int unit, QWidget* parent = nullptr);

protected:
    bool Store() override;
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    struct SegmentRow {
        QLabel* number;
        CLabel* name;
        std::array<QCheckBox*, kSlotsPerUnit> cards;
    };

    void AddCardColumn(QGridLayout& grid, int slot);
    void AddSegmentRow(QGridLayout& grid, int segment);
    bool Exists(int segment) const { return !context_.project.outputSegmentNames[segment].IsEmpty(); }
    void RefreshSegmentRows();
    void InvertColumn(int slot);

    Context& context_;
    const int unit_;
    std::array<SegmentRow, kMaxOutputSegments> rows_;
};

}  // namespace nexo
