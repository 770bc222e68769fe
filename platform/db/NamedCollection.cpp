#include "platform/db/NamedCollection.h"

namespace vb::dbcore {

NameIndex::NameIndex(const QStringList& names) : names_(names) {}

// Most recordsets are read by position only (a count, a check that a row is
// there): the names are folded when the first is asked for.
void NameIndex::fold() const
{
    if (folded_.size() == names_.size())
        return;
    askedAs_ = QStringList(names_.size(), QString());
    folded_.reserve(names_.size());
    for (const QString& n : names_)
        folded_ << FoldName(n);
    firstOfName_.reserve(static_cast<size_t>(names_.size()));
    for (const QString& n : names_)
        firstOfName_.push_back(firstFolded(n));
}

int NameIndex::find(const QString& name) const
{
    fold();
    // A text kept here is shared, so whoever changes theirs gets a copy:
    // the same address and length is the same text.
    if (!name.isEmpty()) {
        for (int i = 0; i < askedAs_.size(); ++i)
            if (askedAs_[i].constData() == name.constData() && askedAs_[i].size() == name.size())
                return i;
    }
    const int stored = static_cast<int>(names_.indexOf(name));
    const int at = stored >= 0 ? firstOfName_[static_cast<size_t>(stored)] : firstFolded(name);
    if (at >= 0)
        askedAs_[at] = name;
    return at;
}

// FoldName folds a character at a time (its length stays), so a name is
// compared with the folded names as it is read; only a character outside
// the basic plane needs the folded copy.
int NameIndex::firstFolded(const QString& name) const
{
    for (int i = 0; i < folded_.size(); ++i) {
        const QString& f = folded_[i];
        if (f.size() != name.size())
            continue;
        qsizetype k = 0;
        for (; k < name.size(); ++k) {
            const QChar c = name[k];
            if (c.isSurrogate())
                return static_cast<int>(folded_.indexOf(FoldName(name)));
            if (QChar::toCaseFolded(c.unicode()) != f[k].unicode())
                break;
        }
        if (k == name.size())
            return i;
    }
    return -1;
}

} // namespace vb::dbcore
