// The cost of the client side alone: one cell write or read through
// TExcelOperatorMuster's path (range by two corners, value put or get,
// release) against a dispatch object that does no work. Compare with the
// per-cell time of excel_bench to see the share of the dispatch layers.

#include <benchmark/benchmark.h>

#include "excel/ExcelDispatch.h"
#include "interfaces/com/ComServer.h"
#include "interfaces/mfc/OleVariant.h"

namespace {

// Answers every call with itself (for objects) or a fixed double.
class NullObject : public qob::com::DispatchObject {
 protected:
  HRESULT InvokeMember(DISPID id, WORD flags, const qob::com::DispArgs&, VARIANT* result,
                       EXCEPINFO*) override {
    if (!result || (flags & DISPATCH_PROPERTYPUT)) return S_OK;
    if (id == 0x6) return qob::com::SetResult(result, 2.5);
    return qob::com::SetResult(result, static_cast<IDispatch*>(this));
  }
};

void WriteOneCell(benchmark::State& state) {
  auto* object = new NullObject;
  Ex_Worksheet sheet(object);
  const COleVariant value(2.5);
  for (auto _ : state) {
    const COleVariant first(L"B7"), second(L"B7");
    Ex_Range range(sheet.GetRange(first, second));
    range.SetValue(value);
  }
}
BENCHMARK(WriteOneCell);

void ReadOneCell(benchmark::State& state) {
  auto* object = new NullObject;
  Ex_Worksheet sheet(object);
  for (auto _ : state) {
    const COleVariant first(L"B7"), second(L"B7");
    Ex_Range range(sheet.GetRange(first, second));
    COleVariant value;
    VARIANT raw = range.GetValue();
    value.Attach(raw);
    benchmark::DoNotOptimize(value.dblVal);
  }
}
BENCHMARK(ReadOneCell);

}  // namespace

BENCHMARK_MAIN();
