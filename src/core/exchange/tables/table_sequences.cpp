/*
 * Works out the list of records from the card type, the mode block and whether the table is read,
 * written or saved. Build picks a path by card type, and each path appends items as its statements
 * run, so moving a statement changes the order of the records. The sets of card types steer both
 * the paths and the tags chosen for inputs and outputs. LevelOutputCount and OutputLevelRecord
 * draw on the same sets, and TableExchange compares their items with those exchanged to find an
 * output's level.
 */
#include "core/exchange/tables/table_sequences.h"

namespace nexo {
namespace {

constexpr CardTypeSet HasFourRfOutputs{{149, 151}, 192, 195};
constexpr CardTypeSet HasFourTuners = HasFourRfOutputs | IsQuadRCard;
constexpr CardTypeSet HasMultiStandardTuners{154, 155};
constexpr CardTypeSet HasOnlyAsiInputs{156};
// Only for these does MainInputTag ask the mode block what kind of inputs A and B are.
constexpr CardTypeSet HasExchangeableInputs = IsServiceFilterCard | IsRouterCard;
constexpr CardTypeSet HasAsiOutputsCAndD = HasOnlyAsiOutputs | IsRouterCard;

class Sequence {
public:
    Sequence(CardTypeCode type, const ModeBlock& mode, TableUse use) : type_(type), mode_(mode), use_(use) {}

    // Callable only on a temporary, as it moves the items out.
    std::vector<TableItem> Build() && {
        if (IsQuadTcCard(type_) && !Reading()) {
            AddTranscoder();
            return std::move(items_);
        }
        if (!Reading())
            Add(TableTag::ModeBlock);
        // Tested first because HasBasicTables includes the encoder cards too.
        if (IsAvEncoderCard(type_))
            AddEncoder();
        else if (HasBasicTables(type_))
            AddBasicQuad();
        else
            AddRoutingCard();
        return std::move(items_);
    }

private:
    bool Reading() const { return use_ == TableUse::Read; }

    void AddEncoder() {
        if (!Reading()) {
            Add(TableTag::Network);
            AddOutputs(TableTag::SiConfig, 1);
        }
        AddOutputs(MainOutputTag(), 1);
        AddOutputs(TableTag::AsiOutput, 1);
        if (Reading())
            AddOutputs(TableTag::SiConfig, 1);
        AddOutputs(TableTag::Encoder, 1);
    }

    void AddBasicQuad() {
        const int outputs = LevelOutputCount(type_);
        AddInputs();
        for (const TableTag tag : {TableTag::RfOutput, TableTag::SiConfig, TableTag::PidRemap})
            AddOutputs(tag, outputs);
        if (!Reading())
            Add(TableTag::Network);
        AddExtensionNames();
        AddOutputs(TableTag::OperatorIds, outputs);
        if (Reading())
            Add(TableTag::Network);
    }

    void AddRoutingCard() {
        // Depends on the mode block that the caller passes: without its CI option the CAM records
        // are left out.
        if (IsServiceFilterCard(type_) && mode_.options.Has(HardwareOption::CiHardware))
            items_.insert(items_.end(), {OfCam(TableTag::CamRouting, 0), OfCam(TableTag::CamRouting, 1)});
        AddInputs();
        AddOutputs(TableTag::RepetitionRates, kStreamOutputCount);
        AddOutputs(MainOutputTag(), kFirstExtensionChannel);
        if (HasFourRfOutputs(type_) || HasAsiOutputsCAndD(type_))
            AddExtensionOutputs(HasFourRfOutputs(type_) ? TableTag::RfOutput : TableTag::AsiOutput);
        // One record with part 0 here, where the encoder and basic paths add one for each output.
        Add(TableTag::SiConfig);
        for (const TableTag tag :
             {TableTag::ServiceFilter, TableTag::PidFilter, TableTag::PidRemap, TableTag::ServiceRemap})
            AddLists(tag);
        if (IsQuadRCard(type_))
            AddOutputs(TableTag::DataRateLimit, kFirstExtensionChannel);
        AddLists(TableTag::CaSystemIds);
        // A read ends here: the project's service filters and the end record are only written or
        // saved. Network and the operator IDs also change places.
        if (Reading()) {
            AddLists(TableTag::OperatorIds);
            Add(TableTag::Network);
            return;
        }
        Add(TableTag::ProjectServiceFilters);
        Add(TableTag::Network);
        AddLists(TableTag::OperatorIds);
        AddExtensionNames();
        Add(TableTag::EndOfConfiguration);
    }

