/*
 * Inserts and removes rows of the plan, each time shifting the run that starts at the row by one.
 */
#include "databases/lcn/lcn_plan.h"

namespace nexo {
namespace {

std::span<LcnRow> RunFrom(LcnPlan& plan, int row) {
    const auto rest = std::span(plan).subspan(row);
    std::size_t length = 1;
    while (length < rest.size() && rest[length].lcn == rest[length - 1].lcn + 1)
        ++length;
    return rest.first(length);
}

}  // namespace

void InsertProgram(LcnPlan& plan, int row, const LcnProgram& program) {
    int lcn = plan.empty() ? 1 : plan.back().lcn + 1;
    // Inserting at row 1 of 1, 2, 5 makes the 2 a 3 and gives the new row 2: 1, 2, 3, 5.
    if (row < std::ssize(plan)) {
        lcn = plan[row].lcn;
        Renumber(plan, row, lcn + 1);
    }
    plan.insert(plan.begin() + row, {static_cast<std::uint16_t>(lcn), program});
}

void RemoveProgram(LcnPlan& plan, int row) {
    // Must come before the erase, while the row still leads its run: 1, 2, 3 without row 0 becomes
    // 0, 1, 2, then 1, 2.
    Renumber(plan, row, plan[row].lcn - 1);
    plan.erase(plan.begin() + row);
}

void Renumber(LcnPlan& plan, int row, int lcn) {
    for (LcnRow& entry : RunFrom(plan, row))
        entry.lcn = static_cast<std::uint16_t>(lcn++);
}

}  // namespace nexo
