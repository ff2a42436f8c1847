// A label with colours and a font of its own, for headings, values and state texts.
#pragma once

#include <QLabel>

#include <optional>

namespace nexo {

// A label that sizes itself as QLabel does, and keeps its size until QLabel would work it out again, but
// with each text laid out once. Rich, selectable and empty texts are sized by QLabel itself.
class TextLabel : public QLabel {
public:
    explicit TextLabel(const QString& text = {}, QWidget* parent = nullptr) : QLabel(text, parent) {}

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What QLabel works its size out anew for, when it changes.
    struct Shown {
        QString text;
        Qt::Alignment alignment;
        bool wordWrap;
        int indent;
        int margin;
        Qt::TextFormat format;
        const QWidget* buddy;

        bool operator==(const Shown&) const = default;
    };

    Shown Now() const;
    bool Measured() const { return measuredFor_ && *measuredFor_ == Now(); }
    void Measure() const;
    QSize SizeForWidth(int width) const;

    mutable std::optional<Shown> measuredFor_;  // empty while QLabel sizes the label
    mutable QSize hint_;
    mutable QSize minimumHint_;
    mutable QSizePolicy measuredPolicy_;
};

class CLabel : public TextLabel {
    Q_OBJECT

public:
    explicit CLabel(const QString& text = {}, QWidget* parent = nullptr);

    // An invalid colour, {}, gives back the palette's.
    void SetTextColor(const QColor& color);
    void SetBkColor(const QColor& color);
    void SetFontBold(bool bold);
    void SetFontUnderline(bool underline);

    // Makes a click open the text as a web address.
    void MakeLink();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void SetColor(QPalette::ColorRole role, const QColor& color);

    bool isLink_ = false;
};

// A bold label.
CLabel* MakeHeading(const QString& text);

}  // namespace nexo
