#pragma once
// A picture with its colour table (the splash picture): loaded from the program's resources
// or a file, drawn whole or in part, stretched when the rectangles differ in size.
#include <QImage>
#include <QRect>
#include <QString>

class QPainter;

namespace lumo {

class CDib
{
public:
    // A resource path (":/...") or a file; false when it holds no picture.
    bool LoadResource(const QString& name);
    // Takes the picture; false for an empty one.
    bool Attach(const QImage& image);
    // The source defaults to the whole picture, the destination to the source; false without
    // a picture.
    bool Draw(QPainter& dc, const QRect* destination = nullptr,
              const QRect* source = nullptr) const;
    // Up to count entries of the colour table; the number read (0 for a picture without one).
    int GetColorTable(QRgb* entries, int count) const;
    void Free();

    bool IsNull() const { return m_image.isNull(); }
    QSize GetSize() const { return m_image.size(); }

private:
    QImage m_image;
};

} // namespace lumo
