// The inputs and outputs of the routing cards go by the letters A to D, and their per-output pages share one
// tab for each output the card has, remembering in the project the output shown last.
#pragma once

#include <QTabWidget>

#include "core/project/stream_settings.h"

namespace nexo {

QString PortLetter(int index);
QString OutputTabTitle(int output);

// Gives a control of one input's or output's column its letter: "tsId" becomes "tsIdC".
template <typename Widget>
Widget* Suffixed(Widget* widget, int index) {
    widget->setObjectName(widget->objectName() + PortLetter(index));
    return widget;
}

// Puts in the tab of each output the card has and takes out the others, without a page change to remember.
// Output D exists only beside output C, so a tab's index is its output's.
template <typename Page, typename HasOutput>
void UpdateOutputTabs(QTabWidget* tabs, const std::array<Page*, kStreamOutputCount>& pages,
                      HasOutput hasOutput) {
    const QSignalBlocker quiet(tabs);
    for (int output = 0; output < kStreamOutputCount; ++output) {
        if (hasOutput(output) && tabs->indexOf(pages[output]) < 0)
            tabs->insertTab(output, pages[output], OutputTabTitle(output));
    }
    for (int output = kStreamOutputCount - 1; output >= 0; --output) {
        if (!hasOutput(output) && tabs->indexOf(pages[output]) >= 0)
            tabs->removeTab(tabs->indexOf(pages[output]));
    }
}

// Shows the page of each output the card has, then updates the tabs. A page is shown before it joins the
// tabs, which lays it out: so its combos are sized once, for what they show.
template <typename Page, typename HasOutput, typename Show>
void ShowOutputPages(QTabWidget* tabs, const std::array<Page*, kStreamOutputCount>& pages,
                     HasOutput hasOutput, Show show) {
    for (int output = 0; output < kStreamOutputCount; ++output) {
        if (hasOutput(output))
            show(*pages[output]);
    }
    UpdateOutputTabs(tabs, pages, hasOutput);
}

// The output the user turns to while `owner` shows is the one that the per-output pages show next.
void RememberShownOutput(QTabWidget* tabs, QWidget* owner, int& activeOutputTab);
void ShowRememberedOutput(QTabWidget* tabs, int activeOutputTab);

}  // namespace nexo
