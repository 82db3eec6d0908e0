#pragma once
// The built-in cell types that the control registers after the normal type: drop list (1),
// check box (2) and arrow (3). Their drawing and input come with their own cell types; here
// they carry their names and the flags the control reads.
#include "grid/gridcelltype.h"

namespace lumo {

class CGridDropListType : public CGridCellType
{
public:
    QString GetName() override;
    const void* GetTypeId() override;
};

class CGridCheckBoxType : public CGridCellType
{
public:
    CGridCheckBoxType();
    QString GetName() override;
    const void* GetTypeId() override;
};

class CGridArrowType : public CGridCellType
{
public:
    CGridArrowType();
    QString GetName() override;
    const void* GetTypeId() override;
};

} // namespace lumo
