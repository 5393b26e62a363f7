/*
 * Keeps the player's favorite photos as a list of numbered entries, with the image files in one
 * folder and, in another place, an index that maps each entry's number to its photo name. Loading
 * rebuilds the list and the running counter from the index; adding or removing an entry changes
 * both and then rewrites the index. A new photo takes its name from the counter, so its path has
 * to be asked for before the entry is added, because adding moves the counter on. Names are
 * checked against a strict pattern before they are used to open or delete a file.
 */
#include "FavManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "base/Array.h"
#include "base/Log.h"
#include "render/Image.h"
#include "support/FileUtils.h"
#include "support/PropertyList.h"
#include "utils/FileUtility.h"

namespace {

const char* const kIndexName = "favadata.plist";
const char* const kGameFolder = "velpinox";
const char* const kFavoritesFolder = "favorite";

// The longest result for a non-negative int, fav_2147483647.png, has 18 characters and fits the
// buffer with its terminator.
std::string photoName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "fav_%d.png", number);
    return name;
}

}  // namespace

// Gives null for a name off the pattern, a missing file or a file that cannot be loaded. On
// success the image is autoreleased, so a caller that keeps it must retain it.
lark::Image* FavItem::getImage() {
    if (!FavManager::isFavoritePhotoName(name_)) {
        lark::log("the favorite \"%s\" has no photo name", name_.c_str());
        return nullptr;
    }
    std::string path = FavManager::getInstance()->getFavoritesFolder() + name_;
    if (!FileUtility::isFileExist(path)) {
        lark::log("the favorite photo %s cannot be opened", path.c_str());
        return nullptr;
    }
    auto* image = new lark::Image();
    if (!image->initWithFile(path)) {
        image->release();
        return nullptr;
    }
    image->autorelease();
    return image;
}

FavManager::FavManager() : allFavs_(new lark::Array()) {}

FavManager::~FavManager() { allFavs_->release(); }

