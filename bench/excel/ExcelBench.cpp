// Writes and reads back 100,000 cells through TExcelOperatorMuster, one call
// per cell, saving in between, and does the same work with openpyxl in the
// same run; then measures the peak memory of a 1,000,000-cell workbook.
// Prints the figures and the speed ratio.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "excel/ExcelOperatorMuster.h"
#include "interfaces/win32/CodePage.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

CString ColumnLetters(int column) {  // 1 -> A, 27 -> AA
  std::wstring letters;
  for (int n = column; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), L'A' + (n - 1) % 26);
  return CString(letters.c_str());
}

int RunPython(const std::string& script, const std::string& arguments, std::string* output) {
  const std::string path = (std::filesystem::temp_directory_path() / "qob_excel_bench.py").string();
  std::ofstream(path) << script;
  const std::string command = "/usr/bin/python3 " + path + " " + arguments;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe))
    if (output) *output += buffer;
  return pclose(pipe);
}

const char kEmptyBook[] = "import sys, openpyxl\nopenpyxl.Workbook().save(sys.argv[1])\n";

// The same cells as the C++ side: row r, column c holds an integer, a real or
// a text by (r + c) % 3; written one cell at a time, saved, loaded, read back.
const char kOpenpyxlWork[] = R"(
import sys, time, openpyxl
path, rows, cols = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
start = time.perf_counter()
wb = openpyxl.load_workbook(path)
ws = wb.active
for r in range(1, rows + 1):
    for c in range(1, cols + 1):
        k = (r + c) % 3
        ws.cell(row=r, column=c, value=(r * c if k == 0 else (r + c * 0.5 if k == 1 else "t%d" % (r * c))))
wb.save(path)
write = time.perf_counter() - start
start = time.perf_counter()
wb = openpyxl.load_workbook(path)
ws = wb.active
count = 0
for r in range(1, rows + 1):
    for c in range(1, cols + 1):
        if ws.cell(row=r, column=c).value is not None:
            count += 1
read = time.perf_counter() - start
print(write, read, count)
)";

struct Figures {
  double write = 0;
  double read = 0;
  long cells = 0;
};

// One call per cell through the class: write all, close (saves), open, read all.
Figures ThroughTheClass(const std::string& path, int rows, int cols) {
  Figures figures;
  std::vector<CString> columns;
  for (int c = 1; c <= cols; ++c) columns.push_back(ColumnLetters(c));
  const std::wstring widePath = qob::win32::Utf8ToWide(path);

  auto start = Clock::now();
  TExcelOperatorMuster excel;
  excel.SetExcelFilePath(widePath.c_str());
  if (excel.OpenExcelSheet(1, 0) != 1) std::exit(2);
  wchar_t text[32];
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      const int kind = (r + c) % 3;
      if (kind == 0) {
        excel.WriteDataToXls(r * c, columns[c - 1], r);
      } else if (kind == 1) {
        excel.WriteDataToXls(r + c * 0.5, columns[c - 1], r);
      } else {
        std::swprintf(text, 32, L"t%d", r * c);
        excel.WriteDataToXls(text, columns[c - 1], r);
      }
    }
  }
  excel.CloseExcelSheet();
  figures.write = Seconds(start);

  start = Clock::now();
  if (excel.OpenExcelSheet(1, 1) != 1) std::exit(3);
  CString value;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) figures.cells += excel.ReadDataFromXls(value, columns[c - 1], r);
  excel.CloseExcelSheet();
  figures.read = Seconds(start);
  return figures;
}

// Peak resident memory (MB) of a child process that writes, saves and reads
// a workbook of rows x cols cells through the class.
double PeakMegabytesOf(const std::string& path, int rows, int cols, double* seconds) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    const auto start = Clock::now();
    const Figures figures = ThroughTheClass(path, rows, cols);
    const double elapsed = Seconds(start);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    double report[2] = {static_cast<double>(usage.ru_maxrss) / 1024.0, elapsed};
    if (figures.cells != static_cast<long>(rows) * cols) report[0] = -1;
    if (write(pipeFds[1], report, sizeof report) != sizeof report) _exit(1);
    _exit(0);
  }
  close(pipeFds[1]);
  double report[2] = {-1, 0};
  if (read(pipeFds[0], report, sizeof report) != sizeof report) report[0] = -1;
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  *seconds = report[1];
  return report[0];
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int cols = argc > 2 ? std::atoi(argv[2]) : 100;
  const auto folder = std::filesystem::temp_directory_path() / ("qob_excel_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string ours = (folder / "ours.xlsx").string();
  const std::string theirs = (folder / "openpyxl.xlsx").string();
  const std::string million = (folder / "million.xlsx").string();
  for (const std::string& path : {ours, theirs, million})
    if (RunPython(kEmptyBook, path, nullptr) != 0) {
      std::fprintf(stderr, "openpyxl is not available at /usr/bin/python3\n");
      return 1;
    }

  const long cells = static_cast<long>(rows) * cols;
  // Both sides take turns; the best of three rounds counts for each (the
  // machine is shared, so single runs are noisy).
  Figures mine{1e9, 1e9, 0}, reference{1e9, 1e9, 0};
  for (int round = 0; round < 3; ++round) {
    for (const std::string& path : {ours, theirs})
      if (RunPython(kEmptyBook, path, nullptr) != 0) return 1;
    const Figures a = ThroughTheClass(ours, rows, cols);
    std::string output;
    if (RunPython(kOpenpyxlWork, theirs + " " + std::to_string(rows) + " " + std::to_string(cols),
                  &output) != 0)
      return 1;
    Figures b;
    std::sscanf(output.c_str(), "%lf %lf %ld", &b.write, &b.read, &b.cells);
    mine = {std::min(mine.write, a.write), std::min(mine.read, a.read), a.cells};
    reference = {std::min(reference.write, b.write), std::min(reference.read, b.read), b.cells};
  }

  std::printf("%ld cells, one call per cell, write + save then open + read back (best of 3)\n", cells);
  std::printf("  TExcelOperatorMuster: write %.3f s, read %.3f s, total %.3f s (%ld cells read)\n",
              mine.write, mine.read, mine.write + mine.read, mine.cells);
  std::printf("  openpyxl:             write %.3f s, read %.3f s, total %.3f s (%ld cells read)\n",
              reference.write, reference.read, reference.write + reference.read, reference.cells);
  std::printf("  speed ratio (openpyxl time / ours): write %.2fx, read %.2fx, total %.2fx (goal >= 5x)\n",
              reference.write / mine.write, reference.read / mine.read,
              (reference.write + reference.read) / (mine.write + mine.read));

  double seconds = 0;
  const double megabytes = PeakMegabytesOf(million, 1000, 1000, &seconds);
  std::printf("1000000 cells through the class (write, save, read back): peak memory %.1f MB (goal < 300 MB), %.2f s\n",
              megabytes, seconds);

  std::filesystem::remove_all(folder);
  return mine.cells == cells && reference.cells == cells && megabytes > 0 ? 0 : 1;
}
