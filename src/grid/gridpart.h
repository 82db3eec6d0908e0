#pragma once
// What every part window of the grid holds: the control and the current settings, which the
// control points at another sheet's settings when the sheet changes.
namespace lumo {

class CGridCtrl;
class CGridInfo;

class CGridPartLink
{
public:
    virtual ~CGridPartLink() = default;
    void SetGridInfo(CGridCtrl* ctrl, CGridInfo* info)
    {
        m_ctrl = ctrl;
        m_GI = info;
    }
    CGridCtrl* GetCtrl() const { return m_ctrl; }
    CGridInfo* GetInfo() const { return m_GI; }

protected:
    // Painting is allowed once the grid is laid out and while the paint mode is on.
    bool CanPaint() const;

    CGridCtrl* m_ctrl = nullptr;
    CGridInfo* m_GI = nullptr;
};

} // namespace lumo
