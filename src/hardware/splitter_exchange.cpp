#include "hardware/splitter_exchange.h"

#include "core/project/number_text.h"

namespace nexo {
namespace {

struct OperatingValues {
    Reserved<5> other0;
    Byte currentX;  // 10 mA
    Reserved<2> other6;
    Byte currentY;
    Reserved<1> other9;
    Byte maxCurrent;  // in the steps of the thresholds
};

}  // namespace

QString FormatCurrent(int current) {
    return FormatDecimal(current, 2) + " A";
}

SplitterExchange::SplitterExchange(DeviceLink& link, int splitter, Progress& progress,
                                   SplitterReadings readings)
    : link_(link),
      record_(link.project.satIfSplitters[splitter]),
      device_(BusDevice::Splitter(link.project, splitter)),
      progress_(progress),
      readings_(std::move(readings)) {}

// Into a copy that the splitter's record takes only once every step has answered: a read that broke off
// would leave a record half of the device and half of the plan, and programming it would send that.
bool SplitterExchange::ReadSatIfSplitter() {
    SatIfSplitterRecord read = record_;
    UnitSettings configuration{};
    const bool complete = IdentifySatIfSplitter() &&                                           //
                          At(20) && ReadOperatingValues() &&                                   //
                          At(30) && ReadSatInput(link_, device_, 0, read.satInput[0]).Ok() &&  //
                          At(70) && ReadSatInput(link_, device_, 1, read.satInput[1]).Ok() &&  //
                          At(80) && ReadUnitSettings(link_, device_, configuration).Ok() &&    //
                          At(90) && ReadSplitterSettings(link_, device_, read.settings).Ok();
    if (!complete)
        return false;
    read.flags.SetRaw(configuration[0]);
    record_ = read;
    return true;
}

bool SplitterExchange::ProgramSatIfSplitter() {
    return IdentifySatIfSplitter() &&                                               //
           At(50) && WriteSatInput(link_, device_, 0, record_.satInput[0]).Ok() &&  //
           At(60) && WriteSatInput(link_, device_, 1, record_.satInput[1]).Ok() &&  //
           At(70) && CheckModules() &&                                              //
           At(80) && ReadOperatingValues() && CheckThresholds() &&                  //
           At(90) && WriteSplitterSettings(link_, device_, record_.settings).Ok();
}

bool SplitterExchange::IdentifySatIfSplitter() {
    progress_.SetPosition(10);
    const Received<DeviceIdCode> code = IdentifyDevice(link_, device_);
    if (code.Failed())
        return false;
    if (code.value != DeviceIdCode::SatIfSplitter) {
        link_.prompter.Warn("The selected device is not compatibel!", "Information");
        return false;
    }
    DeviceVersion answer{};
    if (ReadBaseUnitInfo(link_, device_, answer).Failed())
        return false;
    readings_.version(answer);
    return true;
}

bool SplitterExchange::ReadOperatingValues() {
    const Received<Bytes> answer = ReadMonitoring(link_, device_);
    if (answer.Failed())
        return false;
    OperatingValues values{};
    CopyInto(values, answer.value);
    readings_.remoteCurrent(0, values.currentX);
    readings_.remoteCurrent(1, values.currentY);
    maxThreshold_ = values.maxCurrent;
    return true;
}

bool SplitterExchange::CheckModules() {
    UnitSettings configuration{};
    if (ReadUnitSettings(link_, device_, configuration).Failed())
        return false;
    Flags<SplitterFlag> installed;
    installed.SetRaw(configuration[0]);
    if (!record_.flags.Has(SplitterFlag::SecondModule) || installed.Has(SplitterFlag::SecondModule))
        return true;
    link_.prompter.Warn(
        "There is only one SAT-Module in the connected SAT IF-Splitter installed!\n\n"
        "Please check the device configuration and retry programming!",
        "Configuration error");
    return false;
}

bool SplitterExchange::CheckThresholds() const {
    const auto& [x, y] = record_.settings;
    const bool monitored = x.monitoring || (y.monitoring && record_.flags.Has(SplitterFlag::SecondModule));
    if (!monitored || std::max(x.higherThreshold, y.higherThreshold) <= maxThreshold_)
        return true;
    link_.prompter.Warn(
        "Please check the alarm thresholds\nof the remote supply powering!\n\nThe max. remote current is " +
            FormatCurrent(maxThreshold_ * kThresholdStep) + " !",
        "Configuration error");
    return false;
}

// Moves the bar between two steps of a chain.
bool SplitterExchange::At(int percent) {
    progress_.SetPosition(percent);
    return true;
}

}  // namespace nexo
