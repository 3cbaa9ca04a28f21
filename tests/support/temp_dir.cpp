/*
 * Makes a directory under a random name, keeps its path for building others below it, and deletes
 * the tree at the end.
 */
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <random>
#include <system_error>

namespace dravo_test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) return;
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = base / ("dravo-test-" + std::to_string(random() % 1000000000000ULL));
    // False also means that the name exists already, so a directory made by someone else is never
    // adopted and another number is tried.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.string();
      return;
    }
  }
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code error;
  fs::remove_all(path_, error);
}

std::string TempDir::Path(std::string_view relative) const {
  return (fs::path(path_) / fs::path(relative).make_preferred()).string();
}

std::string TempDir::MakeDir(std::string_view relative) const {
  std::string dir = Path(relative);
  std::error_code error;
  fs::create_directories(dir, error);
  return dir;
}

}  // namespace dravo_test
