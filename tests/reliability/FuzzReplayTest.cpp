// Every committed fuzz input, seeds and past crashes alike, replayed through the fuzz targets'
// own checks, so a reader that regresses on any of them fails here in every build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "base/Ref.h"

namespace fs = std::filesystem;

namespace {

// The source directory is compiled in, so the inputs are found from whatever directory the test
// runs in.
const fs::path kFuzzDir = fs::path(PICNIC_SOURCE_DIR) / "tools" / "fuzz";

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "crashes"}) {
        fs::path dir = kFuzzDir / kind / target;
        // A target may have only one of the two directories; a missing one adds nothing.
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes every run replay alike.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    // The table ends at an entry whose name is null.
    for (const picnic::fuzz::Target* t = picnic::fuzz::targets(); t->name; ++t) names.push_back(t->name);
    return names;
}

class FuzzReplay : public ::testing::TestWithParam<std::string> {};

TEST_P(FuzzReplay, EveryCommittedInputPassesItsChecks) {
    const picnic::fuzz::Target* target = picnic::fuzz::findTarget(GetParam());
    ASSERT_NE(target, nullptr);
    std::vector<fs::path> inputs = inputsOf(GetParam());
    // Without this a target with no inputs would pass unchecked. Both assertions come before the
    // pool is pushed, so an early return cannot leave it on the stack.
    ASSERT_FALSE(inputs.empty()) << "no seeds for " << GetParam();
    lark::AutoreleasePool::push();
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty string means the input passed; other text is shown as the failure. EXPECT lets
        // the remaining inputs run and the pop be reached.
        EXPECT_EQ(target->run(bytes.data(), bytes.size()), "") << input;
    }
    lark::AutoreleasePool::pop();
}

// Each target becomes its own test, named after it, so names must be unique and use only
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(targetNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
