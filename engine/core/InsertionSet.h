// A set that iterates like the registries of the game expect: in insertion order,
// except that an entry added after removals takes the slot of the most recently
// removed entry. Order depends only on slots, never on hash values.
#pragma once
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tw {

template <class T, class Hash = std::hash<T>>
class InsertionSet {
 public:
  bool Add(const T& value) {
    if (index_.count(value)) return false;
    size_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
      slots_[slot] = value;
    } else {
      slot = slots_.size();
      slots_.emplace_back(value);
    }
    index_.emplace(value, slot);
    return true;
  }

  bool Remove(const T& value) {
    auto it = index_.find(value);
    if (it == index_.end()) return false;
    slots_[it->second].reset();
    free_.push_back(it->second);
    index_.erase(it);
    return true;
  }

  bool Contains(const T& value) const { return index_.count(value) != 0; }
  size_t Count() const { return index_.size(); }
  bool Empty() const { return index_.empty(); }

  // A full clear forgets the freed slots too: the next entry starts at the front.
  void Clear() {
    slots_.clear();
    free_.clear();
    index_.clear();
  }

  // The entries in set order, copied so that callers may add or remove while they walk.
  std::vector<T> Snapshot() const {
    std::vector<T> out;
    out.reserve(index_.size());
    for (const auto& s : slots_)
      if (s) out.push_back(*s);
    return out;
  }

  template <class F>
  void ForEach(F&& f) const {
    for (const auto& s : slots_)
      if (s) f(*s);
  }

 private:
  std::vector<std::optional<T>> slots_;
  std::vector<size_t> free_;
  std::unordered_map<T, size_t, Hash> index_;
};

}  // namespace tw
