#pragma once
// The report's sections, each printing what one family of the library does
// on the sample plan.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "tools/qob_report/SamplePlan.h"

namespace qob::report {

struct Context {
  std::ostream& out;
  std::filesystem::path dataDir;    // bundled data
  std::filesystem::path outputDir;  // files the report writes
  std::filesystem::path moduleFile; // qob_common.arx
  SamplePlan plan;
};

void Heading(std::ostream& out, std::string_view title);
std::string Utf8(std::wstring_view text);

void ModuleSection(Context& context);
void PlanSection(Context& context);
void XmlSection(Context& context);
void ExcelSection(Context& context);
void RouteSection(Context& context);
void DoorSection(Context& context);

}  // namespace qob::report
