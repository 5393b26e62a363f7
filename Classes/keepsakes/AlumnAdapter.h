#pragma once
// Puts a photo into the device's photo album: a JPEG in the folder "TAVROK" on the device's
// storage, named by the clock in milliseconds, then an alert telling the player how it went and
// a request that the gallery pick the file up.
//
// Two saves within the same millisecond get the same name; the second replaces the first. With
// no storage path (or the root of the file system as one) nothing is written, the failure alert
// is shown and no gallery refresh is asked for.
//
// A save is three steps, so that the slow one can run off the rendering thread: `albumPath`
// names the file (the clock is read there), `writeToAlumn` writes it (any thread), and
// `reportToAlumn` tells the player and the gallery. `saveToAlumn` does all three at once.
//
// Nothing is owned: the image belongs to the caller; the device services are only used.
//
//     lark::Image* photo = renderTexture->newImage();   // upright
//     AlumnAdapter::saveToAlumn(photo);
//     photo->release();
#include <string>

class KelSystemFunction;
namespace lark { class Image; }

class AlumnAdapter {
public:
    static constexpr const char* kAlbumFolder = "TAVROK";
    static constexpr const char* kSavedText = "Your image was saved to your Camera Roll!";
    static constexpr const char* kFailedText =
        "Your image was unable to be saved. Please check your device storage and try again.";

    /// Saves into the album on the device's storage, telling the player through the bridge.
    /// True when the photo was written.
    static bool saveToAlumn(lark::Image* image);
    /// The same into `storage` (the storage path), reporting through `device`.
    static bool saveToAlumn(lark::Image* image, const std::string& storage, KelSystemFunction& device);

    /// Where a photo saved now goes under `storage`, its folder made; "" (logged) when
    /// `storage` is none.
    static std::string albumPath(const std::string& storage);
    /// Writes the JPEG at `path` (from albumPath); touches neither OpenGL nor the bridge, so
    /// it may run on any thread. True when written.
    static bool writeToAlumn(const lark::Image* image, const std::string& path);
    /// On the rendering thread, once the write is over: the alert, then the gallery refresh
    /// (none without a path). `alert` false leaves the player untold.
    static void reportToAlumn(bool saved, const std::string& path, KelSystemFunction& device,
                              bool alert = true);
};
