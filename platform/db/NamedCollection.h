#pragma once
// Items of a collection found by name or by position, names matched as the
// layer matches every table and column name: without regard to case,
// full-width letters included (SameName).
//
// Internal to the database layer.
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/db/Engine.h"
#include "platform/db/JetErrors.h"

namespace vb::dbcore {

// The positions of a fixed list of names (a recordset's columns), folded
// once when the first name is asked for; a name asked for is folded a character at a
// time as it is compared, never copied. Each position also remembers the
// text it was last found by, so a loop reading the same fields by name row
// after row finds them by that text's address.
class NameIndex {
public:
    NameIndex() = default;
    explicit NameIndex(const QStringList& names);
    // The first position holding `name`, -1 when none does.
    int find(const QString& name) const;

private:
    void fold() const;
    int firstFolded(const QString& name) const;

    QStringList names_;
    mutable QStringList folded_;
    mutable std::vector<int> firstOfName_; // by position: the first position of the same name
    mutable QStringList askedAs_;      // by position: the last text that found it
};

// The item of a collection at a 0-based position; 3265 when there is none.
template <class Item>
const Item& ItemAt(Api api, const std::vector<Item>& items, int index)
{
    if (index < 0 || index >= static_cast<int>(items.size()))
        FailItemNotFound(api, QString::number(index));
    return items[static_cast<size_t>(index)];
}

// The first item of a collection whose name (`nameOf(item)`) is `name`;
// 3265 when there is none.
template <class Item, class NameOf>
const Item& ItemNamed(Api api, const std::vector<Item>& items, const QString& name, NameOf&& nameOf)
{
    for (const Item& item : items)
        if (SameName(nameOf(item), name))
            return item;
    FailItemNotFound(api, name);
}

} // namespace vb::dbcore
