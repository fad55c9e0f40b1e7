// SPDX-License-Identifier: GPL-3.0-or-later
// A project or a stock that is not a regular file (a FIFO, a folder, a
// device) is refused as such before any read could wait on it; the reader's
// own cases are in the export tests.
#include "Parameters.h"
#include "ProjectFile.h"
#include "Registry.h"
#include "ScopedLanguage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

namespace fs = std::filesystem;

class FileKindTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char name[] = "/tmp/file-kind-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Path(const char* name) const { return (m_folder / name).string(); }

    std::string Fifo(const char* name) const
    {
        const std::string path = Path(name);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    fs::path m_folder;
};

TEST_F(FileKindTest, AFifoAsAProjectOrAStockIsRefusedAsNotRegular)
{
    // The command line's words, in its default language.
    const testing_support::ScopedLanguage english(catalogue::Language::English);
    const std::string fifo = Fifo("p.zeltarin.json");
    const auto project = forms::ReadProjectFile(fifo);
    ASSERT_TRUE(std::holds_alternative<forms::ProjectRefusal>(project));
    EXPECT_EQ(std::get<forms::ProjectRefusal>(project).problem,
              forms::ProjectProblem::NotRegularFile);
    const forms::Judgement stock = forms::Judge(*forms::FindParameter("stock"), fifo);
    EXPECT_EQ(stock.problem, forms::Problem::NotRegularFile);
    EXPECT_EQ(
        forms::EnglishRefusal(*forms::FindParameter("stock"), stock),
        "--stock: cannot read the file: is not a regular file (a FIFO, a device or a socket)");
}

} // namespace
