// A state lamp. Each state has its own sign and description, so nothing depends on colour alone.
#pragma once

#include <QWidget>

namespace nexo {

enum class LampState { Dark, Unknown, Good, Warning, Fault, SwitchedOff };

class Lamp : public QWidget {
    Q_OBJECT

public:
    // `subject` is what the lamp reports on, e.g. "Channel A".
    explicit Lamp(const QString& subject = {}, QWidget* parent = nullptr);

    LampState State() const { return state_; }
    void SetState(LampState state);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString subject_;
    LampState state_ = LampState::Dark;
};

}  // namespace nexo
