#pragma once
// Documents: the open drawings, each with its database, its view, its
// user coordinate system, its system variables and its LISP functions.
// There is always a current document (the host opens "Drawing1.dwg" when
// none is open); qob::host::NewDrawing and OpenDrawing open more.

#include <memory>
#include <string>
#include <vector>

#include "interfaces/host/AcRxObject.h"
#include "interfaces/host/AdeskTypes.h"

class AcDbDatabase;

namespace AcAp {
enum DocLockMode { kNone = 0x00, kAutoWrite = 0x01, kNotLocked = 0x02, kWrite = 0x04, kProtectedAutoWrite = 0x14, kRead = 0x20, kXWrite = 0x40 };
}

// The graphics side of a document's transactions: queued flushes and
// flushes are counted for tests.
class AcTransactionManager : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcTransactionManager* cast(const AcRxObject* obj) { return AcRxCast<AcTransactionManager>(obj); }
  AcRxClass* isA() const override;

  void queueForGraphicsFlush();
  void flushGraphics();
  // Returns the previous setting; a disabled flush is not counted.
  bool enableGraphicsFlush(bool enable);
  Adesk::UInt32 queuedFlushCount() const { return m_queued; }
  Adesk::UInt32 flushCount() const { return m_flushed; }

 private:
  Adesk::UInt32 m_queued = 0;
  Adesk::UInt32 m_flushed = 0;
  bool m_enabled = true;
};

class AcApDocument : public AcRxObject {
 public:
  ~AcApDocument() override;
  static AcRxClass* desc();
  static AcApDocument* cast(const AcRxObject* obj) { return AcRxCast<AcApDocument>(obj); }
  AcRxClass* isA() const override;

  AcDbDatabase* database() const;
  const wchar_t* fileName() const;
  const wchar_t* docTitle() const;
  AcTransactionManager* transactionManager() const;
  bool isQuiescent() const { return true; }
  AcAp::DocLockMode lockMode() const { return AcAp::kNone; }

  // Undo groups ("UNDO" "BE" / "E"): nesting depth and how many were begun.
  void beginUndoGroup();
  bool endUndoGroup();
  int undoGroupDepth() const;
  int undoGroupCount() const;

  struct Impl;
  Impl& impl() const { return *m_impl; }

 private:
  friend class AcApDocManager;
  AcApDocument(std::wstring fileName, std::unique_ptr<AcDbDatabase> database);
  std::unique_ptr<Impl> m_impl;
};

class AcApDocumentIterator {
 public:
  explicit AcApDocumentIterator(std::vector<AcApDocument*> documents) : m_documents(std::move(documents)) {}
  bool done() const { return m_index >= m_documents.size(); }
  void step() { ++m_index; }
  AcApDocument* document() const { return done() ? nullptr : m_documents[m_index]; }

 private:
  std::vector<AcApDocument*> m_documents;
  std::size_t m_index = 0;
};

class AcApDocManager : public AcRxObject {
 public:
  static AcRxClass* desc();
  static AcApDocManager* cast(const AcRxObject* obj) { return AcRxCast<AcApDocManager>(obj); }
  AcRxClass* isA() const override;

  AcApDocument* curDocument() const;
  AcApDocument* mdiActiveDocument() const { return curDocument(); }
  Acad::ErrorStatus setCurDocument(AcApDocument* document, AcAp::DocLockMode mode = AcAp::kNone, bool activate = false);
  Acad::ErrorStatus activateDocument(AcApDocument* document, bool bPassScript = false);
  int documentCount() const;
  // The caller deletes the iterator.
  AcApDocumentIterator* newAcApDocumentIterator() const;
  std::vector<AcApDocument*> documents() const;
  AcApDocument* document(const AcDbDatabase* db) const;
  Acad::ErrorStatus lockDocument(AcApDocument* document, AcAp::DocLockMode mode = AcAp::kWrite);
  Acad::ErrorStatus unlockDocument(AcApDocument* document);

  // Opens a new empty drawing and makes it current; loaded modules get
  // kLoadDwgMsg for it.
  AcApDocument* newDocument(const wchar_t* fileName = nullptr);
  // Closes a drawing (loaded modules get kUnloadDwgMsg first). When the
  // last one closes, a new empty one is opened.
  Acad::ErrorStatus closeDocument(AcApDocument* document);

 private:
  AcApDocument* ensureDocument() const;
  std::vector<std::unique_ptr<AcApDocument>> m_documents;
  AcApDocument* m_current = nullptr;
  int m_counter = 0;
};

AcApDocManager* acDocManagerPtr();
