/*
 * Saves a photo by chaining three static steps that share no state: the path from albumPath goes
 * to writeToAlumn, and the result with the same path goes to reportToAlumn. An empty path stands
 * for failure all the way through: nothing is written, yet the report still runs, so the player is
 * told.
 */
#include "keepsakes/AlumnAdapter.h"

#include <string>

#include "base/Log.h"
#include "jni/utils/Kel_SystemFunction_Android.h"
#include "render/Image.h"
#include "utils/FileUtility.h"
#include "utils/NodeHelper.h"

namespace {

// A storage path that would put the album at the root of the file system.
bool isRootOrNothing(const std::string& storage) {
    // True for "", "/" and "///", where no character other than a slash is found; "/sdcard" has
    // one at index 1 and gives false.
    return storage.find_first_not_of('/') == std::string::npos;
}

}  // namespace

bool AlumnAdapter::saveToAlumn(lark::Image* image) {
    KelSystemFunction device;
    return saveToAlumn(image, FileUtility::getStoragePath(), device);
}

bool AlumnAdapter::saveToAlumn(lark::Image* image, const std::string& storage,
                               KelSystemFunction& device) {
    std::string path = albumPath(storage);
    bool saved = !path.empty() && writeToAlumn(image, path);
    reportToAlumn(saved, path, device);
    return saved;
}

std::string AlumnAdapter::albumPath(const std::string& storage) {
    if (isRootOrNothing(storage)) {
        lark::log("AlumnAdapter: no storage path; the photo is not saved");
        return "";
    }
    std::string name = std::to_string(static_cast<long>(NodeHelper::milliSecondNow())) + ".jpg";
    std::string folder, path;
    FileUtility::get_file_path(storage, kAlbumFolder, folder);
    // Here rather than with the write: it sets the process's file-creation mask for a moment.
    FileUtility::createDirectory(folder);
    FileUtility::get_file_path(folder, name, path);
    lark::log("Android: AlumnAdapter::saveToAlumn at %s", path.c_str());
    return path;
}

bool AlumnAdapter::writeToAlumn(const lark::Image* image, const std::string& path) {
    if (path.empty()) return false;
    // Evaluated left to right, so a null or empty image never reaches saveJpeg and counts as a
    // failed save.
    bool saved = image && !image->empty() && image->saveJpeg(path);
    if (!saved) lark::log("AlumnAdapter: the photo could not be written to %s", path.c_str());
    return saved;
}

void AlumnAdapter::reportToAlumn(bool saved, const std::string& path, KelSystemFunction& device,
                                 bool alert) {
    if (saved) lark::Trace::line("file", path);
    if (alert) device.popAlertDialog(saved ? kSavedText : kFailedText);
    else lark::log("AlumnAdapter: the album alert is dropped, its scene has gone");
    // Depends on the path and not on `saved`: a failed write that had a path still asks for the
    // refresh.
    if (!path.empty()) device.refreshDCIM(path);
}
