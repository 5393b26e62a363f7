// Saving a photo into the device album: the JPEG, its name, and what the player is told.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "keepsakes/AlumnAdapter.h"
#include "render/Image.h"
#include "utils/NodeHelper.h"

namespace {

using sharetest::RecordingDevice;

// Saves a small photo through the album adapter and checks the results a caller can observe: the
// returned flag, the alert shown on the device, the traced file path and the folder's content. A
// successful save writes a JPEG named by the millisecond clock and traces its path. A missing
// photo, an unusable folder or a useless storage path gives the failure alert, returns false and
// traces nothing.
class AlbumTest : public sharetest::ShareStage {
protected:
    void SetUp() override {
        ShareStage::SetUp();
        // The fixture owns this reference and gives it back with release() in TearDown.
        photo_ = new lark::Image();
        photo_->initWithColor(8, 6, {200, 40, 30, 255});
    }
    void TearDown() override {
        photo_->release();
        ShareStage::TearDown();
    }

    lark::Image* photo_ = nullptr;
    RecordingDevice device_;
};

TEST_F(AlbumTest, APhotoBecomesAJpegNamedByTheClockInTheAlbumFolder) {
    // Read before and after the save, the clock brackets the number in the file name without the
    // test knowing it exactly.
    int64_t before = NodeHelper::milliSecondNow();
    EXPECT_TRUE(AlumnAdapter::saveToAlumn(photo_, storage(), device_));
    int64_t after = NodeHelper::milliSecondNow();

    std::vector<std::string> files = sharetest::filesIn(albumFolder());
    ASSERT_EQ(files.size(), 1u);
    const std::string& name = files[0];
    // Guards the subtraction below, which would wrap round for a name shorter than four
    // characters.
    ASSERT_GT(name.size(), 4u);
    EXPECT_EQ(name.substr(name.size() - 4), ".jpg");
    int64_t stamp = std::stoll(name.substr(0, name.size() - 4));
    EXPECT_LE(before, stamp);
    EXPECT_LE(stamp, after);

    std::string path = albumFolder() + "/" + name;
    lark::Image saved;
    ASSERT_TRUE(saved.initWithFile(path));
    EXPECT_EQ(saved.width(), 8);
    EXPECT_EQ(saved.height(), 6);
    EXPECT_FALSE(saved.hasAlpha());
    lark::Color4B c = saved.pixelAt(4, 3);
    // JPEG is lossy, so the colour may drift: red passes from 188 to 212.
    EXPECT_NEAR(c.r, 200, 12);
    EXPECT_NEAR(c.g, 40, 12);
    EXPECT_NEAR(c.b, 30, 12);

    EXPECT_EQ(device_.alerts, std::vector<std::string>{AlumnAdapter::kSavedText});
    EXPECT_EQ(traced("file"), std::vector<std::string>{path});
}

TEST_F(AlbumTest, ThePlayerIsToldWhenTheAlbumCannotBeWritten) {
    // A plain file where the album folder should be.
    std::ofstream(albumFolder()) << "not a folder";
    EXPECT_FALSE(AlumnAdapter::saveToAlumn(photo_, storage(), device_));
    EXPECT_EQ(device_.alerts, std::vector<std::string>{AlumnAdapter::kFailedText});
    EXPECT_TRUE(traced("file").empty());
}

TEST_F(AlbumTest, NoPhotoAtAllIsReportedAsAFailure) {
    EXPECT_FALSE(AlumnAdapter::saveToAlumn(nullptr, storage(), device_));
    EXPECT_EQ(device_.alerts, std::vector<std::string>{AlumnAdapter::kFailedText});
    EXPECT_TRUE(sharetest::filesIn(albumFolder()).empty());
}

TEST_F(AlbumTest, WithoutAStoragePathNothingIsWrittenAtTheRootOfTheFileSystem) {
    // The machine may already have such a folder, so the test compares before and after instead of
    // demanding that it be absent.
    const bool rootAlbumExisted = std::filesystem::exists("/TAVROK");
    // The loop variable hides the fixture's storage() here, so the save gets these paths.
    for (const char* storage : {"", "/", "//"}) {
        device_.alerts.clear();
        EXPECT_FALSE(AlumnAdapter::saveToAlumn(photo_, storage, device_)) << '"' << storage << '"';
        EXPECT_EQ(device_.alerts, std::vector<std::string>{AlumnAdapter::kFailedText});
    }
    EXPECT_EQ(std::filesystem::exists("/TAVROK"), rootAlbumExisted);
    EXPECT_TRUE(traced("file").empty());
}

TEST_F(AlbumTest, TwoSavesInTheSameMillisecondShareOneFile) {
    // The clock stands still, so both saves fall in one millisecond whatever the machine.
    int32_t now = 1234567;
    // The clock reads now by reference, so the ++now below moves it without setting it again.
    NodeHelper::setClock([&now] { return now; });
    EXPECT_TRUE(AlumnAdapter::saveToAlumn(photo_, storage(), device_));
    EXPECT_TRUE(AlumnAdapter::saveToAlumn(photo_, storage(), device_));
    // The second save finds the same name and replaces the file instead of adding one.
    EXPECT_EQ(sharetest::filesIn(albumFolder()), std::vector<std::string>{"1234567.jpg"});
    ++now;
    EXPECT_TRUE(AlumnAdapter::saveToAlumn(photo_, storage(), device_));
    EXPECT_EQ(sharetest::filesIn(albumFolder()).size(), 2u) << "the next millisecond, a new file";
    // The clock refers to a local variable and has to be taken out before the test returns.
    NodeHelper::setClock({});
}

}  // namespace
