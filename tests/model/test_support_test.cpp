// The shared test helpers: the simulator runner and the memory-limited child.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "memory_limit.h"
#include "ngspice_runner.h"
#include "scratch_dir.h"

TEST(TestSupport, MemoryLimitCatchesAnAllocationBeyondIt)
{
    EXPECT_EQ(vexal_test::RunWithMemoryLimit(64u << 20, [] { return true; }), 0);
    EXPECT_EQ(vexal_test::RunWithMemoryLimit(64u << 20, [] { return false; }), 1);
    const int code = vexal_test::RunWithMemoryLimit(64u << 20,
                                                    []
                                                    {
                                                        std::vector<char> block(512u << 20, 1);
                                                        return block[12345] == 1;
                                                    });
    EXPECT_EQ(code, 2);
}

TEST(TestSupport, ProgramArgumentsReachTheProgramUnchanged)
{
    vexal_test::ScratchDir dir;
    const std::string name = "a b;c $(touch x) 'q\".cir";
    const vexal_test::SimulatorRun run =
        vexal_test::RunProgram("touch", {name}, dir.Path(), {}, 30);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.File(name)));
    EXPECT_FALSE(std::filesystem::exists(dir.File("x")));
}

TEST(TestSupport, EnvironmentIsControlled)
{
    vexal_test::ScratchDir dir;
    ::setenv("SPICE_ASCIIRAWFILE", "1", 1);
    vexal_test::RunProgram("sh", {"-c", "echo \"[$SPICE_ASCIIRAWFILE][$EXTRA]\""}, dir.Path(),
                           {"EXTRA=yes"}, 30, "env.log");
    ::unsetenv("SPICE_ASCIIRAWFILE");
    EXPECT_EQ(vexal_test::ReadWholeFile(dir.File("env.log")), "[][yes]\n");
}

TEST(TestSupport, HangingProgramIsKilled)
{
    vexal_test::ScratchDir dir;
    const vexal_test::SimulatorRun run = vexal_test::RunProgram("sleep", {"60"}, dir.Path(), {}, 1);
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.timedOut);
}

TEST(TestSupport, MissingProgramIsNotStarted)
{
    vexal_test::ScratchDir dir;
    EXPECT_FALSE(vexal_test::RunProgram("no-such-program-vexal", {}, dir.Path(), {}, 5).started);
}
