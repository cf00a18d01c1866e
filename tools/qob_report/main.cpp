// qob_report: loads the library into the headless CAD host, opens the
// bundled sample floor plan and reports what the library finds in it.
//
//   qob_report [--data DIR] [--out DIR]
//
// --data names the folder of the bundled sample data (default: data/sample
// of the source tree), --out the folder for the files the report writes
// (default: a new folder under the system's temporary folder).

#include <cstring>
#include <iostream>
#include <string>

#include "interfaces/host/HostControl.h"
#include "tools/qob_report/Report.h"

namespace {

std::filesystem::path DefaultOutputDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qob_report.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return std::filesystem::current_path();
  return pattern;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path dataDir = QOB_REPORT_DATA_DIR;
  std::filesystem::path outputDir;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if ((arg == "--data" || arg == "--out") && i + 1 < argc) {
      (arg == "--data" ? dataDir : outputDir) = argv[++i];
    } else {
      std::cerr << "usage: qob_report [--data DIR] [--out DIR]\n";
      return 2;
    }
  }
  if (outputDir.empty()) outputDir = DefaultOutputDir();
  std::filesystem::create_directories(outputDir);

  qob::report::Context context{std::cout, dataDir, outputDir, QOB_REPORT_MODULE_FILE, {}};
  std::cout << "qob_common report on the bundled sample floor plan\n"
            << "output folder: " << outputDir.string() << "\n";
  qob::report::ModuleSection(context);
  context.plan = qob::report::OpenSamplePlan();
  qob::report::PlanSection(context);
  qob::report::DoorSection(context);
  qob::report::RouteSection(context);
  qob::report::XmlSection(context);
  qob::report::ExcelSection(context);
  return 0;
}
