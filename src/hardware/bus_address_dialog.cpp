#include "hardware/bus_address_dialog.h"

namespace nexo {
namespace {

// What differs between the window for base units and that for splitters. %1 is a device's number.
struct Wording {
    const char* title;
    const char* group;
    const char* entry;
    const char* invalid;
    const char* duplicate;
    const char* invalidNew;
};

constexpr Wording kUnitWording{
    "Edit and program the bus addresses of base-units",
    "Overview of the bus addresses (valid: 1-20, 241)",
    "%1. Unit:",
    "The bus address of the %1. Base-unit is invalid!\n\nValid address range: 1-20, 241 !",
    "The bus address of the %1. base-uint is already in use!",
    "The new bus address is invalid!\n\nValid address range: 1-20, 241 !",
};

constexpr Wording kSplitterWording{
    "Edit and program the bus addresses of SAT IF Splitter (Fennas)",
    "Overview of the bus addresses (valid: 31-50)",
    "%1.  Fennas:",
    "The bus address of the %1. SAT IF Splitter is invalid!\n\nValid address range: 31 to 50 !",
    "The bus address of the %1. SAT IF Splitter is already in use!",
    "The new bus address is invalid!\n\nValid address range: 31 to 50 !",
};

const Wording& WordingOf(BusDeviceKind kind) {
    return kind == BusDeviceKind::Splitter ? kSplitterWording : kUnitWording;
}

// The bus controller needs a while to give up on an address that stays silent.
constexpr Milliseconds kPauseAfterAnswer = 500ms;
constexpr Milliseconds kPauseAfterSilence = 3s;
constexpr Milliseconds kPauseAfterScan = 4s;

}  // namespace

BusadressenDlg::BusadressenDlg(Context& context, BusDeviceKind kind, QWidget* parent)
    : Dialog(WordingOf(kind).title, parent),
      context_(context),
      kind_(kind),
      program_(MakeButton("program", "Program bus address", [this] { OnProgramBusAddress(); })),
      readUnknown_(MakeButton("readUnknown", "Read unknown bus address", [this] { OnReadUnknown(); })),
      scan_(MakeButton("scan", "Start scanning", [this] { StartOrAbortScan(); })),
      scanTimer_(context.busy, kPauseAfterAnswer, [this] { ScanNextAddress(); }) {
    Body().addLayout(Row({
        MakeAddressGroup(),
        Column(
            {MakeProgramGroup(), Group("Identify a unknown bus address", Column({readUnknown_})), kStretch}),
        MakeScanGroup(),
    }));
    AddCloseButton();
    ShowAddressFields();
}

// Nothing can close while an address is being asked, so the window goes right after that.
void BusadressenDlg::done(int result) {
    context_.busy.WhenIdle(this, [this, result] {
        scanTimer_.stop();
        scanAddress_.reset();
        Dialog::done(result);
    });
}

QGroupBox* BusadressenDlg::MakeAddressGroup() {
    const std::array halves{Form({}), Form({})};
    for (QFormLayout* half : halves)
        half->addRow("", new QLabel("Address"));
    for (int index = 0; index < kMaxUnits; ++index) {
        QLineEdit* entry = entries_.emplace_back(MakeEdit(QString("address%1").arg(index + 1), 5));
        AddFormRow(halves[index * 2 / kMaxUnits], {QString(WordingOf(kind_).entry).arg(index + 1), entry});
    }
    return Group(WordingOf(kind_).group, Row({halves[0], halves[1]}));
}

void BusadressenDlg::ShowAddressFields() {
    for (int index = 0; QLineEdit * entry : entries_) {
        const bool used = index < std::max(DeviceCount(), 1);
        entry->setEnabled(used);
        entry->setText(QString::number(used ? StoredAddress(index) : 0));
        ++index;
    }
}

QGroupBox* BusadressenDlg::MakeProgramGroup() {
    oldAddress_->setText(QString::number(kUnassignedAddress));
    newAddress_->setText("0");
    return Group("Programming of the bus addresses",
                 Column({Form({{"Old address:", oldAddress_}, {"New address:", newAddress_}}), program_}));
}

QGroupBox* BusadressenDlg::MakeScanGroup() {
    scanStatus_->setAlignment(Qt::AlignCenter);
    return Group("Scan of a unknown bus system",
                 Column({"bus address / device type", scanList_, scanStatus_, scan_}));
}

int BusadressenDlg::DeviceCount() const {
    return kind_ == BusDeviceKind::Splitter ? context_.project.SplitterCount() : context_.project.UnitCount();
}

BusAddress& BusadressenDlg::StoredAddress(int index) const {
    ProjectData& project = context_.project;
    return kind_ == BusDeviceKind::Splitter ? project.satIfSplitters[index].busAddress
                                            : project.projectData.busAddress[index];
}

bool BusadressenDlg::CheckAddressEntry(int index, int address) {
    const auto inUse = [&] {
        for (int other = 0; other < DeviceCount(); ++other) {
            if (other != index && StoredAddress(other) == address)
                return true;
        }
        return false;
    };
    if (!IsValidAddress(kind_, address))
        context_.prompter.Warn(QString(WordingOf(kind_).invalid).arg(index + 1), "Invalid bus address!");
    else if (context_.project.HasBusSystem() && inUse())
        context_.prompter.Warn(QString(WordingOf(kind_).duplicate).arg(index + 1), "Duplicate bus address!");
    else
        return true;
    return false;
}

// Each entry is stored as soon as it passes: it meets the new addresses of the entries before it and the
// stored ones of those after it. So, with a bus system, two devices cannot swap their addresses in one go.
bool BusadressenDlg::Store() {
    const auto refuse = [this](int index) {
        entries_[index]->setFocus();
        return false;
    };
    std::vector<int> addresses;
    for (int index = 0; index < DeviceCount(); ++index) {
        const std::optional<int> address = ParseAddress(context_.prompter, entries_[index]->text());
        if (!address)
            return refuse(index);
        addresses.push_back(*address);
    }
    for (int index = 0; index < DeviceCount(); ++index) {
        if (!CheckAddressEntry(index, addresses[index]))
            return refuse(0);  // the list is checked again from its first entry
        StoredAddress(index) = LowByte(addresses[index]);
    }
    return true;
}

void BusadressenDlg::OnReadUnknown() {
    const BusyGuard guard(context_.busy);
    ReadUnknownBusAddress(context_.link, "Only one device may be connected to the bus system!",
                          "The bus address of the connected device: %1");
}

void BusadressenDlg::OnProgramBusAddress() {
    const std::optional<int> oldAddress = ParseAddress(context_.prompter, oldAddress_->text());
    if (!oldAddress)
        return oldAddress_->setFocus();
    const std::optional<BusAddress> newAddress =
        ParseNewAddress(context_.prompter, kind_, newAddress_->text(), WordingOf(kind_).invalidNew);
    if (!newAddress)
        return newAddress_->setFocus();

    const BusyGuard guard(context_.busy);
    ProgramBusAddress(context_.link, oldAddress, *newAddress);
}

void BusadressenDlg::StartOrAbortScan() {
    if (!scanAddress_)
        return StartScan();
    // An address may be being asked. Further presses meanwhile must not start the next scan.
    context_.busy.WhenIdle(this, [this] {
        if (scanAddress_)
            EndScan();
    });
}

void BusadressenDlg::StartScan() {
    const BusyGuard guard(context_.busy);
    scanList_->clear();
    scanStatus_->clear();
    const std::optional<QString> controller = ScanAddress(context_.link, kControllerAddress);
    if (!controller)
        return context_.prompter.Warn(
            "The bus controller does not answered!\n\nThe scan operation will abort!", "Information!");

    scanList_->addItem(*controller);
    scanAddress_ = kFirstUnitAddress;
    scanTimer_.start(kPauseAfterAnswer);
    ShowScanning(true);
}

void BusadressenDlg::ScanNextAddress() {
    if (!scanAddress_)
        return;
    if (*scanAddress_ > kUnassignedAddress)
        return EndScan();

    // The window's other device buttons are disabled meanwhile.
    const BusyGuard guard(context_.busy, {.stillUsable = this, .waitCursor = false});
    const std::optional<QString> device = ScanAddress(context_.link, LowByte(*scanAddress_));
    if (device)
        scanList_->addItem(*device);
    scanTimer_.setInterval(device ? kPauseAfterAnswer : kPauseAfterSilence);
    scanStatus_->setText(QString("%1 of 241 addresses scanned!").arg((*scanAddress_)++));
}

void BusadressenDlg::EndScan() {
    const BusyGuard guard(context_.busy);
    scanTimer_.stop();
    scanAddress_.reset();
    scan_->setText("The scan operation will be abort!");
    context_.clock.WaitMs(kPauseAfterScan);
    ScanAddress(context_.link, kControllerAddress);  // leaves the controller in a known state
    ShowScanning(false);
    ShowAddressFields();
}

void BusadressenDlg::ShowScanning(bool scanning) {
    scan_->setText(scanning ? "*** Abort Scan operation ***" : "Start scan operation");
    program_->setEnabled(!scanning);
    readUnknown_->setEnabled(!scanning);
}

}  // namespace nexo
