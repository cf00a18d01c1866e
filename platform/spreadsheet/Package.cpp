/*
 * Opens a workbook's zip archive read-only, hands out its parts by name, and saves by building a
 * second archive beside the target and renaming it into place. A read goes through indexOf to a
 * ZipPartStream, which charges the bytes it delivers to the caller's ReadBudget. writeTo goes
 * through the old entries, then adds the new ones, and syncs the result to disk before the rename,
 * so a failure up to that point leaves the target as it was.
 */
#include "platform/spreadsheet/Package.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/spreadsheet/NameCompare.h"
#include "platform/spreadsheet/SheetError.h"

namespace qob::spreadsheet {
namespace {

[[noreturn]] void Damaged(const std::string& what) {
  throw SheetError(SheetErrorKind::NotAWorkbook,
                   "The file is damaged and cannot be opened: " + what + ".");
}

// Owns the open zip_file and closes it when destroyed. The archive and the budget are only
// borrowed, so both must outlive the stream.
class ZipPartStream : public ByteSource {
 public:
  ZipPartStream(zip_file* file, std::string name, ReadBudget& budget)
      : file_(file), name_(std::move(name)), budget_(budget) {}
  ~ZipPartStream() override { zip_fclose(file_); }
  std::size_t read(char* buffer, std::size_t size) override {
    zip_int64_t n = zip_fread(file_, buffer, size);
    if (n < 0) Damaged("part " + name_ + " cannot be read (" + zip_file_strerror(file_) + ")");
    // Charged with the bytes really delivered, so the limit does not depend on sizes declared in
    // the archive.
    budget_.spend(static_cast<std::uint64_t>(n));
    return static_cast<std::size_t>(n);
  }

