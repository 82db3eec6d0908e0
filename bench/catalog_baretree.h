#pragma once
// The plain Qt way to show a catalog file, the peer that the program's own catalog loading is
// measured against: read the file and parse it with the XML library the program uses, then
// fill a QTreeWidget with an item for every shown NODE (its NAME as the text), nested as in
// the file, put together outside the tree and handed to it at once, opened where the file
// says. No devices, logins, settings or pictures: the least any program showing the file does.
#include <string>

#include <QList>
#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <tinyxml2.h>

namespace lumo::bench {
namespace baretree {

inline const char* ChildText(const tinyxml2::XMLElement& node, const char* name)
{
    const tinyxml2::XMLElement* child = node.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

inline void AddNodes(const tinyxml2::XMLElement& parent, QTreeWidgetItem* parentItem,
                     QList<QTreeWidgetItem*>& topLevel, QList<QTreeWidgetItem*>& expanded)
{
    for (const tinyxml2::XMLElement* node = parent.FirstChildElement("NODE"); node;
         node = node->NextSiblingElement("NODE")) {
        if (std::string(ChildText(*node, "VISIBLE")) != "1")
            continue;
        auto* item = new QTreeWidgetItem(QStringList{QString::fromUtf8(ChildText(*node, "NAME"))});
        if (parentItem)
            parentItem->addChild(item);
        else
            topLevel.append(item);
        if (std::string(ChildText(*node, "EXPANDED")) == "1")
            expanded.append(item);
        AddNodes(*node, item, topLevel, expanded);
    }
}

} // namespace baretree

// Fills tree from the catalog file at path; false when it could not be read.
inline bool FillTreeFromCatalogFile(QTreeWidget& tree, const std::string& path)
{
    tinyxml2::XMLDocument document(true, tinyxml2::COLLAPSE_WHITESPACE);
    if (document.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* catalog = document.FirstChildElement("CATALOG");
    if (!catalog)
        return false;
    QList<QTreeWidgetItem*> topLevel;
    QList<QTreeWidgetItem*> expanded;
    baretree::AddNodes(*catalog, nullptr, topLevel, expanded);
    tree.addTopLevelItems(topLevel);
    for (QTreeWidgetItem* item : expanded)
        item->setExpanded(true);
    return true;
}

} // namespace lumo::bench
