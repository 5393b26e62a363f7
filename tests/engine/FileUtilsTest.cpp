#include <gtest/gtest.h>

#include <sys/stat.h>

#include "FileTestSupport.h"
#include "support/FileUtils.h"

namespace {

using lark::FileUtils;
using lark_test::readFile;
using lark_test::TempDir;
using lark_test::writeFile;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        savedRoot = files->resourceRoot();
        files->setResourceRoot(dir.path() + "res");
        files->createDirectory(dir.path() + "res/configs");
    }
    void TearDown() override {
        files->setResourceRoot(savedRoot);
        files->setWritablePath("");   // back to the default
    }
    FileUtils* files = FileUtils::instance();
    TempDir dir;
    std::string savedRoot;
};

TEST_F(Files, RelativeNamesResolveUnderTheResourceRootAndAbsolutePathsStay) {
    EXPECT_EQ(files->resourceRoot(), dir.path() + "res/");
    EXPECT_EQ(files->fullPathForFilename("configs/a.json"), dir.path() + "res/configs/a.json");
    EXPECT_EQ(files->fullPathForFilename("/etc/hostname"), "/etc/hostname");
}

TEST_F(Files, EnvironmentVariableGivesTheDefaultResourceRoot) {
    setenv("PICNIC_ASSETS", (dir.path() + "res").c_str(), 1);
    files->setResourceRoot("");
    EXPECT_EQ(files->resourceRoot(), dir.path() + "res/");
    unsetenv("PICNIC_ASSETS");
}

TEST_F(Files, WholeFileReadKeepsBinaryBytes) {
    const std::string bytes("\x89PNG\0\r\n\x1a\0\xff", 10);
    writeFile(dir.path() + "res/blob.bin", bytes);
    std::vector<uint8_t> data = files->getData("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files->getString(dir.path() + "res/blob.bin"), bytes);
}

TEST_F(Files, MissingOrDirectoryReadsAsEmpty) {
    EXPECT_TRUE(files->getData("nothing.png").empty());
    EXPECT_TRUE(files->getString("configs").empty());
}

TEST_F(Files, ExistenceTellsFilesFromDirectories) {
    writeFile(dir.path() + "res/configs/a.json", "{}");
    EXPECT_TRUE(files->isFileExist("configs/a.json"));
    EXPECT_FALSE(files->isFileExist("configs"));
    EXPECT_FALSE(files->isFileExist("configs/b.json"));
    EXPECT_FALSE(files->isFileExist(""));
    EXPECT_TRUE(files->isDirectoryExist("configs"));
    EXPECT_FALSE(files->isDirectoryExist("configs/a.json"));
}

TEST_F(Files, WritableDirectoryIsCreatedOnFirstUseWithItsParents) {
    std::string deep = dir.path() + "data/a/b";
    files->setWritablePath(deep);
    EXPECT_EQ(files->writablePath(), deep + "/");
    EXPECT_TRUE(files->isDirectoryExist(deep));
}

TEST_F(Files, CreateListAndRemove) {
    std::string d = dir.path() + "x/y/z";
    EXPECT_TRUE(files->createDirectory(d));
    EXPECT_TRUE(files->createDirectory(d));   // already there
    writeFile(d + "/b.png", "b");
    writeFile(d + "/a.png", "a");
    EXPECT_EQ(files->listDirectory(d), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(files->removeFile(d + "/a.png"));
    EXPECT_TRUE(files->removeFile(d + "/a.png"));   // gone already
    EXPECT_EQ(files->listDirectory(d), (std::vector<std::string>{"b.png"}));
    EXPECT_TRUE(files->listDirectory(dir.path() + "none").empty());
}

TEST_F(Files, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string target = dir.path() + "index.plist";
    writeFile(target, "old contents that are longer");
    ASSERT_TRUE(files->writeFileAtomically(target, std::string("new")));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(files->listDirectory(dir.path()), (std::vector<std::string>{"index.plist", "res"}));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(Files, FailedAtomicWriteKeepsTheOldFile) {
    std::string target = dir.path() + "keep.txt";
    writeFile(target, "old");
    EXPECT_FALSE(files->writeFileAtomically(dir.path() + "missing/dir/file", std::string("x")));
    EXPECT_FALSE(files->writeFileAtomically(dir.path(), std::string("x")));
    // The target is a directory: the rename fails and nothing is left behind.
    files->createDirectory(dir.path() + "adir");
    EXPECT_FALSE(files->writeFileAtomically(dir.path() + "adir", std::string("x")));
    EXPECT_EQ(readFile(target), "old");
    EXPECT_FALSE(files->isFileExist(dir.path() + "adir.tmp"));
}

}  // namespace

// A host that keeps the folder elsewhere too (the browser's IndexedDB) hears of every change and
// may refuse a write it cannot keep: that write fails like a full disk's, the old file whole.
TEST(FileKeeper, HearsEveryWriteAndRemovalAndMayRefuseAWrite) {
    TempDir dir;
    FileUtils* files = FileUtils::instance();
    const std::string kept = dir.path() + "kept.plist";
    const std::string refused = dir.path() + "photo.png";
    std::vector<std::string> heard;
    files->setKeeper({[&](const std::string& path, size_t bytes) { return !(path == refused && bytes > 3); },
                      [&](const std::string& path) { heard.push_back(path); }});
    EXPECT_TRUE(files->writeFileAtomically(kept, std::string("new")));
    EXPECT_TRUE(files->writeFileAtomically(refused, std::string("old")));
    EXPECT_FALSE(files->writeFileAtomically(refused, std::string("a longer photo")));
    EXPECT_EQ(readFile(refused), "old");
    EXPECT_TRUE(files->removeFile(kept));
    EXPECT_TRUE(files->removeFile(kept));   // already gone: nothing changed
    files->setKeeper({});
    EXPECT_EQ(heard, (std::vector<std::string>{kept, refused, kept}));
    EXPECT_TRUE(files->writeFileAtomically(refused, std::string("a longer photo")));
}
