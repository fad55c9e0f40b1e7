// SPDX-License-Identifier: GPL-3.0-or-later
// A file from outside read whole only when it is a regular file: a FIFO, a
// folder or a device is refused before any read could wait on it.
#include "WholeFile.h"
#include "Parameters.h"
#include "ProjectFile.h"
#include "Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace {

namespace fs = std::filesystem;

// Checks that reading a path by name yields text only for a regular file within the size limit,
// and otherwise a problem that tells the cases apart. Each test works in a temporary folder of its
// own, made before its body and removed with its contents afterwards. One test calls the reader
// directly, the other goes through the project reader and the check of the stock parameter, to see
// that the same refusal comes out of both.
class WholeFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's final name over the six X's, so this must be a writable
        // array and not a pointer to a literal.
        char name[] = "/tmp/whole-file-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        m_folder = name;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string Path(const char* name) const { return (m_folder / name).string(); }

    // Nothing here opens the FIFO for writing, so a plain blocking open for reading would hang the
    // test. The check is an EXPECT because gtest's ASSERT macros need a function returning void.
    std::string Fifo(const char* name) const
    {
        const std::string path = Path(name);
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    fs::path m_folder;
};

TEST_F(WholeFileTest, EachKindOfPathGetsItsAnswer)
{
    const std::string regular = Path("regular.txt");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is read.
    std::ofstream(regular) << "id,kind,value\n";
    const std::string fifo = Fifo("fifo");
    const struct
    {
        std::string path;
        forms::WholeFileProblem problem;
        const char* why;
    } cases[] = {
        {regular, forms::WholeFileProblem::None, "a regular file is read"},
        {fifo, forms::WholeFileProblem::NotRegular, "a FIFO without a writer is not waited on"},
        {m_folder.string(), forms::WholeFileProblem::NotRegular, "a folder"},
        {"/dev/null", forms::WholeFileProblem::NotRegular, "a device"},
        {Path("missing"), forms::WholeFileProblem::Unreadable, "no such file"},
        {"", forms::WholeFileProblem::Unreadable, "no name"},
    };
    for (const auto& c : cases) {
        const forms::WholeFile file = forms::ReadWholeFile(c.path, 100);
        EXPECT_EQ(file.problem, c.problem) << c.why;
        if (c.problem == forms::WholeFileProblem::None)
            EXPECT_EQ(file.text, "id,kind,value\n");
    }
    // The limit is inclusive: the text is 14 bytes with its newline, so 13 refuses it and 14 lets
    // it through.
    EXPECT_EQ(forms::ReadWholeFile(regular, 13).problem, forms::WholeFileProblem::TooLarge);
    EXPECT_EQ(forms::ReadWholeFile(regular, 14).problem, forms::WholeFileProblem::None);
}

TEST_F(WholeFileTest, AFifoAsAProjectOrAStockIsRefusedAsNotRegular)
{
    const std::string fifo = Fifo("p.zeltarin.json");
    const auto project = forms::ReadProjectFile(fifo);
    // Stops the test here if another alternative is held, since std::get would then throw.
    ASSERT_TRUE(std::holds_alternative<forms::ProjectRefusal>(project));
    EXPECT_EQ(std::get<forms::ProjectRefusal>(project).problem,
              forms::ProjectProblem::NotRegularFile);
    const forms::Judgement stock = forms::Judge(*forms::FindParameter("stock"), fifo);
    EXPECT_EQ(stock.problem, forms::Problem::NotRegularFile);
    EXPECT_EQ(forms::EnglishRefusal(*forms::FindParameter("stock"), stock),
              "--stock: not a regular file (a FIFO, a device or a folder is not read)");
}

} // namespace
