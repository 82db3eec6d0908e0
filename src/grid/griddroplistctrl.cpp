/*
 * Turns a cell's label into the rows of a drop-down list. ReadChoices splits the label and leaves
 * the numbers in m_values and the picture switch in m_showImages; ListMetrics and FillList read
 * that state, so they rely on ReadChoices having run first. FillList stores each row's number
 * under Qt::UserRole, where ItemValue finds it again.
 */
#include "grid/griddroplistctrl.h"

#include <algorithm>

#include <QIcon>
#include <QMouseEvent>

#include "platform/numtext.h"

namespace lumo {

bool SplitPairs(const QString& text, QStringList* names, QStringList* values)
{
    bool anyValue = false;
    QStringList lines = text.split(QLatin1Char('\n'));
    // split gives at least one piece, so this is valid even for empty text, which then yields no
    // rows. "A\nB\n" splits into A, B and an empty piece, and the empty one goes.
    lines.removeLast();
    for (const QString& line : lines) {
        const qsizetype cr = line.indexOf(QLatin1Char('\r'));
        if (cr < 0) {
            names->append(line);
            values->append(QStringLiteral("-1"));
        } else {
            names->append(line.left(cr));
            values->append(line.mid(cr));
            anyValue = true;
        }
    }
    return anyValue;
}

CGridLstCtrl::CGridLstCtrl(QWidget* parent) : CGridLstBox(parent)
{
    // Without tracking, Qt reports moves only while a button is held, and the selection would not
    // follow the pointer.
    setMouseTracking(true);
}

void CGridLstCtrl::mouseMoveEvent(QMouseEvent* event)
{
    if (QListWidgetItem* item = itemAt(event->position().toPoint())) {
        if (!item->isSelected())
            setCurrentItem(item);
    }
    CGridLstBox::mouseMoveEvent(event);
}

long CGridLstCtrl::ItemValue(QListWidgetItem* item) const
{
    // -1 marks a row without a value: the fourth such row reports 3.
    const int value = item->data(Qt::UserRole).toInt();
    return value == -1 ? row(item) : value;
}

QString CGridDropListCtrlType::GetName()
{
    return QStringLiteral("DropListCtrl");
}

const void* CGridDropListCtrlType::GetTypeId()
{
    // The address is the identity, the same on each call; the number stored there is not used.
    static const int id = 0;
    return &id;
}

CGridLstBox* CGridDropListCtrlType::MakeList(QWidget* parent)
{
    return new CGridLstCtrl(parent);
}

void CGridDropListCtrlType::ReadChoices(const QString& label, QStringList* choices)
{
    QStringList values;
    // SplitPairs appends, so choices of an earlier call must go first.
    choices->clear();
    m_showImages = SplitPairs(label, choices, &values);
    m_values.clear();
    for (const QString& v : values)
        m_values.push_back(TextToInt(v.toStdString()));
}

void CGridDropListCtrlType::ListMetrics(int* rowHeight, int* maxRows, int* extra) const
{
    // With pictures a height of 15 becomes 18 and then 19; without them it becomes 16.
    if (m_showImages)
        *rowHeight = std::max(*rowHeight, kMinImageRowHeight);
    *rowHeight += 1;
    *maxRows = kMaxRows;
    *extra = kExtraHeight;
}

void CGridDropListCtrlType::FillList(CGridLstBox* list, const QStringList& choices, QSize itemSize,
                                     const QString& cellText)
{
    list->setIconSize(m_showImages ? QSize(16, std::max(1, itemSize.height() - 2)) : QSize());
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The owner may have changed the choices: rows past the values read have none.
        const int value = i < static_cast<qsizetype>(m_values.size())
                              ? m_values[static_cast<std::size_t>(i)]
                              : -1;
        auto* item = new QListWidgetItem(choices[i], list);
        item->setSizeHint(itemSize);
        item->setData(Qt::UserRole, value);
        // A value that is no index into the images still stays with its row; only the picture is
        // left out.
        if (m_showImages && m_images && value >= 0 &&
            static_cast<std::size_t>(value) < m_images->size())
            item->setIcon(QIcon((*m_images)[static_cast<std::size_t>(value)]));
    }
    // Among rows with equal text the first is selected.
    const QList<QListWidgetItem*> found = list->findItems(cellText, Qt::MatchExactly);
    if (!found.isEmpty()) {
        list->setCurrentItem(found.front());
        list->scrollToItem(found.front());
    }
}

} // namespace lumo
