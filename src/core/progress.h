// Where a long operation reports how far it is: a status text and a bar.
#pragma once

#include <QString>

#include <algorithm>
#include <limits>

namespace nexo {

// Used as it is, it shows nothing; windows and tests override Changed().
class Progress {
public:
    virtual ~Progress() = default;

    // Empties the bar and lifts the limit.
    void Start(int maximum = 100, int stepSize = 10) {
        maximum_ = maximum;
        stepSize_ = stepSize;
        limit_ = kNoLimit;
        SetPosition(0);
    }

    void SetText(const QString& text) {
        text_ = text;
        Changed();
    }

    void SetPosition(int position) {
        position_ = std::clamp(position, 0, maximum_);
        Changed();
    }
    void SetStepSize(int stepSize) { stepSize_ = stepSize; }
    void Step() { SetPosition(position_ + stepSize_); }
    void Finish() { SetPosition(maximum_); }

    // A run over several cards gives each its share of the bar: the steps of one card, whose number the
    // run doesn't know, stop at the limit.
    void SetLimit(int limit) { limit_ = limit; }
    int Limit() const { return limit_; }
    void StepProgressBelow() {
        if (position_ < limit_)
            Step();
    }

    const QString& Text() const { return text_; }
    int Position() const { return position_; }
    int Maximum() const { return maximum_; }

protected:
    virtual void Changed() {}

private:
    static constexpr int kNoLimit = std::numeric_limits<int>::max();

    QString text_;
    int position_ = 0;
    int maximum_ = 100;
    int stepSize_ = 10;
    int limit_ = kNoLimit;
};

}  // namespace nexo
