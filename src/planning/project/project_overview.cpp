#include "planning/project/project_overview.h"

#include <QDir>
#include <QHeaderView>

#include "core/files/project_sections.h"
#include "core/files/sections.h"
#include "core/project/project_record.h"
#include "platform/safe_file.h"

namespace nexo {
namespace {

constexpr int kMaxProjects = 100;
constexpr int kLongestName = 50;
constexpr QColor kHighlight(208, 208, 208);

struct GridColumn {
    const char* heading;
    int width;  // in characters
};

constexpr GridColumn kColumns[] = {{"Pos", 6},         {"Projects-Files (*.ksx)", 25},
                                   {"IP-Address", 17}, {"City\t", 21},
                                   {"Street", 21},     {"Name 1", 20},
                                   {"Name 2", 20}};

// Empty for a file that is no project.
ProjectDataRecord ReadProjectRecord(ByteView contents) {
    ByteReader file(contents);
    return SeekFileSection(file, ksx::kProjectHeading) ? file.Read<ProjectDataRecord>() : ProjectDataRecord();
}

QTreeWidget* MakeGrid() {
    QStringList headings;
    for (const GridColumn& column : kColumns)
        headings << column.heading;
    QTreeWidget* grid = MakeTable("projects", headings);
    for (int i = 0; i < headings.size(); ++i)
        grid->setColumnWidth(i, kColumns[i].width * grid->fontMetrics().averageCharWidth());

    QFont bold = grid->font();
    bold.setBold(true);
    grid->header()->setFont(bold);
    grid->header()->setDefaultAlignment(Qt::AlignCenter);
    grid->header()->setSectionsClickable(true);

    QPalette palette = grid->palette();
    palette.setColor(QPalette::Highlight, kHighlight);
    palette.setColor(QPalette::HighlightedText, Qt::black);
    grid->setPalette(palette);
    return grid;
}

}  // namespace

Projektuebersicht::Projektuebersicht(const DataFolder& folder, Prompter& prompter, QWidget* parent)
    : Dialog("Project Overview", parent), folder_(folder), prompter_(prompter), grid_(MakeGrid()) {
    Body().addWidget(grid_);
    resize(grid_->header()->length() + 3 * fontMetrics().height(), 24 * fontMetrics().height());

    connect(grid_->header(), &QHeaderView::sectionDoubleClicked, this, &Projektuebersicht::SortBy);
    connect(grid_, &QTreeWidget::activated, this,
            [this](const QModelIndex& cell) { emit OpenRequested(projects_[cell.row()].path); });
    Refresh();
}

// Sorted by name, as Windows lists a folder: a Linux folder lists in an order of its own, which would give
// another first 100 and a list in no order that the user can follow.
void Projektuebersicht::Refresh() {
    const QFileInfoList files =
        QDir(folder_.Root()).entryInfoList({"*.ksx"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    std::vector<ProjectSummary> projects;
    for (const QFileInfo& file : files.mid(0, kMaxProjects)) {
        QString why;
        const std::optional<Bytes> contents = ReadWholeFile(file.filePath(), kLargestFile, &why);
        if (!contents)
            prompter_.Warn(WithFileReason("Cannot open file!", file.filePath(), why), "File Error!");
        const ProjectDataRecord record = ReadProjectRecord(contents ? ByteView(*contents) : ByteView());
        projects.push_back(
            {file.filePath(),
             {file.completeBaseName().left(kLongestName), record.ipAddress.Text(), record.city.Text(),
              record.street.Text(), record.name1.Text(), record.name2.Text()}});
    }
    projects_ = std::move(projects);
    FillProjectGrid();
}

// Every column sorts as text, the numbers of the rows too ("10" before "9"); then the rows are numbered
// again.
void Projektuebersicht::SortBy(int column) {
    sortAscending_ = !sortAscending_;
    std::vector<std::pair<QString, ProjectSummary>> rows;
    for (int row = 0; row < std::ssize(projects_); ++row)
        rows.emplace_back(column > 0 ? projects_[row].cells[column - 1] : QString::number(row + 1),
                          projects_[row]);
    std::ranges::stable_sort(rows, [&](const auto& a, const auto& b) {
        const int order = a.first.compare(b.first, Qt::CaseInsensitive);
        return sortAscending_ ? order < 0 : order > 0;
    });
    projects_.clear();
    for (auto& [text, project] : rows)
        projects_.push_back(std::move(project));
    FillProjectGrid();
}

void Projektuebersicht::FillProjectGrid() {
    grid_->clear();
    for (const ProjectSummary& project : projects_) {
        const QString position = QString::number(grid_->topLevelItemCount() + 1);
        grid_->addTopLevelItem(new QTreeWidgetItem(QStringList(position) + project.cells));
    }
}

}  // namespace nexo
