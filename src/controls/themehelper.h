#pragma once
// Draws the parts of the "Button" theme class (push button, radio button, check box, group box)
// with the widget's style. Every drawing call reports whether it drew; the caller draws the
// classic look otherwise.
#include <QPointer>
#include <QRect>

class QPainter;
class QWidget;

namespace lumo {

// Parts and states of the "Button" class, as the pages pass them.
inline constexpr int BP_PUSHBUTTON = 1;
inline constexpr int BP_RADIOBUTTON = 2;
inline constexpr int BP_CHECKBOX = 3;
inline constexpr int BP_GROUPBOX = 4;
// Push button: normal, hot, pressed, disabled, defaulted.
inline constexpr int PBS_NORMAL = 1;
inline constexpr int PBS_HOT = 2;
inline constexpr int PBS_PRESSED = 3;
inline constexpr int PBS_DISABLED = 4;
inline constexpr int PBS_DEFAULTED = 5;
// Radio buttons and check boxes: four states (normal, hot, pressed, disabled) unchecked, then
// four checked, then (check boxes) four mixed.
inline constexpr int CBS_UNCHECKEDNORMAL = 1;
inline constexpr int CBS_CHECKEDNORMAL = 5;
inline constexpr int CBS_MIXEDNORMAL = 9;
inline constexpr int GBS_NORMAL = 1;
inline constexpr int GBS_DISABLED = 2;

class CThemeHelper
{
public:
    CThemeHelper() = default;

    // The style is always there; Load only records that drawing may start.
    bool Load();
    // Opens the "Button" class for the window (its style and palette).
    bool Open(QWidget* window);
    bool Init(QWidget* window) { return Load() && Open(window); }
    // After a style change: close, load and open again.
    bool Reopen(QWidget* window);
    void Close();
    void Unload();

    bool IsAppThemed() const { return loaded_; }
    bool IsThemeOpen() const { return open_ && window_; }

    // Draws the part on rect grown by one pixel on every side, clipped to clip when it is not
    // empty. False (nothing drawn) without an open theme or for a part it does not know.
    bool DrawBackground(QPainter& painter, int part, int state, const QRect& rect,
                        const QRect& clip = {}) const;

private:
    bool loaded_ = false;
    bool open_ = false;
    QPointer<QWidget> window_;
};

} // namespace lumo
