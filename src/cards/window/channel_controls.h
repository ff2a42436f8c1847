// Makes the controls that most card windows have for a channel, each bound to its field of the record.
// They are stored in the order in which they are made.
#pragma once

#include "cards/window/value_fields.h"
#include "core/project/number_text.h"
#include "ui/bindings.h"
#include "ui/context.h"

namespace nexo {

class ChannelControls {
public:
    ChannelControls(Context& context, SlotId slot, Channel channel, Bindings& bindings)
        : context_(context),
          slot_(slot),
          channel_(channel),
          fields_(context.project.Card(slot)[channel]),
          bindings_(bindings) {}

    // The input comes from the satellite database, so these can be edited only in service mode.
    QLabel* ProgramNameLabel() const;
    QLineEdit* SatIfFrequency() const;
    QComboBox* Input() const;
    QLineEdit* InputSymbolRate() const;
    QComboBox* CodeRate() const;

    // Of a terrestrial or cable tuner.
    QLineEdit* InputFrequency() const;

    QLabel* OutputChannel() const;
    // Editable for a free channel, and in service mode. Storing renames the channel after its frequency.
    // Some windows show a second decimal while in service mode: "474,00".
    enum class ServiceDecimal { None, Shown };
    QLineEdit* OutputFrequency(ServiceDecimal serviceDecimal = ServiceDecimal::None) const;
    QCheckBox* Active(const QString& text) const;
    // The radio buttons "spectrumNormal" and "spectrumInverted".
    QWidget* Spectrum() const;
    QComboBox* OutputSymbolRate(LeadingZeros zeros = LeadingZeros::ShowUsualRate) const;
    QComboBox* Modulation() const;

    // On storing, clears the flags that mean nothing to this card. The LNC power, the off switch and, where
    // it lives in the flags, the SAT input of a card that takes one always stay.
    void ClearFlagsExcept(std::initializer_list<ChannelFlag> kept) const;

private:
    template <typename Widget>
    Widget* ForService(Widget* widget) const {
        widget->setEnabled(context_.settings.serviceMode);
        return widget;
    }

    Context& context_;
    SlotId slot_;
    Channel channel_;
    ChannelFields fields_;
    Bindings& bindings_;
};

// For an RF output whose channel is chosen in a combo beside an edit of its frequency, as on the Quad-R and
// router cards. A channel of the plan gives the frequency, which can then not be edited; any other item
// frees the edit.
void LinkChannelToFrequency(QObject* owner, const ProjectData& project, QComboBox* channel,
                            QLineEdit* frequency);
// A stored name that the list lacks, "free" among them, selects the last item.
void SelectStoredChannel(QComboBox* channel, const ChannelFields& fields);

}  // namespace nexo
