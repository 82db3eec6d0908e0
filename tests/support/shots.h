#pragma once
// Pictures for a person to look at: with LUMO_SHOTS_DIR set to a directory, a test saves what it
// drew there as <name>.png; without it the test only checks that drawing works. Shot tests that
// run at several font sizes take the point size as their parameter (0: the normal font).
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace lumo::test {

inline void SaveShot(const QPixmap& picture, const QString& name)
{
    ASSERT_FALSE(picture.isNull());
    if (const QByteArray dir = qgetenv("LUMO_SHOTS_DIR"); !dir.isEmpty())
        picture.save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Draws the window after what is posted to it has been delivered.
inline QPixmap Shoot(QWidget& window, const QString& name)
{
    QCoreApplication::processEvents();
    QPixmap picture = window.grab();
    SaveShot(picture, name);
    return picture;
}

// The application font at a point size for as long as this lives; 0 leaves it as it is.
class ApplicationFontSize
{
public:
    explicit ApplicationFontSize(int points) : saved_(QApplication::font())
    {
        if (points > 0) {
            QFont font = saved_;
            font.setPointSize(points);
            QApplication::setFont(font);
        }
    }
    ~ApplicationFontSize() { QApplication::setFont(saved_); }
    ApplicationFontSize(const ApplicationFontSize&) = delete;
    ApplicationFontSize& operator=(const ApplicationFontSize&) = delete;

private:
    QFont saved_;
};

// Names the cases of a test run at several font sizes.
inline std::string FontCaseName(const ::testing::TestParamInfo<int>& info)
{
    return info.param == 0 ? std::string("NormalFont") : "Points" + std::to_string(info.param);
}

} // namespace lumo::test
