// The executable's options: accepted forms and usage errors.
#include <gtest/gtest.h>

#include "engine/host/CommandLine.h"

using engine::host::ParseCommandLine;

namespace {

TEST(CommandLineTest, AcceptsEveryOption) {
    auto r = ParseCommandLine({"--headless", "--frames", "30", "--dt", "0.02", "--data-dir",
                               "/tmp/x", "--debug", "--seed", "7"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 30);
    EXPECT_FLOAT_EQ(r.options.dt, 0.02f);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_TRUE(r.options.debug);
    EXPECT_EQ(r.options.seed.value_or(0), 7u);
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
}

TEST(CommandLineTest, UsageErrors) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--fly"}, "unknown option '--fly'"},
        {{"--frames"}, "--frames needs a number"},
        {{"--frames", "0"}, "--frames: '0' is not a whole number of 1 or more"},
        {{"--frames", "12abc"}, "--frames: '12abc' is not a whole number of 1 or more"},
        {{"--dt", "-1"}, "--dt: '-1' is not a frame length in (0, 1] seconds"},
        {{"--dt", "nan"}, "--dt: 'nan' is not a frame length in (0, 1] seconds"},
        {{"--data-dir"}, "--data-dir needs a directory"},
        {{"--seed", "x"}, "--seed: 'x' is not a whole number"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error) << c.args[0];
    }
}

}  // namespace