bool FavManager::isFavoritePhotoName(const std::string& name) {
    const std::string prefix = "fav_", suffix = ".png";
    if (name.size() <= prefix.size() + suffix.size() || name.size() > 32) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

void FavManager::resolveFolders() {
    std::string game = FileUtility::getStoragePath() + "/" + kGameFolder;
    FileUtility::createDirectory(game);
    // The trailing slash lets callers append a photo name directly. The parent folder is created
    // first because this one lies inside it.
    folder_ = game + "/" + kFavoritesFolder + "/";
    FileUtility::createDirectory(folder_);
}

const std::string& FavManager::getFavoritesFolder() {
    if (folder_.empty()) resolveFolders();
    return folder_;
}

std::string FavManager::getIndexPath() const {
    return lark::FileUtils::instance()->writablePath() + kIndexName;
}

bool FavManager::hasName(const std::string& name) const {
    for (lark::Ref* r : *allFavs_) {
        if (static_cast<FavItem*>(r)->getName() == name) return true;
    }
    return false;
}

bool FavManager::hasTag(int tag) const {
    for (lark::Ref* r : *allFavs_) {
        if (static_cast<FavItem*>(r)->getTag() == tag) return true;
    }
    return false;
}

void FavManager::loadFavdata() {
    resolveFolders();
    allFavs_->release();
    // A new array replaces the old one, so a pointer taken earlier from getAllFavs is no longer
    // the manager's list. The reference from new is the one the destructor releases.
    allFavs_ = new lark::Array();

    std::string path = getIndexPath();
    if (!lark::FileUtils::instance()->isFileExist(path)) return;
    lark::log("reading the favorites index %s", path.c_str());
    lark::PlistValue index;
    if (!lark::readPlistFile(path, index) || !index.isDict()) {
        lark::log("the favorites index %s cannot be read; starting with no favorites",
                  path.c_str());
        return;
    }
    counter_ = 1;
    for (const lark::PlistValue::Member& member : index.members()) {
        const std::string name =
            member.value.kind() == lark::PlistValue::Kind::String ? member.value.asString() : "";
        const int64_t tag = lark::PlistValue(member.key).asInteger(0);
        if (!isFavoritePhotoName(name)) {
            lark::log("favorites index: skipping entry \"%s\": \"%s\" is not a photo name",
                      member.key.c_str(), name.c_str());
            continue;
        }
        // The bounds keep the casts to int below exact. INT_MAX itself is left out because
        // addFavItem refuses to work once the counter stands there.
        if (tag < INT_MIN || tag >= INT_MAX) {
            lark::log("favorites index: skipping entry \"%s\": number out of range",
                      member.key.c_str());
            continue;
        }
        // The first entry wins. saveData uses the tag as key, so two entries with one tag would
        // overwrite each other, and two with one name would share a single file.
        if (hasTag(int(tag)) || hasName(name)) {
            lark::log("favorites index: skipping entry \"%s\": repeats a number or a name",
                      member.key.c_str());
            continue;
        }
        auto* item = new FavItem(name, int(tag));
        allFavs_->addObject(item);
        item->release();
        // The counter ends as the highest tag, or 1 if none is higher: tags 2 and 3 leave it at 3.
        if (tag >= counter_) counter_ = int(tag);
    }
}

bool FavManager::saveData() {
    lark::PlistValue index = lark::PlistValue::dict();
    for (lark::Ref* r : *allFavs_) {
        auto* item = static_cast<FavItem*>(r);
        index.set(std::to_string(item->getTag()), lark::PlistValue(item->getName()));
    }
    std::string path = getIndexPath();
    lark::log("writing the favorites index %s", path.c_str());
    if (!lark::writePlistFile(path, index)) return false;
    lark::Trace::line("file", path);
    return true;
}

int FavManager::nextPhotoNumber() const {
    // With an empty list and the counter at 1, the first photo is fav_0.png and gets tag 2; the
    // second is fav_2.png with tag 3, so number 1 is passed over.
    if (allFavs_->empty()) return 0;
    // Only an index edited by hand can list fav_c.png already; step past it rather than
    // overwrite a photo the player kept.
    int number = counter_;
    while (hasName(photoName(number)) && number < INT_MAX) ++number;
    return number;
}

std::string FavManager::getfavItemName() {
    // Nothing is reserved here. addFavItem works the name out again and reaches the same one as
    // long as the list and the counter have not changed in between.
    std::string path = getFavoritesFolder() + photoName(nextPhotoNumber());
    lark::log("the new fav item is %s", path.c_str());
    return path;
}

// The argument is ignored; the name comes from nextPhotoNumber.
bool FavManager::addFavItem(const std::string& /*name*/) {
    if (counter_ == INT_MAX) {
        lark::log("favorites: no number left for another favorite");
        return false;
    }
    std::string name = photoName(nextPhotoNumber());
    ++counter_;
    auto* item = new FavItem(name, counter_);
    allFavs_->addObject(item);
    item->release();
    if (!saveData()) {
        // The photo stays unlisted; the next addition writes over it.
        lark::log("favorites: the index cannot be written, so %s is not kept", name.c_str());
        // Undoes both changes, so getfavItemName offers the same name again.
        allFavs_->removeLastObject();
        --counter_;
        return false;
    }
    lark::log("item has been added to fav");
    return true;
}

lark::Array* FavManager::getAllFavs() { return allFavs_; }

bool FavManager::removeFavByIndex(int index) {
    lark::log("the index is %d", index);
    if (index < 0 || size_t(index) >= allFavs_->count()) {
        lark::log("favorites: no favorite at index %d of %zu", index, allFavs_->count());
        return false;
    }
    auto* item = static_cast<FavItem*>(allFavs_->objectAtIndex(size_t(index)));
    bool removed = false;
    // A name set by hand could be empty or climb out of the folder; never delete through it.
    if (!isFavoritePhotoName(item->getName()))
        lark::log("favorites: not deleting \"%s\", which is no photo name",
                  item->getName().c_str());
    else
        removed = FileUtility::removeDir(getFavoritesFolder() + item->getName());
    // The entry goes only if its file was deleted; otherwise it stays listed and the call returns
    // false.
    if (removed) {
        lark::log("delete the file succeed!!!");
        allFavs_->removeObjectAtIndex(size_t(index));
    }
    // Recounted from the tags that are left, so removing the newest entry frees its number: with
    // tags 2 and 3, dropping 3 sets the counter to 2 and the next photo is fav_2.png again.
    counter_ = 1;
    for (lark::Ref* r : *allFavs_) counter_ = std::max(counter_, static_cast<FavItem*>(r)->getTag());
    if (removed) saveData();
    return removed;
}
