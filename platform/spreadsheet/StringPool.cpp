/*
 * Appends texts to one buffer and finds equal ones through a hash set of indexes, which intern
 * builds on its first call.
 */
#include "platform/spreadsheet/StringPool.h"

namespace qob::spreadsheet {

StringPool::StringPool() : offsets_{0}, index_(0, Hash{this}, Equal{this}) {}

std::uint32_t StringPool::append(std::string_view text, bool reusable) {
  auto index = size();
  buffer_.append(text);
  offsets_.push_back(buffer_.size());
  reusable_.push_back(reusable);
  // The set hashes an index through its text in the pool, so text and offset must be in place
  // first.
  if (indexed_ && reusable) index_.insert(index);
  return index;
}

std::uint32_t StringPool::intern(std::string_view text) {
  if (!indexed_) buildIndex();
  auto found = index_.find(text);
  if (found != index_.end()) return *found;
  return append(text);
}

void StringPool::buildIndex() {
  index_.reserve(size());
  for (std::uint32_t i = 0; i < size(); ++i)
    if (reusable_[i]) index_.insert(i);  // the first of equal texts stays
  indexed_ = true;
}

void StringPool::shrinkToFit() {
  buffer_.shrink_to_fit();
  offsets_.shrink_to_fit();
}

}  // namespace qob::spreadsheet
