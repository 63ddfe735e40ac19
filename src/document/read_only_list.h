/*
 * Wraps a vector of unique_ptr so that callers can walk and index it but receive only const
 * pointers to the items. The list holds just a pointer to the owner's vector, so it is cheap to
 * copy and reflects later changes to that vector. Its iterator wraps the vector's own and unwraps
 * the unique_ptr on each access, so it follows the vector's rules on invalidation.
 */
#pragma once
// A list the document owns, seen from outside: its items are const, so a
// reader cannot change a key or an outline behind the document's back.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace morva {

template <class T>
class ReadOnlyList {
    using Items = std::vector<std::unique_ptr<T>>;

public:
    // Dereferencing gives a const T * by value. Handing out the vector's elements directly would
    // not be enough, since a const unique_ptr<T> still leads to a mutable T.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = const T *;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = const T *;

        // A default-constructed iterator belongs to no list; assign it from begin() or end()
        // before using it.
        const_iterator() = default;
        explicit const_iterator(typename Items::const_iterator at) : m_at(at) {}
        const T *operator*() const { return m_at->get(); }
        const T *operator[](difference_type n) const { return m_at[n].get(); }
        const_iterator &operator++() { ++m_at; return *this; }
        const_iterator operator++(int) { return const_iterator(m_at++); }
        const_iterator &operator--() { --m_at; return *this; }
        const_iterator operator--(int) { return const_iterator(m_at--); }
        const_iterator &operator+=(difference_type n) { m_at += n; return *this; }
        const_iterator &operator-=(difference_type n) { m_at -= n; return *this; }
        // The iterator is taken by value, so the += changes a copy and the caller's iterator stays
        // put.
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b) { return a.m_at - b.m_at; }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_at == b.m_at; }
        friend bool operator!=(const const_iterator &a, const const_iterator &b) { return a.m_at != b.m_at; }
        friend bool operator<(const const_iterator &a, const const_iterator &b) { return a.m_at < b.m_at; }
        friend bool operator>(const const_iterator &a, const const_iterator &b) { return a.m_at > b.m_at; }
        friend bool operator<=(const const_iterator &a, const const_iterator &b) { return a.m_at <= b.m_at; }
        friend bool operator>=(const const_iterator &a, const const_iterator &b) { return a.m_at >= b.m_at; }

    private:
        typename Items::const_iterator m_at;
    };
    using iterator = const_iterator;
    using value_type = const T *;
    using size_type = std::size_t;

    // Keeps the address of items and copies nothing, so the vector must outlive this list and its
    // iterators.
    explicit ReadOnlyList(const Items &items) : m_items(&items) {}
    const_iterator begin() const { return const_iterator(m_items->begin()); }
    const_iterator end() const { return const_iterator(m_items->end()); }
    std::size_t size() const { return m_items->size(); }
    bool empty() const { return m_items->empty(); }
    // Does no range check: i must be below size().
    const T *operator[](std::size_t i) const { return (*m_items)[i].get(); }
    // Throws std::out_of_range for a bad index, as the vector's own at() does.
    const T *at(std::size_t i) const { return m_items->at(i).get(); }
    // Like back(), this needs a list that is not empty; check empty() first.
    const T *front() const { return m_items->front().get(); }
    const T *back() const { return m_items->back().get(); }

private:
    const Items *m_items;
};

} // namespace morva
