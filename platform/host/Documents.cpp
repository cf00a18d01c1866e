// Documents, the document manager and the transaction manager's graphics flush.

#include "platform/host/DocumentImpl.h"
#include "platform/host/Internal.h"

using namespace qob::host;
using namespace qob::host::detail;

AcRxClass* AcTransactionManager::desc() {
  static AcRxClass cls(L"AcTransactionManager", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcTransactionManager::isA() const { return desc(); }

// Queueing only raises a counter; flushGraphics neither reads nor clears it, so the two counts
// move independently.
void AcTransactionManager::queueForGraphicsFlush() { ++m_queued; }
void AcTransactionManager::flushGraphics() {
  if (m_enabled) ++m_flushed;
}
// Returns the previous setting, so a caller can switch flushing off for a while and afterwards put
// back exactly what it found.
bool AcTransactionManager::enableGraphicsFlush(bool enable) {
  bool previous = m_enabled;
  m_enabled = enable;
  return previous;
}

AcRxClass* AcApDocument::desc() {
  static AcRxClass cls(L"AcApDocument", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcApDocument::isA() const { return desc(); }

AcApDocument::AcApDocument(std::wstring fileName, std::unique_ptr<AcDbDatabase> database) : m_impl(std::make_unique<Impl>()) {
  m_impl->fileName = std::move(fileName);
  // Either separator counts: "C:\dwg\plan.dwg" and "/dwg/plan.dwg" both give the title "plan.dwg".
  // A name without a separator is the title as it stands.
  std::size_t slash = m_impl->fileName.find_last_of(L"/\\");
  m_impl->title = slash == std::wstring::npos ? m_impl->fileName : m_impl->fileName.substr(slash + 1);
  m_impl->database = std::move(database);
  m_impl->view = DefaultView();
}

AcApDocument::~AcApDocument() = default;

AcDbDatabase* AcApDocument::database() const { return m_impl->database.get(); }
const wchar_t* AcApDocument::fileName() const { return m_impl->fileName.c_str(); }
const wchar_t* AcApDocument::docTitle() const { return m_impl->title.c_str(); }
AcTransactionManager* AcApDocument::transactionManager() const { return &m_impl->transactions; }

void AcApDocument::beginUndoGroup() {
  ++m_impl->undoDepth;
  ++m_impl->undoCount;
}
// An end without a matching begin is refused, so the depth never drops below zero. The count is
// not reduced here: begin, begin, end leaves a depth of 1 and a count of 2.
bool AcApDocument::endUndoGroup() {
  if (m_impl->undoDepth == 0) return false;
  --m_impl->undoDepth;
  return true;
}
int AcApDocument::undoGroupDepth() const { return m_impl->undoDepth; }
int AcApDocument::undoGroupCount() const { return m_impl->undoCount; }

AcRxClass* AcApDocManager::desc() {
  static AcRxClass cls(L"AcApDocManager", AcRxObject::desc());
  return &cls;
}
AcRxClass* AcApDocManager::isA() const { return desc(); }

// Creates the first drawing on demand, which is why const queries such as curDocument and
// documentCount can change the manager. Unlike newDocument it sends no kLoadDwgMsg.
AcApDocument* AcApDocManager::ensureDocument() const {
  auto* self = const_cast<AcApDocManager*>(this);
  if (!m_documents.empty()) return m_current ? m_current : m_documents.front().get();
  ++self->m_counter;
  std::wstring name = L"Drawing" + std::to_wstring(m_counter) + L".dwg";
  self->m_documents.push_back(std::unique_ptr<AcApDocument>(new AcApDocument(name, std::make_unique<AcDbDatabase>())));
  self->m_current = m_documents.back().get();
  return m_current;
}

AcApDocument* AcApDocManager::curDocument() const { return ensureDocument(); }

// The pointer is only compared with the owned documents, never followed, so a null or already
// closed document gives eInvalidInput and the current drawing stays as it was.
Acad::ErrorStatus AcApDocManager::setCurDocument(AcApDocument* document, AcAp::DocLockMode, bool) {
  for (const auto& d : m_documents)
    if (d.get() == document) {
      m_current = document;
      return Acad::eOk;
    }
  return Acad::eInvalidInput;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* document, bool) { return setCurDocument(document); }

// The result is at least 1: after the last drawing is closed, the next count opens a fresh one.
int AcApDocManager::documentCount() const {
  ensureDocument();
  return static_cast<int>(m_documents.size());
}

std::vector<AcApDocument*> AcApDocManager::documents() const {
  ensureDocument();
  std::vector<AcApDocument*> out;
  for (const auto& d : m_documents) out.push_back(d.get());
  return out;
}

AcApDocumentIterator* AcApDocManager::newAcApDocumentIterator() const { return new AcApDocumentIterator(documents()); }

// Does not go through ensureDocument, so looking up a database never creates a drawing.
AcApDocument* AcApDocManager::document(const AcDbDatabase* db) const {
  for (const auto& d : m_documents)
    if (d->database() == db) return d.get();
  return nullptr;
}

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument*, AcAp::DocLockMode) { return Acad::eOk; }
Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument*) { return Acad::eOk; }

AcApDocument* AcApDocManager::newDocument(const wchar_t* fileName) {
  ensureDocument();
  ++m_counter;
  // The counter advances for named drawings too, so numbers can be skipped: with the counter at 1,
  // opening "a.dwg" takes 2 and the next unnamed drawing is "Drawing3.dwg".
  std::wstring name = fileName && *fileName ? std::wstring(fileName) : L"Drawing" + std::to_wstring(m_counter) + L".dwg";
  m_documents.push_back(std::unique_ptr<AcApDocument>(new AcApDocument(name, std::make_unique<AcDbDatabase>())));
  AcApDocument* doc = m_documents.back().get();
  // The new drawing must be current before the message goes out, because modules find the drawing
  // that a kLoadDwgMsg is about through curDocument.
  m_current = doc;
  LinkerInstance().sendToAll(AcRx::kLoadDwgMsg);
  return doc;
}

Acad::ErrorStatus AcApDocManager::closeDocument(AcApDocument* document) {
  auto it = std::find_if(m_documents.begin(), m_documents.end(), [document](const auto& d) { return d.get() == document; });
  if (it == m_documents.end()) return Acad::eInvalidInput;
  AcApDocument* previous = m_current;
  // The closing drawing is made current for the message, so a module cleaning up in kUnloadDwgMsg
  // reaches the right one even when another drawing was active.
  m_current = document;
  LinkerInstance().sendToAll(AcRx::kUnloadDwgMsg);
  m_current = previous == document ? nullptr : previous;
  // Ownership moves to a local, so the document is destroyed only at the reset below, when neither
  // the list nor m_current refers to it any more.
  std::unique_ptr<AcApDocument> closing = std::move(*it);
  m_documents.erase(it);
  if (!m_current && !m_documents.empty()) m_current = m_documents.front().get();
  closing.reset();
  return Acad::eOk;
}

AcApDocManager* acDocManagerPtr() {
  static AcApDocManager* manager = new AcApDocManager;  // lives for the process
  return manager;
}

namespace qob::host::detail {

AcApDocument* CurrentDoc() { return acDocManagerPtr()->curDocument(); }

ViewRect DefaultView() {
  return ViewOf({0, 0}, {420, 297});
}

// Each drawing keeps its own function list, so all of them are searched. The linker calls this
// before it closes a module, so that no drawing keeps an entry for it.
void RemoveLispFunctionsOf(void* app) {
  for (AcApDocument* doc : acDocManagerPtr()->documents()) {
    auto& fns = doc->impl().lispFunctions;
    fns.erase(std::remove_if(fns.begin(), fns.end(), [app](const auto& f) { return f.app == app; }), fns.end());
  }
}

}  // namespace qob::host::detail
