// Figures of the spreadsheet engine on a workbook of one million cells:
// memory held after loading, load and save times, and the cost of reading
// cells one by one through the engine and through the automation objects
// (one Range per cell, as the table reader does).
//
// Usage: qob_spreadsheet_bench [rows] (default 100000 rows of 10 cells).

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "interfaces/com/Com.h"
#include "interfaces/com/ComServer.h"
#include "platform/spreadsheet/Workbook.h"

using namespace qob::spreadsheet;
using Clock = std::chrono::steady_clock;

namespace {

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// Counts live allocations, so memory that malloc keeps after a free does not show here, though it
// may still show in ResidentBytes.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

// The second field of statm is the resident size in pages, hence the factor of the page size. If
// the file cannot be read, the result is 0.
std::size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// Makes one automation call that must yield an object, and ends the process if it does not. The
// result is deliberately not cleared: its reference passes to the caller, who has to Release it.
// The arguments stay the caller's to clear.
IDispatch* Child(IDispatch* object, DISPID id, VARIANT* args, UINT count, WORD flags) {
  DISPPARAMS params;
  params.rgvarg = args;
  params.cArgs = count;
  VARIANT result;
  VariantInit(&result);
  if (object->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr) != S_OK ||
      result.vt != VT_DISPATCH) {
    std::fprintf(stderr, "call %x failed\n", static_cast<unsigned>(id));
    std::exit(1);
  }
  return result.pdispVal;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t rows = argc > 1 ? static_cast<std::uint32_t>(std::stoul(argv[1])) : 100000;
  const std::uint32_t columns = 10;
  const std::string folder = (std::filesystem::temp_directory_path() / "qob-sheet-bench").string();
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/million.xlsx";

  // Build: numbers in eight columns, texts (one in ten distinct) in two.
  {
    // The inner block destroys this workbook before the heap is first measured, so the load
    // figures do not start with it still alive.
    auto book = Workbook::CreateNew("Book1");
    Worksheet& sheet = book->sheet(0);
    auto start = Clock::now();
    for (std::uint32_t r = 1; r <= rows; ++r)
      for (std::uint32_t c = 1; c <= columns; ++c) {
        CellAddress a{r, c};
        // With 100000 rows the text number runs from 0 to 10000, so the two text columns share
        // 10001 distinct strings.
        if (c <= 8) book->setValue(sheet, {a, a}, CellValue::Number(r * 0.5 + c));
        else book->setValue(sheet, {a, a}, CellValue::Text("item " + std::to_string(r % (rows / 10 + 1))));
      }
    double fill = Seconds(start);
    start = Clock::now();
    book->saveAs(path);
    std::printf("cells: %u (%u rows x %u columns)\n", rows * columns, rows, columns);
    std::printf("fill through setValue: %.2f s; save: %.2f s; file: %.1f MB\n", fill, Seconds(start),
                Megabytes(std::filesystem::file_size(path)));
  }

  // Load and measure what the engine holds.
  std::size_t heapBefore = HeapInUse(), rssBefore = ResidentBytes();
  auto start = Clock::now();
  auto book = Workbook::Open(path);
  double load = Seconds(start);
  std::size_t heapAfter = HeapInUse(), rssAfter = ResidentBytes();
  std::printf("load: %.2f s; engine heap in use: %.1f MB; resident growth: %.1f MB\n", load,
              Megabytes(heapAfter - heapBefore), Megabytes(rssAfter - rssBefore));

  // 100,000 single-cell reads at random positions: engine, then automation.
  const int reads = 100000;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> rowOf(1, rows), columnOf(1, columns);
  std::vector<CellAddress> cells(reads);
  // Addresses are drawn before the clock starts, so both ways of reading visit the same cells and
  // the drawing is not timed.
  for (auto& a : cells) a = {rowOf(random), columnOf(random)};

  Worksheet& sheet = book->sheet(0);
  double checksum = 0;
  start = Clock::now();
  for (const CellAddress& a : cells) {
    CellValue v = book->value(sheet, a);
    // A text counts by its length, so "item 42" adds 7. The numbers are multiples of 0.5, which a
    // double adds exactly at this size; that is why the two checksums can later be compared with
    // ==.
    checksum += v.type == CellValue::Type::Number ? v.number : static_cast<double>(v.text.size());
  }
  double engine = Seconds(start);
  // Frees the engine's copy before the automation server loads the same file.
  book.reset();

