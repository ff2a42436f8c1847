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
    sim::Card& Plan(CardTypeCode type) {
        sim::Card& installed = AddCard(kSlot, type);
        installed.inputs[0].services = {sim::Service::Tv(28106, "Das Erste HD", 0x100),
                                        sim::Service::Tv(28107, "arte HD", 0x110)};
        installed.inputs[1].services = {sim::Service::Tv(10301, "ZDF HD", 0x200)};
        return installed;
    }

    QWidget& Open(int tab = kInput) {
        OpenWindow<Karte_Quad_TC_Sheet>();
        return On(tab);
    }

    QWidget& OpenRead(CardTypeCode type, int tab = kInput) {
        Plan(type);
        Open();
        Click(*window, "read");
        return On(tab);
    }

    CardStreamRecord& stream = project.Stream(kSlot);
    TranscoderSettings& transcoder = stream.transcoder;
};

TEST_F(QuadTc, EveryPageIsLookedAt) {
    for (const CardTypeCode type : {198, 200, 203}) {
        OpenRead(type);
        auto& pages = Find<QTabWidget>(*window, "pages");
        for (int page = 0; page < pages.count(); ++page) {
            On(page);
            if (page == kProgramSelection)
                Click(*window, "readStreamInfo");
            Snapshot(*window, QString("quadtc_%1_%2").arg(type).arg(page));
        }
        const NextDialog options(
            [&](QDialog& dialog) { Snapshot(dialog, QString("quadtc_%1_options").arg(type)); });
        Click(*window, "options0");
        On(kOutput);
        const NextDialog sound(
            [&](QDialog& dialog) { Snapshot(dialog, QString("quadtc_%1_sound").arg(type)); });
        Click(*window, "soundStandard0");
        window.reset();
    }
}

}  // namespace
}  // namespace nexo