    // All else of these cards travels as XML.
    void AddTranscoder() {
        AddOutputs(TableTag::TranscoderOutput, kFirstExtensionChannel);
        AddExtensionNames();
        AddExtensionOutputs(TableTag::TranscoderOutput);
    }

    void AddInputs() {
        if (HasFourTuners(type_))
            Add(TableTag::InputSources);
        for (int input = 0; input < kFirstExtensionChannel; ++input)
            items_.push_back(OfInput(MainInputTag(input), input));
        // Basic cards without four tuners get no records for inputs C and D.
        if (HasBasicTables(type_) && !HasFourTuners(type_))
            return;
        for (int input = kFirstExtensionChannel; input < kStreamInputCount; ++input)
            items_.push_back(
                OfInput(HasFourTuners(type_) ? TableTag::SatelliteInput : TableTag::AsiInput, input));
    }

    // Inputs A and B are always of one kind, but each has its own standard.
    TableTag MainInputTag(int input) const {
        // Input 0 speaks for both, so B follows A's mode. Types whose inputs can't be exchanged
        // start as satellite, whatever their mode block says, and the type sets below may still
        // change that.
        const InputMode fitted = HasExchangeableInputs(type_) ? mode_.input[0].Mode() : InputMode::Satellite;
        if (HasMultiStandardTuners(type_) || fitted == InputMode::MultiStandard) {
            // With A on DVB-C and B on another standard, A gets CableInput and B TerrestrialInput.
            const bool cable = mode_.input[input].Standard() == InputStandardCode::DvbC;
            return cable ? TableTag::CableInput : TableTag::TerrestrialInput;
        }
        return HasOnlyAsiInputs(type_) || fitted == InputMode::Asi ? TableTag::AsiInput
                                                                   : TableTag::SatelliteInput;
    }

    TableTag MainOutputTag() const {
        if (HasOnlyAsiOutputs(type_))
            return TableTag::AsiOutput;
        return HasCofdmOutput(type_) ? TableTag::CofdmOutput : TableTag::RfOutput;
    }

    // Names are of no use to the card.
    void AddExtensionNames() {
        if (use_ == TableUse::Save && (HasFourRfOutputs(type_) || IsQuadTcCard(type_)))
            AddExtensionOutputs(TableTag::ExtensionNames);
    }

    // One request fetches the lists of all outputs.
    void AddLists(TableTag tag) { Reading() ? Add(tag) : AddOutputs(tag, kStreamOutputCount); }

    // Part and value stay 0, which means all outputs and all inputs.
    void Add(TableTag tag) { items_.push_back({tag}); }
    void AddExtensionOutputs(TableTag tag) { AddOutputs(tag, kStreamOutputCount, kFirstExtensionChannel); }
    // Stops before end, and OfOutput counts from 1: with first 2 and end 4, the parts are 3 and 4.
    void AddOutputs(TableTag tag, int end, int first = 0) {
        for (int output = first; output < end; ++output)
            items_.push_back(OfOutput(tag, output));
    }

    CardTypeCode type_;
    ModeBlock mode_;
    TableUse use_;
    std::vector<TableItem> items_;
};

}  // namespace

std::vector<TableItem> ConfigurationSequence(CardTypeCode type, const ModeBlock& mode, TableUse use) {
    return Sequence(type, mode, use).Build();
}

int LevelOutputCount(CardTypeCode type) {
    // With 0, TableExchange::Exchanged never reports all levels of such a card as exchanged.
    if (IsQuadTcCard(type))
        return 0;
    if (IsAvEncoderCard(type))
        return 1;
    return HasFourRfOutputs(type) ? kStreamOutputCount : kFirstExtensionChannel;
}

TableItem OutputLevelRecord(CardTypeCode type, int output) {
    // Extension outputs are RF even where the main ones are COFDM, which matches the tags that
    // AddRoutingCard gives cards with four RF outputs.
    const bool cofdm = HasCofdmOutput(type) && output < kFirstExtensionChannel;
    return OfOutput(cofdm ? TableTag::CofdmOutput : TableTag::RfOutput, output);
}

}  // namespace nexo
