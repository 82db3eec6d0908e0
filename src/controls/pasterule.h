#pragma once
// What a paste into a field takes, whichever way it comes: the desktop's paste keys (in each
// binding the desktop gives them) paste the clipboard, the middle button the selection (X11's).
// Each kind of field has one rule for it, used by every field of that kind; a refused paste
// leaves the field's text, cursor and selection as they were and gives the desktop's beep.
// User-interface thread only.
#include <functional>
#include <optional>

#include <QClipboard>
#include <QObject>
#include <QString>

class QLineEdit;
class QMimeData;
class QPoint;

namespace lumo {

// The address fields: the pasted text, trimmed of blanks and line ends around it, when it is
// one whole address (the model's parser) of at most maxLength characters; else nothing. An
// address copied from a list or a terminal often comes with a blank or a line end; one among
// other text, or one the field could only hold cut, is refused rather than turned into another.
std::optional<QString> PastedAddress(const QString& pasted, int maxLength);
// The path fields: the pasted text trimmed the same way, when one line of it is left that holds
// no control character (a NUL, which no path can hold, a tab, an escape ...: copied along with
// the text, never meant, and shown by the field as boxes); else nothing.
std::optional<QString> PastedPath(const QString& pasted);

// Whether the text holds a control character (a NUL, a line end, a tab, an escape ...).
bool HoldsControlCharacter(const QString& text);

// What a paste from that clipboard brings; nothing where the desktop has no such clipboard.
std::optional<QString> PastedText(QClipboard::Mode mode);
// Tests: the source answers in the desktop's place (an offscreen desktop has no selection); an
// empty one gives the desktop back.
void SetPasteSource(std::function<std::optional<QString>(QClipboard::Mode)> source);

// Takes every paste into a line edit, by the paste keys or the middle button, from the line
// edit's own code and hands what it brings to take. The keys count where they reach the field
// through the widget it takes the focus for (a combo box for its edit field). A read-only field
// takes no paste, as it takes no typing. The middle button's press does not move the cursor or
// drop the selection ahead of its paste, which may be refused. A text dropped from elsewhere is
// a paste at the place of the drop. A text the field would refuse at the drop (fits says no) is
// refused as soon as it is dragged over the field, so that its source is told before the drop
// that nothing will be taken (a source that moves its text deletes what it is told was moved);
// a field that takes no drops (acceptDrops), or has no fits, refuses every one, however it
// comes. A text an input method commits as typed is refused with the beep when it holds a
// control character, which no field takes pasted either. A child of the field.
class CPasteRoutes final : public QObject
{
public:
    // True when the text was taken.
    using Take = std::function<bool(const QString& pasted)>;
    // Whether take would take the text dropped where the field's text stands, none of it
    // selected; asked without a word to the user, while the text is only dragged.
    using Fits = std::function<bool(const QString& dropped)>;

    CPasteRoutes(QLineEdit* field, Take take, Fits fits = {});

    // The field shows the line edit's own menu of editing commands, its Paste by the rule too.
    void KeepStandardMenu() { m_standardMenu = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Paste(QClipboard::Mode mode);
    // True when the drag or drop was handled here (else the line edit's own code handles it).
    bool Drop(QEvent* event);
    // Whether the field takes dropped text at all, and this text is some.
    bool TakesDropOf(const QMimeData* data) const;
    void ShowStandardMenu(QPoint globalPos);

    QLineEdit* m_field;
    Take m_take;
    Fits m_fits;
    bool m_standardMenu = false;
    // Whether the text dragged over the field now fits: the source is asked for the text once
    // per drag, not at every move of the pointer.
    std::optional<bool> m_dragFits;
};

// An address field: a paste of one whole address replaces the field's text as one step that
// undo takes back and that the field hears of as typing; anything else is refused. The field
// takes no drops, which would bring text past the rule.
void UseAddressPasteRule(QLineEdit* field);
// A path field: the path goes in at the cursor, over the selection, as typing it would; a
// paste that leaves no path, or that the field could only hold cut, is refused. A drop goes by
// the same rule, and a text it refuses is refused while it is dragged.
CPasteRoutes* UsePathPasteRule(QLineEdit* field);

} // namespace lumo
