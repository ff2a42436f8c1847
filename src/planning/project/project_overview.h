// Lists the projects in the data folder with the place of each head-end, to pick one from.
#pragma once

#include "core/prompter.h"
#include "platform/data_folder.h"
#include "ui/dialog.h"

namespace nexo {

class Projektuebersicht : public Dialog {
    Q_OBJECT

public:
    Projektuebersicht(const DataFolder& folder, Prompter& prompter, QWidget* parent = nullptr);

    // Reads the project files again.
    void Refresh();

signals:
    void OpenRequested(const QString& path);

private:
    void SortBy(int column);
    void FillProjectGrid();

    struct ProjectSummary {
        QString path;
        QStringList cells;  // behind the row's number
    };

    const DataFolder& folder_;
    Prompter& prompter_;
    QTreeWidget* grid_;
    std::vector<ProjectSummary> projects_;
    bool sortAscending_ = true;
};

}  // namespace nexo
