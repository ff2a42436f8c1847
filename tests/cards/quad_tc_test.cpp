#include "cards/quadtc/quad_tc_window.h"
#include "core/project/card_stream_record.h"
#include "support/card_window_fixture.h"
#include "support/transcoder_sample.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

enum Tab { kHardware, kInput, kOutput, kProgramSelection };

class QuadTc : public CardWindowFixture {
protected:
    QWidget& Open(CardTypeCode type, int tab = kInput) {
        AddCard(kSlot, type);
        OpenWindow<Karte_Quad_TC_Sheet>();
        return On(tab);
    }

    CardStreamRecord& stream = project.Stream(kSlot);
    TranscoderSettings& transcoder = stream.transcoder;
};

TEST_F(QuadTc, EveryPageIsLookedAt) {
    for (const CardTypeCode type : {198, 200, 203}) {
        FillTranscoder(project, kSlot, type);
        Open(type);
        Click(*window, "read");
        auto& pages = Find<QTabWidget>(*window, "pages");
        for (int page = 0; page < pages.count(); ++page) {
            On(page);
            Snapshot(*window, QString("quadtc_%1_%2").arg(type).arg(page));
        }
    }
}

}  // namespace
}  // namespace nexo
