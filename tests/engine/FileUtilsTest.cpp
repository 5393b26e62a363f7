/*
 * Exercises the shared FileUtils object against real files in a scratch directory: how names
 * resolve, what may be read, and how writes and removals land on disk. The fixture points the
 * object's resource root into a fresh directory and puts the old root back afterwards, because the
 * object outlives each test. Several cases plant something awkward at a path, make one call, and
 * then inspect the disk with POSIX calls or the stream helpers, so the verdict does not rest on
 * FileUtils alone. The last test runs outside the fixture and must clear the callbacks it installs
 * itself.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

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
        // Has to be read before the root is changed, or TearDown would have nothing to restore.
        savedRoot = files->resourceRoot();
        files->setResourceRoot(dir.path() + "res");
        // Makes res on the way to res/configs. The stream helper writeFile creates no folders, so
        // the tests that plant files under res rely on this call.
        files->createDirectory(dir.path() + "res/configs");
    }
    void TearDown() override {
        files->setResourceRoot(savedRoot);
        files->setWritablePath("");   // back to the default
    }
    FileUtils* files = FileUtils::instance();
    // gtest builds a new fixture object for each test, so no test sees files left by another.
    TempDir dir;
    std::string savedRoot;
};

TEST_F(Files, RelativeNamesResolveUnderTheResourceRootAndAbsolutePathsStay) {
    EXPECT_EQ(files->resourceRoot(), dir.path() + "res/");
    // No a.json is made in this test, so resolving a name does not depend on the file being there.
    EXPECT_EQ(files->fullPathForFilename("configs/a.json"), dir.path() + "res/configs/a.json");
    EXPECT_EQ(files->fullPathForFilename("/etc/hostname"), "/etc/hostname");
}

struct NameCase {
    const char* name;
    // A refusal shows as an empty path, which is what the loop below compares this flag with.
    bool refused;
};

// Only a whole ".." component counts as climbing: "a/..b/c.png", "a/b../c.png" and "..." merely
// contain dots and pass. "a/../b.png" is refused although it would end up inside the root, so the
// rule looks at the name's parts and not at where they lead.
TEST_F(Files, AResourceNameThatClimbsOutOfItsFolderIsRefused) {
    const NameCase cases[] = {
        {"6choose_cloth/../../../../outside.png", true}, {"../outside.png", true}, {"..", true},
        {"a/..", true}, {"a/../b.png", true}, {"6choose_cloth/fork.png", false}, {"a/..b/c.png", false},
        {"a/b../c.png", false}, {"...", false}, {".hidden/x.png", false}, {"6choose_cloth//etc/x.png", false},
    };
    // The file really exists at the place "../outside.png" points to from res, so the failed read
    // below comes from the name and not from a missing file.
    writeFile(dir.path() + "outside.png", "outside");
    for (const NameCase& c : cases) {
        std::string full = files->fullPathForFilename(c.name);
        EXPECT_EQ(full.empty(), c.refused) << c.name;
        if (!c.refused) {
            // An accepted name is appended unchanged; even the double slash in
            // "6choose_cloth//etc/x.png" stays.
            EXPECT_EQ(full, dir.path() + "res/" + c.name);
        }
    }
    std::string bytes;
    EXPECT_FALSE(files->readFile("../outside.png", bytes)) << "nothing outside the root is read";
    EXPECT_TRUE(bytes.empty());
}

TEST_F(Files, EnvironmentVariableGivesTheDefaultResourceRoot) {
    setenv("PICNIC_ASSETS", (dir.path() + "res").c_str(), 1);
    files->setResourceRoot("");
    // The variable was set without a final slash, yet the root comes back with one, so names can
    // be appended directly.
    EXPECT_EQ(files->resourceRoot(), dir.path() + "res/");
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run later.
    unsetenv("PICNIC_ASSETS");
}

TEST_F(Files, WholeFileReadKeepsBinaryBytes) {
    // The length is passed because the data holds zero bytes: without it the string would end
    // after the first four bytes instead of holding all ten.
    const std::string bytes("\x89PNG\0\r\n\x1a\0\xff", 10);
    writeFile(dir.path() + "res/blob.bin", bytes);
    std::vector<uint8_t> data = files->getData("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(files->getString(dir.path() + "res/blob.bin"), bytes);
}

TEST_F(Files, MissingOrDirectoryReadsAsEmpty) {
    EXPECT_TRUE(files->getData("nothing.png").empty());
    // A directory can be opened on POSIX systems but not read as a file, and it must give the same
    // empty result as a missing name.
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
    // None of data, data/a and data/a/b exists beforehand, so the whole chain has to be made by
    // the time this getter has returned.
    EXPECT_EQ(files->writablePath(), deep + "/");
    EXPECT_TRUE(files->isDirectoryExist(deep));
}

TEST_F(Files, CreateListAndRemove) {
    std::string d = dir.path() + "x/y/z";
    EXPECT_TRUE(files->createDirectory(d));
    EXPECT_TRUE(files->createDirectory(d));   // already there
    writeFile(d + "/b.png", "b");
    writeFile(d + "/a.png", "a");
    // b.png was written first, so this expects names in sorted order and not in order of creation.
    EXPECT_EQ(files->listDirectory(d), (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(files->removeFile(d + "/a.png"));
    EXPECT_TRUE(files->removeFile(d + "/a.png"));   // gone already
    EXPECT_EQ(files->listDirectory(d), (std::vector<std::string>{"b.png"}));
    EXPECT_TRUE(files->listDirectory(dir.path() + "none").empty());
}

TEST_F(Files, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
    std::string target = dir.path() + "index.plist";
    // Longer than the new text on purpose: writing "new" over it without truncating would leave a
    // tail of the old contents.
    writeFile(target, "old contents that are longer");
    ASSERT_TRUE(files->writeFileAtomically(target, std::string("new")));
    EXPECT_EQ(readFile(target), "new");
    // Lists the whole folder, so a leftover temporary of whatever name would show. The res entry
    // comes from SetUp.
    EXPECT_EQ(files->listDirectory(dir.path()), (std::vector<std::string>{"index.plist", "res"}));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // Temporary files are often created private to their owner, as mkstemp does with 0600, so the
    // mode of the finished file is checked too.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// What a read meets at a path, and whether it reads it within the kept-file limits.
enum class Planted { File, Fifo, LinkToFile, LinkToDevice, Directory, Sparse };

struct ReadCase {
    const char* what;
    Planted planted;
    bool followLinks;
    // Zero means no limit: the five-byte file is read with 0 and with 5, and refused with 4.
    size_t maxBytes;
    bool read;
};

TEST_F(Files, OnlyARegularFileWithinItsLimitsIsRead) {
    const ReadCase cases[] = {
        {"a file", Planted::File, false, 0, true},
        {"a file at its limit", Planted::File, false, 5, true},
        {"a file over its limit", Planted::File, false, 4, false},
        {"a FIFO", Planted::Fifo, true, 0, false},
        {"a link to a file, followed", Planted::LinkToFile, true, 0, true},
        {"a link to a file, not followed", Planted::LinkToFile, false, 0, false},
        {"a link to /dev/zero, followed", Planted::LinkToDevice, true, 0, false},
        {"a directory", Planted::Directory, true, 0, false},
        {"a sparse gigabyte over its limit", Planted::Sparse, false, 1 << 20, false},
    };
    for (const ReadCase& c : cases) {
        const std::string path = dir.path() + "planted";
        // The previous case may have left a file, link, FIFO or directory here, and rm -rf clears
        // each kind. It removes a link itself, so the target behind it is untouched.
        std::string cmd = "rm -rf '" + path + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        writeFile(dir.path() + "target", "bytes");
        switch (c.planted) {
        case Planted::File: writeFile(path, "bytes"); break;
        case Planted::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
        case Planted::LinkToFile: ASSERT_EQ(symlink((dir.path() + "target").c_str(), path.c_str()), 0); break;
        case Planted::LinkToDevice: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); break;
        case Planted::Directory: ASSERT_TRUE(files->createDirectory(path)); break;
        case Planted::Sparse:
            writeFile(path, "x");
            // Stretches the one-byte file to 1 GiB with a hole, which takes almost no disk space
            // but reports a size far above the 1 MiB limit.
            ASSERT_EQ(truncate(path.c_str(), 1 << 30), 0);
            break;
        }
        // Opening a FIFO without a writer normally blocks and /dev/zero never ends, so the time
        // taken is part of what is checked.
        auto start = std::chrono::steady_clock::now();
        std::vector<uint8_t> bytes;
        bool read = files->readFile(path, bytes, lark::ReadLimits{c.maxBytes, c.followLinks});
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(read, c.read) << c.what;
        // A refused read must also leave the output empty, with no partial bytes.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.read ? "bytes" : "") << c.what;
        EXPECT_LT(seconds, 1.0) << c.what << ": refused from its descriptor, not by reading";
    }
    // Any read refuses what is not a regular file, even without limits.
    ASSERT_EQ(mkfifo((dir.path() + "fifo").c_str(), 0644), 0);
    EXPECT_TRUE(files->getData(dir.path() + "fifo").empty());
    EXPECT_TRUE(files->getData("/dev/zero").empty());
}

// What a kill or a hostile folder leaves at the temporary name before a write.
struct TempCase {
    const char* what;
    int planted;   // 0 a half-written file, 1 a link to a file outside, 2 a link to a missing
                   // file outside, 3 a FIFO
};

TEST_F(Files, AnAtomicWriteMakesItsOwnTemporaryAndWritesNothingThroughALink) {
    const TempCase cases[] = {
        {"a half-written file", 0}, {"a link to a file elsewhere", 1}, {"a link to nothing yet", 2}, {"a FIFO", 3},
    };
    for (const TempCase& c : cases) {
        const std::string target = dir.path() + "index.plist", temp = target + ".tmp";
        const std::string outside = dir.path() + "outside.txt";
        ::unlink(temp.c_str());
        ::unlink(outside.c_str());
        writeFile(target, "old");
        switch (c.planted) {
        case 0: writeFile(temp, "half"); break;
        case 1:
            writeFile(outside, "outside");
            ASSERT_EQ(symlink(outside.c_str(), temp.c_str()), 0);
            break;
        // Opening this name with plain O_CREAT would follow the link and create outside.txt, which
        // the last check of the loop looks for.
        case 2: ASSERT_EQ(symlink(outside.c_str(), temp.c_str()), 0); break;
        case 3: ASSERT_EQ(mkfifo(temp.c_str(), 0644), 0); break;
        }
        ASSERT_TRUE(files->writeFileAtomically(target, std::string("new"))) << c.what;
        EXPECT_EQ(readFile(target), "new") << c.what;
        struct stat st;
        // lstat looks at the name itself; stat would follow a link and report a regular file
        // behind it.
        ASSERT_EQ(lstat(target.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << c.what << ": the target is a file of its own";
        EXPECT_NE(lstat(temp.c_str(), &st), 0) << c.what;
        if (c.planted == 1) {
            EXPECT_EQ(readFile(outside), "outside") << c.what;
        }
        if (c.planted == 2) {
            EXPECT_NE(lstat(outside.c_str(), &st), 0) << c.what << ": nothing made outside";
        }
    }
}

TEST_F(Files, AnAtomicWriteOverALinkReplacesTheLinkAndNotWhatItPointsTo) {
    const std::string target = dir.path() + "settings.xml", outside = dir.path() + "outside.txt";
    writeFile(outside, "outside");
    ASSERT_EQ(symlink(outside.c_str(), target.c_str()), 0);
    // Replacing by rename changes the directory entry, so the link goes and the file it named
    // keeps its bytes.
    ASSERT_TRUE(files->writeFileAtomically(target, std::string("new")));
    EXPECT_EQ(readFile(outside), "outside");
    struct stat st;
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(readFile(target), "new");
}

TEST_F(Files, FailedAtomicWriteKeepsTheOldFile) {
    std::string target = dir.path() + "keep.txt";
    writeFile(target, "old");
    // The parent folders do not exist, and an atomic write does not make them.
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
    // The first callback is asked with the path and size and may say no; the second hears the path
    // after a change. Here "old" passes with 3 bytes and "a longer photo" is refused with 14. Both
    // capture locals by reference, so they must be removed before the test returns.
    files->setKeeper({[&](const std::string& path, size_t bytes) { return !(path == refused && bytes > 3); },
                      [&](const std::string& path) { heard.push_back(path); }});
    EXPECT_TRUE(files->writeFileAtomically(kept, std::string("new")));
    EXPECT_TRUE(files->writeFileAtomically(refused, std::string("old")));
    EXPECT_FALSE(files->writeFileAtomically(refused, std::string("a longer photo")));
    EXPECT_EQ(readFile(refused), "old");
    EXPECT_TRUE(files->removeFile(kept));
    EXPECT_TRUE(files->removeFile(kept));   // already gone: nothing changed
    files->setKeeper({});
    // One write of each file and one real removal. The refused write and the second removal add no
    // entry.
    EXPECT_EQ(heard, (std::vector<std::string>{kept, refused, kept}));
    EXPECT_TRUE(files->writeFileAtomically(refused, std::string("a longer photo")));
}
