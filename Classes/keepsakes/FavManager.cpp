#include "keepsakes/FavManager.h"

#include <algorithm>
#include <climits>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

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

std::string photoName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "fav_%d.png", number);
    return name;
}

}  // namespace

lark::Image* FavItem::getImage(int maxWidth, int maxHeight) {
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
    if (!image->initWithFileFitting(path, maxWidth, maxHeight)) {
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

namespace {

// The entries of an index that the property-list reader refused (a bad value, an unknown
// element, a NUL, a cut-off or garbled file): every <key> followed by a <string> is taken,
// anything else between keys is passed over. Names are checked by the caller as usual.
std::vector<lark::PlistValue::Member> salvageEntries(const std::string& text) {
    std::vector<lark::PlistValue::Member> entries;
    // The text of an element opened at `at`, which must close right where its text ends.
    auto element = [&text](size_t at, const std::string& open, const std::string& close,
                           std::string& out, size_t& next) {
        if (text.compare(at, open.size(), open) != 0) return false;
        size_t start = at + open.size();
        size_t end = text.find('<', start);
        if (end == std::string::npos || text.compare(end, close.size(), close) != 0) return false;
        out = text.substr(start, end - start);
        next = end + close.size();
        return true;
    };
    size_t at = 0;
    while ((at = text.find("<key>", at)) != std::string::npos) {
        std::string key, name;
        size_t next = at + 1;
        if (!element(at, "<key>", "</key>", key, next)) {
            at = next;
            continue;
        }
        size_t value = text.find_first_not_of(" \t\r\n", next);
        if (value == std::string::npos) break;
        if (element(value, "<string>", "</string>", name, next))
            entries.push_back({std::move(key), lark::PlistValue(std::move(name))});
        at = value;
    }
    return entries;
}

}  // namespace

void FavManager::loadFavdata() {
    resolveFolders();
    allFavs_->release();
    allFavs_ = new lark::Array();
    handedOut_ = discarded_ = -1;
    asidePending_ = false;
    asideBytes_.clear();

    std::string path = getIndexPath();
    if (!lark::FileUtils::instance()->isFileExist(path)) return;
    lark::log("reading the favorites index %s", path.c_str());
    std::string text;
    if (!lark::FileUtils::instance()->readFile(path, text)) {
        // Nothing may be written over an index that could not even be read.
        asidePending_ = true;
        setIndexAside(false);
        return;
    }
    lark::PlistValue index;
    std::vector<lark::PlistValue::Member> salvaged;
    const std::vector<lark::PlistValue::Member>* entries = nullptr;
    bool damaged = false;
    if (lark::parsePlist(text, index, path.c_str()) && index.isDict()) {
        entries = &index.members();
    } else {
        salvaged = salvageEntries(text);
        entries = &salvaged;
        damaged = true;
        lark::log("favorites index %s is damaged; %zu entries can still be read", path.c_str(),
                  salvaged.size());
    }
    if (damaged && entries->empty()) {
        lark::log("the favorites index %s cannot be read; starting with no favorites",
                  path.c_str());
        asideBytes_ = text;
        asidePending_ = true;
        if (setIndexAside(true)) repairIndex();
        return;
    }

    counter_ = 1;
    std::unordered_set<int> tags;
    std::unordered_set<std::string> names;
    bool skipped = false;
    for (const lark::PlistValue::Member& member : *entries) {
        const std::string name =
            member.value.kind() == lark::PlistValue::Kind::String ? member.value.asString() : "";
        const int64_t tag = lark::PlistValue(member.key).asInteger(0);
        if (!isFavoritePhotoName(name)) {
            lark::log("favorites index: skipping entry \"%s\": \"%s\" is not a photo name",
                      member.key.c_str(), name.c_str());
            skipped = true;
            continue;
        }
        if (tag < INT_MIN || tag > INT_MAX) {
            lark::log("favorites index: skipping entry \"%s\": number out of range",
                      member.key.c_str());
            skipped = true;
            continue;
        }
        if (!tags.insert(int(tag)).second || !names.insert(name).second) {
            lark::log("favorites index: skipping entry \"%s\": repeats a number or a name",
                      member.key.c_str());
            skipped = true;
            continue;
        }
        auto* item = new FavItem(name, int(tag));
        allFavs_->addObject(item);
        item->release();
        if (tag >= counter_) counter_ = int(tag);
    }
    if (damaged || skipped) {
        // What was left out is kept in a copy before the next save replaces the index.
        asideBytes_ = text;
        asidePending_ = true;
        if (setIndexAside(true)) repairIndex();
    }
}

void FavManager::repairIndex() {
    // With the damaged bytes safe in their copy, the index on disk becomes what could be read,
    // so a later start neither finds it damaged again nor sets it aside once more.
    if (!saveData()) lark::log("favorites: the index stays as it was until the next save");
}

bool FavManager::setIndexAside(bool copy) {
    if (!asidePending_) return true;
    const std::string path = getIndexPath();
    auto* files = lark::FileUtils::instance();
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".broken-" + std::to_string(n);
        struct stat st;
        if (lstat(aside.c_str(), &st) == 0) continue;
        bool done = copy ? files->writeFileAtomically(aside, asideBytes_)
                         : std::rename(path.c_str(), aside.c_str()) == 0;
        if (!done) break;
        lark::log("favorites index %s set aside as %s", path.c_str(), aside.c_str());
        if (copy) lark::Trace::line("file", aside);
        asidePending_ = false;
        asideBytes_.clear();
        return true;
    }
    lark::log("favorites index %s cannot be set aside: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool FavManager::saveData() {
    std::string path = getIndexPath();
    if (asidePending_ && !setIndexAside(!asideBytes_.empty())) {
        lark::log("favorites: not writing over %s before it is set aside", path.c_str());
        return false;
    }
    std::vector<lark::PlistValue::Member> entries;
    entries.reserve(allFavs_->count());
    for (lark::Ref* r : *allFavs_) {
        auto* item = static_cast<FavItem*>(r);
        entries.push_back({std::to_string(item->getTag()), lark::PlistValue(item->getName())});
    }
    lark::PlistValue index = lark::PlistValue::dict(std::move(entries));
    lark::log("writing the favorites index %s", path.c_str());
    if (!lark::writePlistFile(path, index)) return false;
    lark::Trace::line("file", path);
    return true;
}

int FavManager::nextPhotoNumber() {
    // A photo already in the folder is never written over, listed or not (an index that was
    // lost or damaged no longer lists what it kept). Only the number handed out for the
    // photo being added, or one whose addition failed, may be taken although its file exists.
    const std::string& folder = getFavoritesFolder();
    int number = allFavs_->empty() ? 0 : counter_;
    for (; number < INT_MAX; ++number) {
        const std::string name = photoName(number);
        if (hasName(name)) continue;
        if (number == handedOut_ || number == discarded_) break;
        struct stat st;
        if (lstat((folder + name).c_str(), &st) != 0) break;
    }
    return number;
}

std::string FavManager::getfavItemName() {
    handedOut_ = nextPhotoNumber();
    std::string path = getFavoritesFolder() + photoName(handedOut_);
    lark::log("the new fav item is %s", path.c_str());
    return path;
}

bool FavManager::addFavItem(const std::string& /*name*/) {
    if (counter_ == INT_MAX) {
        lark::log("favorites: no number left for another favorite");
        return false;
    }
    const int number = nextPhotoNumber();
    std::string name = photoName(number);
    ++counter_;
    auto* item = new FavItem(name, counter_);
    allFavs_->addObject(item);
    item->release();
    if (!saveData()) {
        // The photo stays unlisted; the next addition may write over it.
        lark::log("favorites: the index cannot be written, so %s is not kept", name.c_str());
        allFavs_->removeLastObject();
        --counter_;
        discarded_ = number;
        handedOut_ = -1;
        return false;
    }
    handedOut_ = discarded_ = -1;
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
    // A name set by hand could be empty or climb out of the folder; never delete through it.
    if (!isFavoritePhotoName(item->getName())) {
        lark::log("favorites: not deleting \"%s\", which is no photo name",
                  item->getName().c_str());
        return false;
    }
    const std::string photo = getFavoritesFolder() + item->getName();
    if (FileUtility::is_dir(photo)) {
        DIR* dir = opendir(photo.c_str());
        if (!dir) {
            lark::log("favorites: %s is a folder that cannot be opened", photo.c_str());
            return false;
        }
        closedir(dir);
    }

    // The index forgets the favorite before its photo goes: a kill in between leaves an
    // unlisted photo, never an entry without one; a failed write keeps both.
    item->retain();
    allFavs_->removeObjectAtIndex(size_t(index));
    recount();
    if (!saveData()) {
        lark::log("favorites: the index cannot be written, so %s stays", item->getName().c_str());
        allFavs_->insertObject(item, size_t(index));
        item->release();
        recount();
        return false;
    }
    if (FileUtility::removeDir(photo)) lark::log("delete the file succeed!!!");
    item->release();
    return true;
}

void FavManager::recount() {
    counter_ = 1;
    for (lark::Ref* r : *allFavs_) counter_ = std::max(counter_, static_cast<FavItem*>(r)->getTag());
}
