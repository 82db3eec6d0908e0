#include "grid/gridtab.h"

#include <QFontMetrics>
#include <QPainter>

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"

namespace lumo {

CGridTab::CGridTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_TABS));
}

int CGridTab::AddTab(const QString& label, long id)
{
    if (GetTabCount() >= kMaxTabs)
        return 1;
    m_tabs.push_back({label, id, QFontMetrics(font()).horizontalAdvance(label) + 12});
    return 0;
}

int CGridTab::SetCurrentTab(long id)
{
    for (std::size_t i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].id == id) {
            m_current = static_cast<int>(i);
            update();
            return 0;
        }
    }
    return 1;
}

void CGridTab::paintEvent(QPaintEvent*)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    p.fillRect(rect(), ToQColor(GridSysBtnFace()));
    int x = 0;
    for (std::size_t i = 0; i < m_tabs.size() && x < width(); ++i) {
        const QRect r(x, 0, m_tabs[i].width, height() - 1);
        if (static_cast<int>(i) == m_current)
            p.fillRect(r, Qt::white);
        p.setPen(Qt::black);
        p.drawRect(r);
        p.drawText(r, Qt::AlignCenter, m_tabs[i].label);
        x += m_tabs[i].width;
    }
}

} // namespace lumo
