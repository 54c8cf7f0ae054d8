#pragma once
// A fresh folder under the system temp folder for one test, removed when it goes out of scope, and
// the two file helpers tests use to look at and damage stored files.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace TestSupport {

class TempFolder {
public:
    /// Makes "dustwain-test-<pid>-<n>[<tag>]-<test name>" under the temp folder, empty.
    explicit TempFolder(const std::string& tag = "") {
        static std::atomic<int> counter{0};
        std::string name = "dustwain-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + tag;
        if (const auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) name += std::string("-") + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder.
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// The whole file, "" when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Replaces the file with `bytes`, creating its folder if needed.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace TestSupport
