// How the LCN windows show and take a program.
#pragma once

#include "databases/lcn/lcn_files.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

// Name, type and the three IDs.
QStringList ProgramCells(const LcnProgram& program, bool hexIds);
QStringList ProgramHeadings(bool hexIds);

QTreeWidget* MakeProgramGrid(const QString& name);
// Replaces headings and rows, and keeps the position.
void ShowRows(QTreeWidget* grid, const QStringList& headings, const std::vector<QStringList>& rows);
void ShowPrograms(QTreeWidget* grid, const std::vector<LcnProgram>& programs, bool hexIds);
// -1 without a selection.
int SelectedRow(const QTreeWidget* grid);
// Whether any of the row is within the grid's view, as the user has scrolled it.
bool RowInView(const QTreeWidget* grid, int row);
void SelectRow(QTreeWidget* grid, int row);

// Nothing when the user cancels.
std::optional<LcnProgram> AskForProgram(Context& context, const QString& title,
                                        const std::optional<LcnProgram>& program, QWidget* parent);

}  // namespace nexo
