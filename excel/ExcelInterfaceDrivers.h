#pragma once
// Dispatch holders of Excel's interfaces as a type-library import declares
// them (_Application, Range and those of namespace TEXCEL9). The Ex_
// wrappers accept them in their converting constructors; they hold one
// IDispatch reference each, with COleDispatchDriver's rules, and have no
// members of their own here. Made from another holder they share its object
// and add a reference.

#include "interfaces/mfc/OleDispatchDriver.h"

class _Application : public COleDispatchDriver {
 public:
  _Application() = default;
  _Application(LPDISPATCH pDispatch, BOOL bAutoRelease = TRUE) : COleDispatchDriver(pDispatch, bAutoRelease) {}
  // Shares the object of any dispatch holder and adds a reference.
  _Application(const COleDispatchDriver& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
};

class Range : public COleDispatchDriver {
 public:
  Range() = default;
  Range(LPDISPATCH pDispatch, BOOL bAutoRelease = TRUE) : COleDispatchDriver(pDispatch, bAutoRelease) {}
  // Shares the object of any dispatch holder and adds a reference.
  Range(const COleDispatchDriver& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
};

namespace TEXCEL9 {

class Workbooks : public COleDispatchDriver {
 public:
  Workbooks() = default;
  Workbooks(LPDISPATCH pDispatch, BOOL bAutoRelease = TRUE) : COleDispatchDriver(pDispatch, bAutoRelease) {}
  // Shares the object of any dispatch holder and adds a reference.
  Workbooks(const COleDispatchDriver& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
};

class _Workbook : public COleDispatchDriver {
 public:
  _Workbook() = default;
  _Workbook(LPDISPATCH pDispatch, BOOL bAutoRelease = TRUE) : COleDispatchDriver(pDispatch, bAutoRelease) {}
  // Shares the object of any dispatch holder and adds a reference.
  _Workbook(const COleDispatchDriver& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
};

class Sheets : public COleDispatchDriver {
 public:
  Sheets() = default;
  Sheets(LPDISPATCH pDispatch, BOOL bAutoRelease = TRUE) : COleDispatchDriver(pDispatch, bAutoRelease) {}
  // Shares the object of any dispatch holder and adds a reference.
  Sheets(const COleDispatchDriver& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
};

class Worksheets : public COleDispatchDriver {
 public:
  Worksheets() = default;
  Worksheets(LPDISPATCH pDispatch, BOOL bAutoRelease = TRUE) : COleDispatchDriver(pDispatch, bAutoRelease) {}
  // Shares the object of any dispatch holder and adds a reference.
  Worksheets(const COleDispatchDriver& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
};

class _Worksheet : public COleDispatchDriver {
 public:
  _Worksheet() = default;
  _Worksheet(LPDISPATCH pDispatch, BOOL bAutoRelease = TRUE) : COleDispatchDriver(pDispatch, bAutoRelease) {}
  // Shares the object of any dispatch holder and adds a reference.
  _Worksheet(const COleDispatchDriver& dispatchSrc) : COleDispatchDriver(dispatchSrc) {}
};

}  // namespace TEXCEL9
