#pragma once
// The sheet tab strip (section 7) at the bottom left: one tab per sheet the owner adds.
#include <vector>

#include <QString>
#include <QWidget>

#include "grid/gridpart.h"

namespace lumo {

class CGridTab : public QWidget, public CGridPartLink
{
    Q_OBJECT

public:
    static constexpr int kMaxTabs = 64;

    explicit CGridTab(QWidget* parent = nullptr);

    // 1 when the strip already holds kMaxTabs tabs.
    int AddTab(const QString& label, long id);
    int GetTabCount() const { return static_cast<int>(m_tabs.size()); }
    // 1 when no tab has the identifier.
    int SetCurrentTab(long id);
    int GetCurrentTab() const { return m_current; }
    void Update() { update(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Tab
    {
        QString label;
        long id = 0;
        int width = 0;
    };
    std::vector<Tab> m_tabs;
    int m_current = 0;
};

} // namespace lumo
