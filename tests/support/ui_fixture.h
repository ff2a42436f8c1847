// The fixture for tests of windows: it adds the context that every window takes.
#pragma once

#include "support/fixture.h"
#include "support/widgets.h"
#include "ui/context.h"

namespace nexo {

class UiFixture : public Fixture {
protected:
    BusyState busy{clock};
    Context context{project, settings, live, folder, clock, prompter, link, busy};
};

}  // namespace nexo
