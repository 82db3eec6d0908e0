#pragma once
// A row of status lamps: a read-only strip on the button face that paints each lamp as a
// filled circle with its digit, in the lamp's colour (or the variant of it that stands apart
// on this palette, ShownLampColor) inside a ring that shows on the button face, and the
// separator as a dot. What to show comes as (code, colour) pairs (lamps.h).
#include <QFrame>
#include <QRectF>

#include "editing/lamps.h"

namespace lumo {

class CLampStrip : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kLampFontPoints = 12;

    explicit CLampStrip(QWidget* parent = nullptr);
    ~CLampStrip() override;

    void Clear();
    void Append(std::uint16_t code, COLORREF color);
    void SetLamps(const LampRow& lamps);
    const LampRow& GetLamps() const { return lamps_; }

    // Where the lamp or separator at index is painted (the circle, or the dot); empty past the
    // end.
    QRectF LampRect(std::size_t index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int LampWidth() const;
    int SeparatorWidth() const;
    int ContentWidth(std::size_t lampCount, std::size_t separators) const;
    int Diameter() const;

    LampRow lamps_;
};

// The lamp font for a page of that font: 12 points, more when the page's own font is larger
// than the usual 9 points, so the lamps keep their proportion to the text.
QFont LampFont(const QFont& pageFont);

} // namespace lumo
