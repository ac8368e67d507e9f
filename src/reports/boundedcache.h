#pragma once

#include <QHash>
#include <QtGlobal>

// Results kept by the inputs that made them, so a changed input simply misses
// and a stale result can never be found. When full it starts again from empty:
// the pages ask for a few hundred entries, far below the limit, so only an
// endless stream of new inputs ever reaches it.
template <class Key, class Value> class BoundedCache
{
public:
    explicit BoundedCache(qsizetype capacity) : m_capacity(capacity) {}

    // The value kept for key, made by make() first when there is none.
    // A copy: the values are implicitly shared, and a reference into the
    // table would not outlive the next insertion.
    template <class Make> Value value(const Key& key, Make make)
    {
        if (const auto found = m_entries.constFind(key); found != m_entries.constEnd())
            return *found;
        if (m_entries.size() >= m_capacity)
            m_entries.clear();
        return *m_entries.insert(key, make());
    }

    qsizetype size() const { return m_entries.size(); }

private:
    qsizetype m_capacity;
    QHash<Key, Value> m_entries;
};
