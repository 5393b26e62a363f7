/*
 * Checks the path and file helpers of FileUtility, first on plain strings and then on real files.
 * The string cases need no disk, while the others build small trees under a scratch folder and
 * compare what a helper returns with what std::filesystem finds afterwards. Links, missing parents
 * and the process's file mask are set up on purpose, since the results depend on them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "utils/FileUtility.h"
#include "ScratchDir.h"

namespace fs = std::filesystem;

namespace {

class FileHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.path().empty());
        // The tests work in the folder that holds scratch_.path(), not at that path itself.
        root_ = fs::path(scratch_.path()).parent_path();
    }
    // Leaves a one-byte file, so a later truncation to 0 bytes can be seen.
    void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    ScratchDir scratch_{"files"};
    fs::path root_;
};

TEST(FileUtilityPaths, DirectoryIsWhatStandsBeforeTheLastSeparator) {
    // The cut is made only when the last separator stands at index 2 or later: "ab/c" gives "ab",
    // while "a/b" (index 1), "/ab" (index 0) and a name without a separator come back whole.
    struct { const char* path; const char* dir; } cases[] = {
        {"/a/b.png", "/a"}, {"/data/fav/x.png", "/data/fav"}, {"ab/c", "ab"},
        {"/ab", "/ab"},     {"a/b", "a/b"},                   {"/", "/"},
        {"", ""},           {"name", "name"},                 {"/a/b/", "/a/b"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtility::getFileDirectory(c.path), c.dir) << c.path;
}

TEST(FileUtilityPaths, JoiningAddsOneSeparatorOnlyWhenMissing) {
    struct { const char* dir; const char* name; const char* joined; } cases[] = {
        {"/d", "n.png", "/d/n.png"}, {"/d/", "n.png", "/d/n.png"}, {"", "n", "/n"},
    };
    for (const auto& c : cases) {
        // Old text in the output shows that the result replaces it and is not appended.
        std::string out = "stale";
        EXPECT_EQ(FileUtility::get_file_path(c.dir, c.name, out), c.joined);
        EXPECT_EQ(out, c.joined);
    }
}

TEST_F(FileHelpers, RemovingAFolderEmptiesItWithoutFollowingLinks) {
    const fs::path target = root_ / "target", outside = root_ / "outside";
    touch(target / "a.png");
    touch(target / "deep" / "deeper" / "b.png");
    touch(outside / "keep.png");
    fs::create_directory_symlink(outside, target / "link");

    EXPECT_TRUE(FileUtility::removeDir(target.string()));
    EXPECT_TRUE(fs::is_directory(target)) << "the folder itself stays";
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_TRUE(fs::exists(outside / "keep.png")) << "a link is removed, not walked into";
}

TEST_F(FileHelpers, RemovingAFileDeletesItAndAMissingPathIsNoFailure) {
    touch(root_ / "one.png");
    EXPECT_TRUE(FileUtility::removeDir((root_ / "one.png").string()));
    EXPECT_FALSE(fs::exists(root_ / "one.png"));
    EXPECT_TRUE(FileUtility::removeDir((root_ / "never-was").string()));
}

TEST_F(FileHelpers, NewFoldersAreOpenToAllWhateverTheMask) {
    // Under this mask a plain mkdir with 0777 would end up as 0700. The mask belongs to the whole
    // process, so the checks before the restore are EXPECTs, which do not leave the test early.
    mode_t old = umask(077);
    const fs::path dir = root_ / "made";
    EXPECT_TRUE(FileUtility::createDirectory(dir.string()));
    EXPECT_TRUE(FileUtility::createDirectory(dir.string())) << "existing counts as made";
    // umask() returns the mask it replaces, so this one call both restores the old mask and
    // reports what createDirectory left behind.
    mode_t now = umask(old);
    EXPECT_EQ(now, mode_t(077)) << "the mask is restored";
    struct stat st;
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777u);

    touch(root_ / "plain");
    // A plain file in the way is a failure, unlike an existing folder, and only one level is made.
    EXPECT_FALSE(FileUtility::createDirectory((root_ / "plain").string()));
    EXPECT_FALSE(FileUtility::createDirectory((root_ / "no" / "parent").string()));
}

TEST_F(FileHelpers, KindsAndExistenceLookAtThePathItself) {
    touch(root_ / "f");
    // The link points to a regular file, yet both kind checks must say no, because neither follows
    // it.
    fs::create_symlink(root_ / "f", root_ / "link");
    EXPECT_TRUE(FileUtility::is_file((root_ / "f").string()));
    EXPECT_FALSE(FileUtility::is_file((root_ / "link").string()));
    EXPECT_FALSE(FileUtility::is_dir((root_ / "link").string()));
    EXPECT_TRUE(FileUtility::is_dir(root_.string()));
    EXPECT_TRUE(FileUtility::isFileExist((root_ / "f").string()));
    EXPECT_FALSE(FileUtility::isFileExist(""));
    EXPECT_FALSE(FileUtility::isFileExist((root_ / "none").string()));

    EXPECT_TRUE(FileUtility::createFile((root_ / "f").string()));
    EXPECT_EQ(fs::file_size(root_ / "f"), 0u) << "an existing file is truncated";
    EXPECT_FALSE(FileUtility::createFile(""));
    EXPECT_FALSE(FileUtility::createFile((root_ / "no" / "f").string()));
}

}  // namespace
