#pragma once
// The zip package of a workbook: reads parts of the file it was opened from
// (with a cap on the inflated bytes), and writes a new package in which the
// given parts replace or add to the old ones while every other part is
// copied over as it is stored. Writing goes to a temporary file in the
// target's folder that is renamed over the target only when it is complete.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct zip;
struct zip_file;

namespace qob::spreadsheet {

// How many inflated bytes a load may read in all; a zip bomb stops here.
class ReadBudget {
 public:
  explicit ReadBudget(std::uint64_t bytes) : remaining_(bytes) {}
  void spend(std::uint64_t bytes);  // throws SheetError(TooLarge) when exhausted
 private:
  std::uint64_t remaining_;
};

// Something a parser pulls bytes from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to size bytes into buffer; 0 at the end. Throws on failure.
  virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

// The path made absolute and normal ("/a/./b/../c" is "/a/c").
std::string AbsolutePath(const std::string& path);

class Package {
 public:
  Package();  // no file: every part is one that save writes
  ~Package();
  Package(Package&&) noexcept;
  Package& operator=(Package&&) noexcept;

  // Throws SheetError: FileNotFound, NotAWorkbook.
  static Package Open(const std::string& path);

  bool hasFile() const { return archive_ != nullptr; }
  // The stored name of a part (names are compared without case); nullopt when absent.
  std::optional<std::string> find(const std::string& name) const;
  std::string read(const std::string& name, ReadBudget& budget) const;
  std::unique_ptr<ByteSource> stream(const std::string& name, ReadBudget& budget) const;

  // Writes the package to path: the parts of this package in their order,
  // each replaced by parts[name] where given, then the parts that are new.
  // Throws SheetError(WriteFailed); the file at path is then unchanged.
  // Parts named in removed (compared without case) are left out.
  void writeTo(const std::string& path, const std::map<std::string, std::string>& parts,
               const std::set<std::string>& removed = {}) const;

 private:
  std::int64_t indexOf(const std::string& name) const;
  zip* archive_ = nullptr;
};

}  // namespace qob::spreadsheet
