// The shared test helpers: the simulator runner, the memory-limited child, scratch folders and
// scoped environment variables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "memory_limit.h"
#include "ngspice_runner.h"
#include "scoped_env.h"
#include "scratch_dir.h"

TEST(TestSupport, MemoryLimitCatchesAnAllocationBeyondIt)
{
    // A function returning true makes the child exit with 0 and one returning false with 1. The
    // case below shows that running out of memory under the limit gives 2. 64u << 20 is 64 MiB.
    EXPECT_EQ(vexal_test::RunWithMemoryLimit(64u << 20, [] { return true; }), 0);
    EXPECT_EQ(vexal_test::RunWithMemoryLimit(64u << 20, [] { return false; }), 1);
    // MemoryCannotRunOut returns a reason when the limit cannot make an allocation fail on this
    // system, and null otherwise. In that case the test skips rather than failing.
    if (const char* why = vexal_test::MemoryCannotRunOut())
        GTEST_SKIP() << why;
    const int code = vexal_test::RunWithMemoryLimit(64u << 20,
                                                    []
                                                    {
                                                        // 512u << 20 is 512 MiB, eight times the limit, so
                                                        // this allocation must fail inside the child.
                                                        // Reading one element keeps the filled block in use.
                                                        std::vector<char> block(512u << 20, 1);
                                                        return block[12345] == 1;
                                                    });
    EXPECT_EQ(code, 2);
}

TEST(TestSupport, MemoryLimitHoldsWhateverTheProcessFreedBefore)
{
    if (const char* why = vexal_test::MemoryCannotRunOut())
        GTEST_SKIP() << why;
    // 64 MiB in pieces small enough for the heap, freed again; the block allocated after them
    // stays, so the heap cannot give the freed room back and keeps it mapped.
    std::vector<std::vector<char>> pieces;
    // 1024 pieces of 64u << 10, which is 64 KiB each, make 64 MiB in all.
    for (int i = 0; i < 1024; ++i)
        pieces.emplace_back(64u << 10, 1);
    const std::vector<char> after(64u << 10, 1);
    pieces.clear();
    pieces.shrink_to_fit();

    // The 48 MiB block must still fail under the 16 MiB limit even though the 64 MiB freed above
    // can stay mapped in the process. That earlier room must not let the child's allocation
    // succeed.
    const int code = vexal_test::RunWithMemoryLimit(16u << 20,
                                                    []
                                                    {
                                                        std::vector<char> block(48u << 20, 1);
                                                        return block[12345] == 1;
                                                    });
    EXPECT_EQ(code, 2);
    // Reading after here keeps that block alive until this point, so it stays behind the freed
    // pieces the whole time.
    EXPECT_EQ(after[12345], 1);
}

TEST(TestSupport, ProgramArgumentsReachTheProgramUnchanged)
{
    vexal_test::ScratchDir dir;
    // The name holds a blank, a semicolon, a command substitution and both quote characters. If a
    // shell interpreted any of them, touch would create other files, or a file named x.
    const std::string name = "a b;c $(touch x) 'q\".cir";
    const vexal_test::SimulatorRun run =
        vexal_test::RunProgram("touch", {name}, dir.Path(), {}, 30);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitStatus, 0);
    // One file of exactly this name shows the argument arrived as a single word, and the missing x
    // shows that $(touch x) was never run.
    EXPECT_TRUE(std::filesystem::exists(dir.File(name)));
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
}

TEST(TestSupport, EnvironmentIsControlled)
{
    vexal_test::ScratchDir dir;
    {
        // The variable is set in this process only while this block lasts, which covers the whole
        // run below.
        vexal_test::ScopedEnv ascii("SPICE_ASCIIRAWFILE", "1");
        vexal_test::RunProgram("sh", {"-c", "echo \"[$SPICE_ASCIIRAWFILE][$EXTRA]\""}, dir.Path(),
                               {"EXTRA=yes"}, 30, "env.log");
    }
    // The empty first bracket shows the child did not inherit SPICE_ASCIIRAWFILE even though it
    // was set during the run. The second bracket shows that the extra variables given to
    // RunProgram do reach the child.
    EXPECT_EQ(vexal_test::ReadFile(dir.File("env.log")), "[][yes]\n");
}

TEST(TestSupport, HangingProgramIsKilled)
{
    vexal_test::ScratchDir dir;
    // The last argument is the timeout in seconds. sleep 60 outlasts the 1 second allowed, so the
    // run must end as timed out instead of taking a minute.
    const vexal_test::SimulatorRun run = vexal_test::RunProgram("sleep", {"60"}, dir.Path(), {}, 1);
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.timedOut);
}

TEST(TestSupport, MissingProgramIsNotStarted)
{
    vexal_test::ScratchDir dir;
    // A program found nowhere on the search path gives started false rather than an exit status.
    EXPECT_FALSE(vexal_test::RunProgram("no-such-program-vexal", {}, dir.Path(), {}, 5).started);
}

TEST(TestSupport, ScratchDirGoesWithEverythingInIt)
{
    std::string path;
    {
        vexal_test::ScratchDir dir;
        path = dir.Path();
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_TRUE(std::filesystem::is_empty(path));
        // Folder creates the nested path a/locked inside the scratch folder and returns it.
        const std::string locked = dir.Folder("a/locked");
        // Twelve bytes with a carriage return, a line feed and a zero byte. The explicit length
        // keeps the zero and the tail, and reading must give all twelve back unchanged.
        const std::string bytes("bytes\r\n\0tail", 12);
        vexal_test::WriteFile(locked + "/file", bytes);
        EXPECT_EQ(vexal_test::ReadFile(locked + "/file"), bytes);
        // A test may leave a folder without write permission behind.
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
        // With no permissions at all on a, its contents cannot even be listed. The scratch folder
        // still has to delete it when the block ends.
        std::filesystem::permissions(dir.File("a"), std::filesystem::perms::none);
        // Reading a missing file gives an empty string, while writing into a missing folder throws
        // runtime_error.
        EXPECT_EQ(vexal_test::ReadFile(dir.File("missing")), "");
        EXPECT_THROW(vexal_test::WriteFile(dir.File("missing/file"), "x"), std::runtime_error);
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(TestSupport, ScopedEnvRestoresTheVariable)
{
    const char* const name = "VEXAL_TEST_SCOPED_ENV";
    ::unsetenv(name);
    {
        vexal_test::ScopedEnv set(name, "one");
        EXPECT_STREQ(std::getenv(name), "one");
        {
            // A null value unsets the variable for this scope and an empty string sets it to
            // empty. The end of each scope brings back "one".
            vexal_test::ScopedEnv unset(name, nullptr);
            EXPECT_EQ(std::getenv(name), nullptr);
        }
        EXPECT_STREQ(std::getenv(name), "one");
        {
            vexal_test::ScopedEnv empty(name, "");
            EXPECT_STREQ(std::getenv(name), "");
        }
        EXPECT_STREQ(std::getenv(name), "one");
    }
    // The outer scope restores the unset state that held before it, not an empty value.
    EXPECT_EQ(std::getenv(name), nullptr);
}