 private:
  zip_file* file_;
  std::string name_;
  ReadBudget& budget_;
};

std::string FolderOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

std::string BaseOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The message promises an unchanged file, so this may be called only before the rename in writeTo
// has succeeded.
[[noreturn]] void WriteFailed(const std::string& path, const std::string& why) {
  throw SheetError(SheetErrorKind::WriteFailed,
                   "Cannot save '" + path + "': " + why + ". The file was not changed.");
}

}  // namespace

// Symbolic links are not followed: a ".." after a link just removes the link's name. On an error
// the path comes back as given.
std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  auto absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

void ReadBudget::spend(std::uint64_t bytes) {
  // Compared before subtracting, since remaining_ is unsigned and would wrap. With 10 left,
  // spending 10 is allowed and leaves 0; a further 1 throws.
  if (bytes > remaining_)
    throw SheetError(SheetErrorKind::TooLarge,
                     "The file is too large to open: its inflated parts exceed the limit.");
  remaining_ -= bytes;
}

Package::Package() = default;
Package::~Package() {
  if (archive_) zip_discard(archive_);
}
Package::Package(Package&& other) noexcept : archive_(other.archive_) { other.archive_ = nullptr; }
Package& Package::operator=(Package&& other) noexcept {
  if (this != &other) {
    if (archive_) zip_discard(archive_);
    archive_ = other.archive_;
    other.archive_ = nullptr;
  }
  return *this;
}

Package Package::Open(const std::string& path) {
  struct stat st {};
  // Checked ahead of zip_open so that a missing path, a folder or an unreadable file is reported
  // as not found, not as a bad workbook.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0)
    throw SheetError(SheetErrorKind::FileNotFound,
                     "'" + path + "' could not be found. Check the spelling of the file name, "
                     "and verify that the file location is correct.");
  int error = 0;
  zip* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
  if (!archive) {
    if (error == ZIP_ER_OPEN || error == ZIP_ER_READ)
      throw SheetError(SheetErrorKind::FileNotFound, "'" + path + "' cannot be read.");
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw SheetError(SheetErrorKind::NotAWorkbook,
                     "'" + path + "' is not a workbook: the file format or extension is not "
                     "valid (" + why + ").");
  }
  Package package;
  package.archive_ = archive;
  return package;
}

// A result of -1 covers both an absent name and a package without a file, so find gives nullopt
// and stream throws in either case.
std::int64_t Package::indexOf(const std::string& name) const {
  if (!archive_) return -1;
  return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
}

std::optional<std::string> Package::find(const std::string& name) const {
  std::int64_t index = indexOf(name);
  if (index < 0) return std::nullopt;
  const char* stored = zip_get_name(archive_, static_cast<zip_uint64_t>(index), 0);
  return stored ? std::optional<std::string>(stored) : std::nullopt;
}

std::unique_ptr<ByteSource> Package::stream(const std::string& name, ReadBudget& budget) const {
  std::int64_t index = indexOf(name);
  if (index < 0) Damaged("part " + name + " is missing");
  zip_file* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (!file) Damaged("part " + name + " cannot be opened (" + zip_strerror(archive_) + ")");
  return std::make_unique<ZipPartStream>(file, name, budget);
}

std::string Package::read(const std::string& name, ReadBudget& budget) const {
  auto source = stream(name, budget);
  std::string bytes;
  char buffer[65536];
  while (std::size_t n = source->read(buffer, sizeof buffer)) bytes.append(buffer, n);
  return bytes;
}

void Package::writeTo(const std::string& givenPath, const std::map<std::string, std::string>& parts,
                      const std::set<std::string>& removed) const {
  // Through a symbolic link the file it names is replaced, not the link.
  std::string path = givenPath;
  std::error_code linkError;
  if (std::filesystem::is_symlink(givenPath, linkError)) {
    auto target = std::filesystem::weakly_canonical(givenPath, linkError);
    if (!linkError) path = target.string();
  }
  std::set<std::string> dropped;
  for (const auto& name : removed) dropped.insert(LowerAscii(name));
  static std::atomic<unsigned> counter{0};
  // The process id and the counter keep simultaneous saves from sharing a temporary file: for
  // "/a/b.xlsx", process 42 and its first save the name is "/a/.b.xlsx.saving-42-0". Staying in
  // the target's folder lets the final rename replace the target in one step.
  std::string temp = FolderOf(path) + "/." + BaseOf(path) + ".saving-" +
                     std::to_string(::getpid()) + "-" + std::to_string(counter++);
  int error = 0;
  zip* out = zip_open(temp.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
  if (!out) WriteFailed(path, "cannot create a temporary file in its folder");

  auto fail = [&](const std::string& why) {
    // Built before zip_discard, which frees the archive that owns the error text.
    std::string message = why + " (" + zip_strerror(out) + ")";
    zip_discard(out);
    ::unlink(temp.c_str());
    WriteFailed(path, message);
  };
  auto addBuffer = [&](const std::string& name, const std::string& bytes) {
    // The bytes are not copied, and libzip reads them only in zip_close, so the strings in parts
    // must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(out, bytes.data(), bytes.size(), 0);
    if (!source) fail("out of memory");
    zip_int64_t index = zip_file_add(out, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // zip_file_add takes over the source only on success; after a failure it still has to be
      // freed here.
      zip_source_free(source);
      fail("cannot add " + name);
    }
    // The fastest deflate level: a rewritten sheet is saved often and read
    // back at once; the file stays a few tenths larger than at the default.
    zip_set_file_compression(out, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1);
  };

  std::set<std::string> written;
  if (archive_) {
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      const char* stored = zip_get_name(archive_, static_cast<zip_uint64_t>(i), 0);
      if (!stored) continue;
      std::string name = stored;
      if (dropped.count(LowerAscii(name))) continue;
      // Looked up by exact spelling, so a key meant to replace a part has to be spelled as find
      // returns it.
      auto replaced = parts.find(name);
      if (replaced != parts.end()) {
        addBuffer(name, replaced->second);
        written.insert(LowerAscii(name));
        continue;
      }
      // Copied as stored: compressed data, method and time are kept.
      zip_source_t* source = zip_source_zip(out, archive_, static_cast<zip_uint64_t>(i), 0, 0, -1);
      if (!source) fail("cannot copy " + name);
      if (zip_file_add(out, name.c_str(), source, 0) < 0) {
        zip_source_free(source);
        fail("cannot copy " + name);
      }
      written.insert(LowerAscii(name));
    }
  }
  for (const auto& [name, bytes] : parts)
    if (!written.count(LowerAscii(name))) addBuffer(name, bytes);

  // The entries' data is read and written only now, so archive_ must still be open. A failed
  // zip_close leaves out allocated, which is why fail can still discard it.
  if (zip_close(out) != 0) fail("cannot write the temporary file");
  // On the disk before it replaces the old file.
  int fd = ::open(temp.c_str(), O_RDONLY);
  bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) {
    ::unlink(temp.c_str());
    WriteFailed(path, "cannot flush the temporary file");
  }

  struct stat st {};
  // Carries over the permissions of the file about to be replaced; the temporary file was created
  // with default ones.
  if (archive_ && ::stat(path.c_str(), &st) == 0) ::chmod(temp.c_str(), st.st_mode & 07777);
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    // Taken before unlink, which may overwrite errno.
    std::string why = std::strerror(errno);
    ::unlink(temp.c_str());
    WriteFailed(path, why);
  }
  // Syncing the folder makes the rename itself durable. The result is ignored because the target
  // is already replaced, and reporting an unchanged file would be untrue.
  int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
}

}  // namespace qob::spreadsheet
