#include "cards/routing/quad_sf_online_page.h"

#include <QTabWidget>

#include "platform/safe_file.h"
#include "ui/controls.h"

namespace nexo {
namespace {

using Build = Karte_Quad_SF_Online_Routing::Build;

constexpr Milliseconds kRestartAllowance{15000};
constexpr OnlineSheetLook kLook{.tabsName = "channels", .readText = "&Read stream information"};

}  // namespace

Karte_Quad_SF_Online::Karte_Quad_SF_Online(Context& context, SlotId slot, int& activeOutputTab)
    : OnlineSheet(context, slot, kLook, quadsf::kQuadSfStream),
      stream_(context.project.Stream(slot)),
      activeOutputTab_(activeOutputTab),
      pages_{} {
    for (int channel = 0; channel < quadsf::kChannelCount; ++channel) {
        pages_[channel] = new Karte_Quad_SF_Online_Routing(context, slot, channel, state_);
        Tabs().addTab(pages_[channel], "Output " + quadsf::ChannelName(channel));
    }
}

void Karte_Quad_SF_Online::Load() {
    const bool measures = quadsf::HasOnlineRouting(card_.cardType);
    for (Karte_Quad_SF_Online_Routing* page : pages_) {
        const int channel = page->Channel();
        quadsf::ApplyRoutingToStreamInfo(stream_, channel, context_.live.liveServiceInfo[channel]);
        page->SetSelectionTitle(quadsf::IsDropFilterMode(stream_, channel)
                                    ? "Service selection (Drop-Filter-Mode)"
                                    : "Service selection (Pass-Filter-Mode)");
        page->ShowMeasureRates(measures);
    }
    FillAllServiceSelectionTrees();
    if (activeOutputTab_ >= 0 && activeOutputTab_ < Tabs().count())
        Tabs().setCurrentIndex(activeOutputTab_);
    currentChannel_ = std::max(Tabs().currentIndex(), 0);
    CurrentChannelPage().BuildOutputStreamTree(Build::Rebuild);
    ArmPolling();
}

void Karte_Quad_SF_Online::FillAllServiceSelectionTrees() {
    for (Karte_Quad_SF_Online_Routing* page : pages_)
        page->FillServiceSelectionTree(Build::Rebuild);
}

bool Karte_Quad_SF_Online::StoreRules() {
    DisarmPolling();
    StoreRouting();
    return true;
}

bool Karte_Quad_SF_Online::StoreInFront() {
    StoreRouting();
    return true;
}

void Karte_Quad_SF_Online::StoreRouting() {
    for (const Karte_Quad_SF_Online_Routing* page : pages_) {
        const int channel = page->Channel();
        quadsf::StoreOnlineRouting(stream_, channel, context_.live.liveServiceInfo[channel], page->Listed());
    }
    for (Karte_Quad_SF_Online_Routing* page : pages_)
        page->BuildOutputStreamTree(Build::Rebuild);
}

void Karte_Quad_SF_Online::GrantRestartAllowance() {
    read_.restartAllowance = kRestartAllowance;
}

bool Karte_Quad_SF_Online::ReadStream(Progress& progress) {
    const bool complete =
        routing::ReadServiceInformation(context_.link, slot_, progress, read_, quadsf::kQuadSfStream);
    state_.haveData = read_.streamInfoRead;
    return complete;
}

void Karte_Quad_SF_Online::ExportStreamInfo() {
    QString& last = context_.settings.streamInfoExportPath;
    if (last.isEmpty()) {
        const QString folder =
            context_.settings.projectDir.isEmpty() ? context_.folder.Root() : context_.settings.projectDir;
        last = folder + "/*.txt";
    }
    const std::optional<QString> path = context_.prompter.ChooseFile(
        {FileRequest::Purpose::Save, {}, last, "StreamInfo-Dateien (*.txt)", "txt"});
    if (!path)
        return;
    last = *path;
    const Bytes text = quadsf::StreamInfoExportText(card_, stream_, context_.live.liveServiceInfo[0]);
    if (!WriteWholeFile(*path, text))
        context_.prompter.Show({"Exportdatei kann nicht geöffnet werden!", "Information"});
}

bool Karte_Quad_SF_Online::CollectRateLists() {
    return CollectMeasurementPids(context_.live.liveServiceInfo[currentChannel_],
                                  context_.live.dataRateLists);
}

void Karte_Quad_SF_Online::RatesStopped() {
    state_.ratesValid = false;
    CurrentChannelPage().FillServiceSelectionTree(Build::Refresh);
    CurrentChannelPage().BuildOutputStreamTree(Build::Rebuild);
}

void Karte_Quad_SF_Online::ShowMeasuring(bool on) {
    for (Karte_Quad_SF_Online_Routing* other : pages_) {
        if (other->MeasureRates() != on)
            other->SetMeasureRates(on);
    }
}

void Karte_Quad_SF_Online::ServePageRequests() {
    const int tab = Tabs().currentIndex();
    if (tab >= 0)
        currentChannel_ = tab;
    if (isVisible())
        activeOutputTab_ = currentChannel_;
    Karte_Quad_SF_Online_Routing& page = CurrentChannelPage();
    if (tab != lastTab_) {
        lastTab_ = tab;
        page.rebuildRequest = true;
        page.applyChecksRequest = true;
    }
    page.ClearSelectionUnlessHovered();
    if (page.rebuildRequest) {
        page.rebuildRequest = false;
        page.FillServiceSelectionTree(Build::Rebuild);
        page.BuildOutputStreamTree(Build::Rebuild);
    }
    if (page.applyChecksRequest) {
        page.applyChecksRequest = false;
        page.ApplyServiceSelection();
        if (MeasurementOn())
            NoteRateLists(CollectRateLists());
        page.BuildOutputStreamTree(Build::Rebuild);
    }
    if (page.exportRequest) {
        page.exportRequest = false;
        ExportStreamInfo();
    }
    if (page.rateCheckChanged) {
        page.rateCheckChanged = false;
        SwitchMeasurement(page.MeasureRates());
    }
}

void Karte_Quad_SF_Online::RatesRead() {
    state_.siRate = ApplyMeasuredDataRates(context_.live.liveServiceInfo[currentChannel_],
                                           context_.live.dataRateLists, currentChannel_);
    state_.ratesValid = true;
    CurrentChannelPage().FillServiceSelectionTree(Build::Refresh);
    CurrentChannelPage().BuildOutputStreamTree(Build::Refresh);
}

}  // namespace nexo
