#include "planning/overview/card_windows.h"

namespace nexo {
namespace {

template <typename Window>
CardWindowOutcome Run(Context& context, SlotId slot, const CardWindowStart& start, QWidget* parent) {
    return Window(context, slot, start, parent).Run();
}

}  // namespace

// One row a family: {IsSomeCard, Run<SomeWindow>}.
CardWindows AllCardWindows() {
    return {};
}

}  // namespace nexo
