/*
 * Drops workbooks from the application's list and destroys each one inside its shared holder,
 * which automation objects may still hold.
 */
#include "platform/spreadsheet/ServerState.h"

#include <algorithm>

namespace qob::spreadsheet {

void AppState::close(const std::shared_ptr<OpenBook>& book) {
  std::erase(books, book);
  if (active == book) active = books.empty() ? nullptr : books.back();
  book->book.reset();
}

void AppState::closeAll() {
  for (auto& b : books) b->book.reset();
  books.clear();
  active.reset();
}

}  // namespace qob::spreadsheet
