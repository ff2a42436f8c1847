// The fields of one analogue program and of one digital packet: all that differs between the two editors.
#pragma once

#include "databases/satellites/satellite_database.h"
#include "ui/bindings.h"
#include "ui/context.h"

namespace nexo {

// Shown where FitsSatelliteFile refuses a text.
inline constexpr auto kSeparatorInText = "The character '#' is not allowed!";

// Texts and limits in which the two editors differ. The lengths named in the prompts are mere
// text; the limits applied are SatelliteFolder::kMaxNameLength and ProgramName::kMaxLength, so a
// change there needs new prompts too.
struct EditorTraits {
    const char* title;
    const char* listTitle;
    const char* newSatellitePrompt;
    const char* renamePrompt;
    const char* newProgramPrompt;
    const char* otherProgramsWarning;  // before deleting a satellite
    int maxPrograms;
    // Whether the form can be used while an open satellite has no programs. In the digital form
    // the standard checked then is passed on to a new satellite's first program.
    bool enabledWithoutProgram;
};

// Holds the edits and radio groups that both forms share. The helpers bind to the field they are
// given by reference, so it must be part of a record that lives as long as the form.
class ProgramForm : public QWidget {
public:
    void FocusFrequency();

protected:
    explicit ProgramForm(Prompter& prompter) : prompter_(prompter) {}

    QLineEdit* NameEdit(ProgramName& name);
    QLineEdit* FrequencyEdit(FixedText<6>& frequency);
    QGroupBox* BandGroup(BandCode& band);

    // An edit that refuses what the file can't hold.
    template <std::size_t N>
    QLineEdit* TextEdit(const QString& name, FixedText<N>& field) {
        // The edit limits the length while typing; whether the file can hold the text is checked
        // when it is stored.
        QLineEdit* edit = MakeEdit(name, field.kMaxLength);
        return bindings_.AddEdit(
            edit, [&field] { return field.Text(); },
            [=, this, &field](const QString& text) { return StoreText(edit, text, field); });
    }

    // On refusal the field keeps its value, and the edit shows that value again.
    template <std::size_t N>
    bool StoreText(QLineEdit* edit, const QString& text, FixedText<N>& field) {
        if (!FitsSatelliteFile(text))
            return Refuse(edit, kSeparatorInText, field.Text());
        field.Set(text);
        return true;
    }

    // An unknown code shows as the first choice, and is stored as that choice's code.
    template <typename Code>
    QGroupBox* RadioGroup(const QString& name, const QString& title, const Choices& choices, Code& code) {
        // The code passes through int, so AddRadioGroup works for any enumeration without being a
        // template.
        return AddRadioGroup(
            name, title, choices, [&code] { return static_cast<int>(code); },
            [&code](int value) { code = static_cast<Code>(value); });
    }

    // Says why, and leaves the user in the edit with the given text. Always false.
    bool Refuse(QLineEdit* edit, const QString& reason, const QString& text);

    Prompter& prompter_;
    Bindings bindings_;

private:
    QGroupBox* AddRadioGroup(const QString& name, const QString& title, const Choices& choices,
                             const std::function<int()>& get, const std::function<void(int)>& set);

    QLineEdit* frequency_ = nullptr;
};

class AnalogProgramForm : public ProgramForm {
public:
    using Program = SatAnalogProgramRecord;

    // The editor works on kPrograms and looks at kOtherPrograms only to warn before a satellite is
    // deleted.
    static constexpr auto kPrograms = &SatelliteDatabase::analog;
    static constexpr auto kOtherPrograms = &SatelliteDatabase::digital;
    static constexpr EditorTraits kTraits{
        .title = "Edit the analog satellite programs",
        .listTitle = "Programs of the selected satellite",
        .newSatellitePrompt = "Please enter the name of the satellite (max. 15 character):",
        .renamePrompt = "Please enter the name of the new satellite (max. 15 character):",
        .newProgramPrompt = "Please enter the program name (max. 20 character):",
        .otherProgramsWarning = "This SAT-File still contains digital programs!\n\n",
        .maxPrograms = 100,
        .enabledWithoutProgram = false,
    };

    explicit AnalogProgramForm(const Context& context);

    // The values of an added program, and of a new satellite's first one.
    static Program NewProgram();
    static Program FirstProgram() { return NewProgram(); }

    void Show(const Program& program);
    // Nothing when a value was refused.
    std::optional<Program> Take();

private:
    QLineEdit* CarrierEdit(int index);

    // Working copy behind the fields; the database changes only when the editor puts the result of
    // Take into it.
    Program program_;
};

// Unlike the analogue form it has fields outside bindings_: the ids with their switchable format,
// and the standard and the rate, where DVB-S2 forces the rate to "auto". Show and Take have to
// handle these one by one.
class DigitalPacketForm : public ProgramForm {
public:
    using Program = SatDigitalPacketRecord;

    static constexpr auto kPrograms = &SatelliteDatabase::digital;
    static constexpr auto kOtherPrograms = &SatelliteDatabase::analog;
    static constexpr EditorTraits kTraits{
        .title = "Edit the digital satellite programs",
        .listTitle = "Program packets of the selected satellite",
        .newSatellitePrompt = "Please enter the name of the satellite (max. 15 characters):",
        .renamePrompt = "Please enter the name of the new satellite (max. 15 characters):",
        .newProgramPrompt = "Please enter the program name (max. 20 characters):",
        .otherProgramsWarning = "This SAT-File still contains analog programs!\n\n",
        .maxPrograms = 150,
        .enabledWithoutProgram = true,
    };

    explicit DigitalPacketForm(const Context& context);

    static Program NewProgram();
    // Not static, as it reads the standard checked in the form.
    Program FirstProgram() const;

    void Show(const Program& packet);
    std::optional<Program> Take();

private:
    QLineEdit* IdEdit(const QString& name, FixedText<6>& id);
    QGroupBox* StreamNamesGroup();
    void ShowStandard();
    void SwitchIdFormat();
    void ShowIdFormatButton();

    // Refers to the project's own setting, so SwitchIdFormat changes it beyond this form, and the
    // setting must outlive the form.
    bool& hexDisplay_;
    Program packet_;
    // Kept apart from bindings_, so that SwitchIdFormat can store and load the ids without
    // touching the other fields.
    Bindings ids_;
    QComboBox* viterbiRate_;
    QRadioButton* dvbS_;
    QRadioButton* dvbS2_;
    QPushButton* idFormat_;
};

}  // namespace nexo
