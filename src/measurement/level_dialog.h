// The frame of the "Adjustment" windows: lists that edit a card's level bytes, and the buttons that read
// them from the card and write them to it. Close stores the lists; Escape doesn't.
#pragma once

#include "measurement/level_scale.h"
#include "ui/bindings.h"
#include "ui/context.h"
#include "ui/dialog.h"

namespace nexo {

class LevelDialog : public Dialog {
public:
    // Ends the write lock once its time is up, and sends the write that was pressed meanwhile.
    void Tick();

    // A write that still waits for the lock is sent first.
    void done(int result) override;

protected:
    // A card takes three seconds over a table of levels, and must get no other meanwhile.
    enum class WriteLock { None, AfterEachWrite };

    LevelDialog(Context& context, SlotId slot, WriteLock lock, QWidget* parent);

    // Between the card and the project. The unit has been identified before a read.
    virtual bool ReadLevels() = 0;
    virtual bool WriteLevels() = 0;

    // A list for one byte of the slot's records.
    QComboBox* MakeLevelList(const QString& name, const LevelScale& scale, Byte& level);
    // Rows beyond `rowsPerColumn` stand in a second column.
    static QGroupBox* LevelGroup(const QString& title, const std::vector<FormRow>& rows, int rowsPerColumn);

    void ShowLevels() { bindings_.Load(); }
    // A level that the user chose here, and that the store changes, is from then on the user's choice, which
    // every programming writes.
    bool Store() override;
    void showEvent(QShowEvent* event) override;

    CardRecord& Card() const { return context_.project.Card(slot_); }

    Context& context_;
    const SlotId slot_;
    const CardTypeCode type_;
    Bindings bindings_;

private:
    void ReadLevelsFromCard();
    void WriteLevelsToCard();
    void Send();
    Bytes LevelBytes() const;

    WriteLock lock_;
    bool writeLocked_ = false;
    bool writeRepeat_ = false;
    bool watchingEdits_ = false;
    bool edited_ = false;  // the user chose a level or typed since the window last showed the card's
    Milliseconds lockEnd_{};
    IdleTimer timer_;
};

}  // namespace nexo
