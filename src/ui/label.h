// A label with colours and a font of its own, for headings, values and state texts.
#pragma once

#include <QLabel>

namespace nexo {

class CLabel : public QLabel {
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
