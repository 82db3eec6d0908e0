/*
 * Names the built-in cell types and gives them ids: GetTypeId returns the address of a static
 * local to that method, so types are told apart by address, and the stored 0 carries no meaning.
 */
#include "grid/gridbuiltintypes.h"

namespace lumo {

QString CGridDropListType::GetName()
{
    return QStringLiteral("DropList");
}

const void* CGridDropListType::GetTypeId()
{
    static const int id = 0;
    return &id;
}

CGridCheckBoxType::CGridCheckBoxType()
{
    m_editorFlag = 0;
    m_canOverflow = 0;
}

QString CGridCheckBoxType::GetName()
{
    return QStringLiteral("CheckBox");
}

const void* CGridCheckBoxType::GetTypeId()
{
    static const int id = 0;
    return &id;
}

CGridArrowType::CGridArrowType()
{
    m_editorFlag = 0;
}

QString CGridArrowType::GetName()
{
    return QStringLiteral("Side Arrows");
}

const void* CGridArrowType::GetTypeId()
{
    static const int id = 0;
    return &id;
}

} // namespace lumo
