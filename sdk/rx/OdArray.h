// OdArray: a growable array with bounds-checked access. Indexing outside the
// array throws OdError_InvalidIndex instead of reading past the end.
#pragma once
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "sdk/rx/OdError.h"

// Wraps a std::vector behind a 32-bit size type. Element access by index goes through at(), which
// throws before touching storage, and insertAt and removeAt make their own check before changing
// anything. Raw pointers, iterators and vector() reach the same storage with no check. Growth can
// move the elements, so a pointer, reference or iterator taken earlier must be fetched again after
// appending, inserting or reserving.
template <class T>
class OdArray {
 public:
  using size_type = unsigned int;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  OdArray() = default;
  // Reserves room only, and the array stays empty: OdInt32Array(5) has size 0, while
  // OdInt32Array{5} picks the initializer list and holds the single value 5.
  explicit OdArray(size_type physicalLength) { m_v.reserve(physicalLength); }
  OdArray(std::initializer_list<T> init) : m_v(init) {}
  OdArray(const T* first, size_type count) : m_v(first, first + count) {}

  size_type size() const { return static_cast<size_type>(m_v.size()); }
  size_type length() const { return size(); }
  size_type logicalLength() const { return size(); }
  size_type physicalLength() const { return static_cast<size_type>(m_v.capacity()); }
  bool isEmpty() const { return m_v.empty(); }
  bool empty() const { return m_v.empty(); }

  T& operator[](size_type i) { return at(i); }
  const T& operator[](size_type i) const { return at(i); }
  T& at(size_type i) {
    if (i >= m_v.size()) throw OdError_InvalidIndex();
    return m_v[i];
  }
  const T& at(size_type i) const {
    if (i >= m_v.size()) throw OdError_InvalidIndex();
    return m_v[i];
  }
  const T& getAt(size_type i) const { return at(i); }
  OdArray& setAt(size_type i, const T& v) {
    at(i) = v;
    return *this;
  }
  T& first() { return at(0); }
  const T& first() const { return at(0); }
  // On an empty array size() - 1 wraps to 4294967295, which at() rejects, so this throws instead
  // of reading before the start. removeLast relies on the same wrap.
  T& last() { return at(size() - 1); }
  const T& last() const { return at(size() - 1); }

  // Appends and returns the index of the new element.
  size_type append(const T& v) {
    m_v.push_back(v);
    return size() - 1;
  }
  OdArray& append(const OdArray& other) {
    m_v.insert(m_v.end(), other.m_v.begin(), other.m_v.end());
    return *this;
  }
  void push_back(const T& v) { m_v.push_back(v); }
  OdArray& insertAt(size_type i, const T& v) {
    // An index equal to the size is allowed here and appends; removeAt has no element at that
    // place and refuses it.
    if (i > m_v.size()) throw OdError_InvalidIndex();
    m_v.insert(m_v.begin() + i, v);
    return *this;
  }
  OdArray& removeAt(size_type i) {
    if (i >= m_v.size()) throw OdError_InvalidIndex();
    m_v.erase(m_v.begin() + i);
    return *this;
  }
  OdArray& removeFirst() { return removeAt(0); }
  OdArray& removeLast() { return removeAt(size() - 1); }
  bool remove(const T& v) {
    // Removes the first match only; later duplicates stay and move down one place.
    auto it = std::find(m_v.begin(), m_v.end(), v);
    if (it == m_v.end()) return false;
    m_v.erase(it);
    return true;
  }
  void clear() { m_v.clear(); }
  OdArray& setLogicalLength(size_type n) {
    // Growing adds value-initialised elements (zero for numbers); shrinking destroys the tail.
    m_v.resize(n);
    return *this;
  }
  OdArray& resize(size_type n) { return setLogicalLength(n); }
  OdArray& resize(size_type n, const T& fill) {
    m_v.resize(n, fill);
    return *this;
  }
  OdArray& setPhysicalLength(size_type n) {
    // A length below the size drops the elements past it. reserve() does not shrink, so the
    // capacity is not reduced.
    if (n < m_v.size()) m_v.resize(n);
    m_v.reserve(n);
    return *this;
  }
  void reserve(size_type n) { m_v.reserve(n); }
  bool contains(const T& v) const { return std::find(m_v.begin(), m_v.end(), v) != m_v.end(); }
  bool find(const T& v, size_type& index, size_type start = 0) const {
    // When nothing matches, index keeps its old value, so test the result first. A start at or
    // past the end finds nothing.
    for (size_type i = start; i < size(); ++i)
      if (m_v[i] == v) {
        index = i;
        return true;
      }
    return false;
  }
  void reverse() { std::reverse(m_v.begin(), m_v.end()); }

  T* asArrayPtr() { return m_v.data(); }
  const T* asArrayPtr() const { return m_v.data(); }
  const T* getPtr() const { return m_v.data(); }
  T* data() { return m_v.data(); }
  const T* data() const { return m_v.data(); }
  iterator begin() { return m_v.begin(); }
  iterator end() { return m_v.end(); }
  const_iterator begin() const { return m_v.begin(); }
  const_iterator end() const { return m_v.end(); }

  bool operator==(const OdArray& o) const { return m_v == o.m_v; }
  bool operator!=(const OdArray& o) const { return m_v != o.m_v; }

  std::vector<T>& vector() { return m_v; }
  const std::vector<T>& vector() const { return m_v; }

 private:
  std::vector<T> m_v;
};

using OdUInt8Array = OdArray<OdUInt8>;
using OdInt32Array = OdArray<OdInt32>;
using OdInt16Array = OdArray<OdInt16>;
using OdDoubleArray = OdArray<double>;
using OdBinaryData = OdArray<OdUInt8>;
class OdString;
using OdStringArray = OdArray<OdString>;
