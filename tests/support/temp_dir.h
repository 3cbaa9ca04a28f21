// A fresh, uniquely named directory below the system's temporary directory, removed with
// everything in it when the object goes.
#pragma once

#include <string>
#include <string_view>

namespace dravo_test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, without a trailing separator (empty when it could not be made).
  const std::string& path() const { return path_; }
  // The directory, the host's separator and `relative`.
  std::string Path(std::string_view relative) const;
  // Makes the directory `relative` below this one (with its parents); returns its path.
  std::string MakeDir(std::string_view relative) const;

 private:
  std::string path_;
};

}  // namespace dravo_test
