#pragma once
// Interned UTF-8 strings in one buffer, addressed by index. Lookup by text
// (for interning) is built on first use, so reading a workbook pays only
// for the texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qob::spreadsheet {

class StringPool {
 public:
  StringPool();
  StringPool(const StringPool&) = delete;
  StringPool& operator=(const StringPool&) = delete;

  std::uint32_t size() const { return static_cast<std::uint32_t>(offsets_.size() - 1); }
  std::string_view at(std::uint32_t index) const {
    return std::string_view(buffer_).substr(offsets_[index], offsets_[index + 1] - offsets_[index]);
  }
  // Appends without looking for an equal text; reusable says whether
  // intern() may hand this entry out again.
  std::uint32_t append(std::string_view text, bool reusable = true);
  // The index of an equal reusable text, appended when there is none.
  std::uint32_t intern(std::string_view text);
  std::uint64_t bytes() const { return buffer_.size(); }
  void shrinkToFit();

 private:
  struct Hash {
    using is_transparent = void;
    const StringPool* pool;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    std::size_t operator()(std::uint32_t i) const { return (*this)(pool->at(i)); }
  };
  struct Equal {
    using is_transparent = void;
    const StringPool* pool;
    std::string_view view(std::string_view s) const { return s; }
    std::string_view view(std::uint32_t i) const { return pool->at(i); }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const { return view(a) == view(b); }
  };

  void buildIndex();

  std::string buffer_;
  std::vector<std::uint64_t> offsets_;
  std::vector<bool> reusable_;
  std::unordered_set<std::uint32_t, Hash, Equal> index_;
  bool indexed_ = false;
};

}  // namespace qob::spreadsheet
