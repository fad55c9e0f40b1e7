// SPDX-License-Identifier: GPL-3.0-or-later
// Files replaced as a whole: the new content or the old, never a part, and
// no temporary file left behind.
#include "AtomicFile.h"
#include "Exports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A fresh folder of its own under the system's temporary folder.
class AtomicFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() /
                   ("quadrature-atomic-" + std::to_string(getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Path(const std::string& name) const { return (m_folder / name).string(); }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    static std::string Read(const std::string& path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    static void Write(const std::string& path, const std::string& text)
    {
        std::ofstream(path) << text;
    }

private:
    fs::path m_folder;
};

TEST_F(AtomicFile, WritesAndReplaces)
{
    const std::string path = Path("parts.csv");
    exports::WriteFileAtomically(path, "first\n");
    EXPECT_EQ("first\n", Read(path));
    exports::WriteFileAtomically(path, "second, longer\n");
    EXPECT_EQ("second, longer\n", Read(path));
    exports::WriteFileAtomically(path, "");
    EXPECT_EQ("", Read(path));
    EXPECT_EQ(std::vector<std::string>{"parts.csv"}, Files());
}

// A writer that fails half-way: the old file stays whole and the half-written
// temporary file goes.
TEST_F(AtomicFile, FailedWriterLeavesTheOldFile)
{
    const std::string path = Path("rejection.svg");
    Write(path, "old");
    std::string temporary;
    EXPECT_THROW(exports::ReplaceFile(path,
                                      [&](const std::string& file) {
                                          temporary = file;
                                          Write(file, "half of a n");
                                          throw std::runtime_error("the writer failed");
                                      }),
                 std::runtime_error);
    EXPECT_EQ("old", Read(path));
    EXPECT_EQ(std::vector<std::string>{"rejection.svg"}, Files());
    // The temporary file was beside the target, hidden, with its suffix.
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(temporary).parent_path());
    EXPECT_EQ('.', fs::path(temporary).filename().string().front());
    EXPECT_EQ(".svg", fs::path(temporary).extension());
}

TEST_F(AtomicFile, FailuresNameThePathAndTheReason)
{
    const std::string missing = Path("missing/parts.csv");
    try {
        exports::WriteFileAtomically(missing, "x");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(missing + ": No such file or directory", std::string(error.what()));
    }
    fs::create_directories(Path("folder"));
    try {
        exports::WriteFileAtomically(Path("folder"), "x");
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(Path("folder") + ": Is a directory", std::string(error.what()));
    }
    EXPECT_EQ(std::vector<std::string>{"folder"}, Files());
}

} // namespace
