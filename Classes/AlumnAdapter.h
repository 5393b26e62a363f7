#pragma once
// Puts a photo into the device's photo album: a JPEG in the folder "TAVROK" on the device's
// storage, named by the clock in milliseconds, then an alert telling the player how it went and
// a request that the gallery pick the file up.
//
// Two saves within the same millisecond get the same name; the second replaces the first. With
// no storage path (or the root of the file system as one) nothing is written, the failure alert
// is shown and no gallery refresh is asked for.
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
};