  void* created = nullptr;
  QobComCreateObject(L"excel.application", IID_IDispatch, &created);
  auto* app = static_cast<IDispatch*>(created);
  IDispatch* books = Child(app, 0x23C, nullptr, 0, DISPATCH_PROPERTYGET);
  std::wstring widePath(path.begin(), path.end());
  VARIANT openArgs[13];
  // Optional arguments are left out by passing DISP_E_PARAMNOTFOUND as an error value; all 13
  // start that way.
  for (auto& v : openArgs) {
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
  }
  // Invoke takes its arguments in reverse order, so the last element is the first parameter, the
  // path.
  openArgs[12].vt = VT_BSTR;
  openArgs[12].bstrVal = SysAllocString(widePath.c_str());
  IDispatch* workbook = Child(books, 0x2AA, openArgs, 13, DISPATCH_METHOD);
  // The string was allocated here and is still ours after the call, so it is freed here.
  VariantClear(&openArgs[12]);
  IDispatch* worksheets = Child(workbook, 0x1EE, nullptr, 0, DISPATCH_PROPERTYGET);
  VARIANT index;
  VariantInit(&index);
  index.vt = VT_I2;
  index.iVal = 1;
  IDispatch* first = Child(worksheets, 0xAA, &index, 1, DISPATCH_PROPERTYGET);

  double checksum2 = 0;
  start = Clock::now();
  // The timed loop covers the whole client path: building the reference, two string allocations,
  // the range, the value and the releases. The engine loop above has none of these.
  for (const CellAddress& a : cells) {
    std::string ref = ColumnLetters(a.column) + std::to_string(a.row);
    VARIANT corners[2];
    // Both corners name the same cell, such as C17 and C17, so the range is a single cell and the
    // reversed argument order makes no difference.
    for (auto& v : corners) {
      VariantInit(&v);
      v.vt = VT_BSTR;
      v.bstrVal = SysAllocString(std::wstring(ref.begin(), ref.end()).c_str());
    }
    IDispatch* range = Child(first, 0xC5, corners, 2, DISPATCH_PROPERTYGET);
    VariantClear(&corners[0]);
    VariantClear(&corners[1]);
    DISPPARAMS none;
    VARIANT value;
    VariantInit(&value);
    range->Invoke(0x6, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr);
    // The file holds just numbers and texts, so a value that is not VT_R8 is read as a string. The
    // length has to be taken before VariantClear frees it.
    checksum2 += value.vt == VT_R8 ? value.dblVal : static_cast<double>(SysStringLen(value.bstrVal));
    VariantClear(&value);
    // Child handed over a reference; without this release, 100000 ranges would pile up during the
    // loop.
    range->Release();
  }
  double automation = Seconds(start);
  std::printf("%d random reads: engine %.1f ms, automation (Range + Value per cell) %.1f ms; "
              "automation / engine = %.1f\n",
              reads, engine * 1e3, automation * 1e3, automation / engine);
  std::printf("per automation read: %.2f us; checksums %s\n", automation / reads * 1e6,
              checksum == checksum2 ? "agree" : "DIFFER");

  // Gives back the references obtained through Child, innermost object first and the application
  // last.
  first->Release();
  worksheets->Release();
  workbook->Release();
  books->Release();
  app->Release();

  // The same size with a distinct text in every cell: the shared strings dominate.
  {
    // Again scoped, so that the workbook being written is gone before heapBefore is taken anew.
    // The file overwrites the first one at the same path.
    auto texts = Workbook::CreateNew("Book2");
    for (std::uint32_t r = 1; r <= rows; ++r)
      for (std::uint32_t c = 1; c <= columns; ++c)
        texts->setValue(texts->sheet(0), {{r, c}, {r, c}},
                        CellValue::Text("text " + std::to_string(r) + "/" + std::to_string(c)));
    texts->saveAs(path);
  }
  heapBefore = HeapInUse();
  start = Clock::now();
  auto texts = Workbook::Open(path);
  load = Seconds(start);
  std::printf("distinct texts: load %.2f s; engine heap in use: %.1f MB (%.1f MB of text)\n", load,
              Megabytes(HeapInUse() - heapBefore), Megabytes(texts->sharedStrings().bytes()));
  texts.reset();
  std::filesystem::remove_all(folder);
  // Differing checksums make the run fail, so the timings count only when both ways read the same
  // data.
  return checksum == checksum2 ? 0 : 1;
}
