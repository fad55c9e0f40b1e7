// SPDX-License-Identifier: GPL-3.0-or-later
// A file from outside read whole: the bytes of a regular file, and for
// anything else the reason, without waiting on a FIFO.
#include "FileRead.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using exports::ReadFailure;
using exports::ReadProblem;
using exports::ReadWholeFile;

// Exercises ReadWholeFile against real files, links, a FIFO and a device, and SizeText against two
// sizes. Tests that need files hold a Folder, a fresh temporary directory whose destructor deletes
// it with its contents, so nothing carries over between tests. They fill it through Write or
// system calls, then look at which alternative of the returned variant is held: the text or a
// ReadFailure.
struct Folder
{
    Folder()
    {
        std::string pattern = (fs::temp_directory_path() / "file-read-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~Folder() { fs::remove_all(path); }
    std::string path;
};

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before a test reads it. Opening truncates, so writing "" empties an existing file.
void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

TEST(FileRead, ARegularFileWholeAndUpToItsLimit)
{
    const Folder folder;
    const std::string path = folder.path + "/f.csv";
    // The explicit length 5 keeps the NUL, where a plain literal would end after "a". The text is
    // 1005 bytes: a limit of 1005 accepts it and 1004 gives TooLarge.
    const std::string text = std::string("a\0b\r\n", 5) + std::string(1000, 'x');
    Write(path, text);
    const auto read = ReadWholeFile(path, text.size());
    ASSERT_TRUE(std::holds_alternative<std::string>(read));
    EXPECT_EQ(text, std::get<std::string>(read));
    const auto over = ReadWholeFile(path, text.size() - 1);
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(over));
    EXPECT_EQ(ReadProblem::TooLarge, std::get<ReadFailure>(over).problem);
    Write(path, "");
    EXPECT_EQ("", std::get<std::string>(ReadWholeFile(path, 10)));
}

TEST(FileRead, WhatCannotBeReadSaysWhy)
{
    const Folder folder;
    const std::string fifo = folder.path + "/fifo";
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test.
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    // The link points at itself, so resolving it fails with ELOOP.
    fs::create_symlink(folder.path + "/loop", folder.path + "/loop");
    const struct
    {
        std::string path;
        ReadProblem problem;
        // The errno expected with System; 0 for the problems found without a failing system call.
        int error;
    } cases[] = {
        {folder.path + "/none", ReadProblem::System, ENOENT},
        {"", ReadProblem::System, ENOENT},
        {folder.path + "/loop", ReadProblem::System, ELOOP},
        {folder.path + "/none/x", ReadProblem::System, ENOENT},
        {folder.path, ReadProblem::Folder, 0},
        {fifo, ReadProblem::NotRegular, 0},
        {"/dev/null", ReadProblem::NotRegular, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        const auto read = ReadWholeFile(row.path, 100);
        ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
        const ReadFailure& failure = std::get<ReadFailure>(read);
        EXPECT_EQ(row.problem, failure.problem);
        EXPECT_EQ(row.error, failure.error);
    }
}

TEST(FileRead, TheLimitInWords)
{
    // 2,020,404 bytes, the longest stock file, is "over 2 MB"; 256 KiB in KiB.
    EXPECT_EQ("2 MB", exports::SizeText(10'002 * 202, "MB", "KiB"));
    EXPECT_EQ("256 KiB", exports::SizeText(256 * 1024, "MB", "KiB"));
}

TEST(FileRead, NoPermissionIsTheSystemsReason)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its mode";
    const Folder folder;
    const std::string path = folder.path + "/closed";
    Write(path, "x");
    // Mode 0 comes after the write, which needs the file open. Folder can still delete it, since
    // removal depends on the directory's permissions.
    ASSERT_EQ(0, chmod(path.c_str(), 0));
    const auto read = ReadWholeFile(path, 100);
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
    EXPECT_EQ(ReadProblem::System, std::get<ReadFailure>(read).problem);
    EXPECT_EQ(EACCES, std::get<ReadFailure>(read).error);
}

} // namespace
