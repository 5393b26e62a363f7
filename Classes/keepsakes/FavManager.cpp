#include "keepsakes/FavManager.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <utility>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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
const char* const kTempSuffix = ".tmp";   // FileUtils::writeFileAtomically's
const char* const kNoPhoto = "its photo is not in the folder";

std::string photoName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "fav_%d.png", number);
    return name;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What is at `path` itself (links not followed): 0 nothing, else its st_mode.
mode_t kindAt(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// Photo names by their number: digits compared as numbers, whatever their length.
bool byNumber(const std::string& a, const std::string& b) {
    auto digits = [](const std::string& name) {
        std::string d = name.substr(4, name.size() - 8);   // between "fav_" and ".png"
        d.erase(0, std::min(d.find_first_not_of('0'), d.size()));
        return d;
    };
    std::string da = digits(a), db = digits(b);
    if (da.size() != db.size()) return da.size() < db.size();
    return da != db ? da < db : a < b;
}

}  // namespace

// --- one favorite -------------------------------------------------------------------------

const size_t FavItem::kMaxPhotoBytes = size_t(lark::Image::kMaxPixels) * 4;

std::string FavItem::getPhotoPath() const {
    if (!FavManager::isFavoritePhotoName(name_)) return std::string();
    return FavManager::getInstance()->getFavoritesFolder() + name_;
}

lark::Image* FavItem::readPhoto(const std::string& path, int maxWidth, int maxHeight) {
    if (path.empty()) return nullptr;
    std::vector<uint8_t> bytes;
    if (!lark::FileUtils::instance()->readFile(path, bytes, lark::ReadLimits::keptFile(kMaxPhotoBytes))) {
        lark::log("the favorite photo %s is skipped", path.c_str());   // why: logged by the read
        return nullptr;
    }
    auto* image = new lark::Image();
    if (!image->initWithDataFitting(bytes.data(), bytes.size(), maxWidth, maxHeight)) {
        lark::log("the favorite photo %s cannot be decoded", path.c_str());
        image->release();
        return nullptr;
    }
    return image;
}

lark::Image* FavItem::getImage(int maxWidth, int maxHeight) {
    std::string path = getPhotoPath();
    if (path.empty()) {
        lark::log("the favorite \"%s\" has no photo name", name_.c_str());
        return nullptr;
    }
    lark::Image* image = readPhoto(path, maxWidth, maxHeight);
    if (image) image->autorelease();
    return image;
}

// --- the store ----------------------------------------------------------------------------

struct FavManager::Entry {
    std::string key;
    std::string name;
    bool isText;
};

FavManager::FavManager() : allFavs_(new lark::Array()) {}

FavManager::~FavManager() { allFavs_->release(); }

bool FavManager::isFavoritePhotoName(const std::string& name) {
    const std::string prefix = "fav_", suffix = ".png";
    if (name.size() <= prefix.size() + suffix.size() || name.size() > 32) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    if (!endsWith(name, suffix)) return false;
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

bool FavManager::readTag(const std::string& key, int& tag) {
    if (key.empty() || key.size() > 10 || key[0] < '1' || key[0] > '9') return false;
    long long value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > INT_MAX) return false;
    tag = int(value);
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

bool FavManager::isRegularPhoto(const std::string& name) const { return S_ISREG(kindAt(folder_ + name)); }

void FavManager::append(const std::string& name, int tag) {
    auto* item = new FavItem(name, tag);
    allFavs_->addObject(item);
    item->release();
    if (tag > counter_) counter_ = tag;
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

std::unordered_set<std::string> FavManager::removeLeftovers() {
    // A kill can leave a photo or the index half-written, or a deletion half-done; none of
    // them is a kept photo. unlink never follows a link.
    std::unordered_set<std::string> deleted;
    for (const std::string& name : lark::FileUtils::instance()->listDirectory(folder_)) {
        bool deleting = endsWith(name, kDeletingSuffix);
        const char* suffix = deleting ? kDeletingSuffix : endsWith(name, kTempSuffix) ? kTempSuffix : nullptr;
        if (!suffix) continue;
        std::string base = name.substr(0, name.size() - std::strlen(suffix));
        if (!isFavoritePhotoName(base) || S_ISDIR(kindAt(folder_ + name))) continue;
        if (unlink((folder_ + name).c_str()) == 0) lark::log("favorites: removed the leftover %s", name.c_str());
        if (deleting) deleted.insert(base);
    }
    std::string indexTemp = getIndexPath() + kTempSuffix;
    mode_t kind = kindAt(indexTemp);
    if (kind && !S_ISDIR(kind) && unlink(indexTemp.c_str()) == 0)
        lark::log("favorites: removed the leftover %s", indexTemp.c_str());
    return deleted;
}

// The index's entries as they stand, and how well they could be read.
FavManager::IndexState FavManager::readIndex(std::vector<Entry>& entries) {
    const std::string path = getIndexPath();
    // Only whether there is one at all; what it is, the read judges from its descriptor.
    if (!kindAt(path)) return IndexState::Missing;
    lark::log("reading the favorites index %s", path.c_str());
    std::string text;
    if (!lark::FileUtils::instance()->readFile(path, text, lark::ReadLimits::keptFile(kMaxIndexBytes))) {
        // Nothing may be written over an index that could not even be read: it goes aside whole.
        lark::log("the favorites index %s cannot be read; it is set aside", path.c_str());
        asidePending_ = true;
        setIndexAside(false);
        return IndexState::Unreadable;
    }
    lark::PlistValue index;
    std::vector<lark::PlistValue::Member> salvaged;
    const std::vector<lark::PlistValue::Member>* members = nullptr;
    bool whole = lark::parsePlist(text, index, path.c_str()) && index.isDict();
    if (whole) {
        members = &index.members();
    } else {
        salvaged = salvageEntries(text);
        members = &salvaged;
        lark::log("favorites index %s is damaged; %zu entries can still be read", path.c_str(),
                  salvaged.size());
    }
    for (const lark::PlistValue::Member& m : *members) {
        bool isText = m.value.kind() == lark::PlistValue::Kind::String;
        entries.push_back({m.key, isText ? m.value.asString() : std::string(), isText});
    }
    asideBytes_ = std::move(text);   // the copy to keep, should anything be left out
    asideRead_ = true;
    return whole ? IndexState::Whole : IndexState::Damaged;
}

void FavManager::loadFavdata() {
    resolveFolders();
    allFavs_->release();
    allFavs_ = new lark::Array();
    handedOut_ = discarded_ = -1;
    asidePending_ = asideRead_ = false;
    asideBytes_.clear();
    const std::unordered_set<std::string> deleted = removeLeftovers();

    std::vector<Entry> entries;
    const IndexState state = readIndex(entries);
    if (state == IndexState::Whole || !entries.empty()) counter_ = 1;

    std::unordered_set<int> tags;
    std::unordered_set<std::string> names;
    bool dropped = state == IndexState::Damaged || state == IndexState::Unreadable;
    bool finished = false;   // a deletion cut short by a kill: its entry goes, nothing is lost
    for (const Entry& e : entries) {
        int tag = 0;
        const char* why = nullptr;
        if (!readTag(e.key, tag)) why = "its key is no number from 1 to 2147483647";
        else if (!e.isText || !isFavoritePhotoName(e.name)) why = "its value is no photo name";
        else if (!tags.insert(tag).second || !names.insert(e.name).second) why = "it repeats a number or a name";
        else if (!isRegularPhoto(e.name)) why = kNoPhoto;
        if (why == kNoPhoto && deleted.count(e.name)) {
            lark::log("favorites index: entry \"%s\" goes: %s was being deleted", e.key.c_str(), e.name.c_str());
            finished = true;
            continue;
        }
        if (why) {
            lark::log("favorites index: dropping entry \"%s\" (\"%s\"): %s", e.key.c_str(), e.name.c_str(), why);
            dropped = true;
            continue;
        }
        append(e.name, tag);
    }
    // An index that could not be read at all went aside whole already; one that was read is
    // copied aside when anything of it was left out.
    if (dropped && asideRead_) asidePending_ = true;
    if (!asidePending_) asideBytes_.clear();

    const size_t listed = allFavs_->count();
    takeBackUnlisted();
    if (dropped || finished || allFavs_->count() > listed) {
        // What was left out is kept before the index is replaced.
        if (setIndexAside(asideRead_)) repairIndex();
    }
}

void FavManager::takeBackUnlisted() {
    std::unordered_set<std::string> listed;
    for (lark::Ref* r : *allFavs_) listed.insert(static_cast<FavItem*>(r)->getName());
    std::vector<std::string> unlisted;
    for (const std::string& name : lark::FileUtils::instance()->listDirectory(folder_))
        if (isFavoritePhotoName(name) && !listed.count(name) && isRegularPhoto(name)) unlisted.push_back(name);
    std::sort(unlisted.begin(), unlisted.end(), byNumber);
    for (const std::string& name : unlisted) {
        int tag = nextTag();
        if (tag < 1) break;
        lark::log("favorites: taking back %s, which the index did not list, as %d", name.c_str(), tag);
        append(name, tag);
    }
}

void FavManager::repairIndex() {
    // With the left-out bytes safe in their copy, the index on disk becomes what was loaded,
    // so a later start neither drops the same entries nor sets the index aside once more.
    if (!saveData()) lark::log("favorites: the index stays as it was until the next save");
}

bool FavManager::setIndexAside(bool copy) {
    if (!asidePending_) return true;
    const std::string path = getIndexPath();
    auto* files = lark::FileUtils::instance();
    for (int n = 1; n < 1000; ++n) {
        std::string aside = path + ".broken-" + std::to_string(n);
        if (kindAt(aside)) continue;
        bool done = copy ? files->writeFileAtomically(aside, asideBytes_)
                         : std::rename(path.c_str(), aside.c_str()) == 0;
        if (!done && !copy && errno == ENOENT) {
            asidePending_ = false;   // gone meanwhile: nothing is left to keep
            return true;
        }
        if (!done) break;
        lark::log("favorites index %s set aside as %s", path.c_str(), aside.c_str());
        if (copy) lark::Trace::line("file", aside);
        asidePending_ = asideRead_ = false;
        asideBytes_.clear();
        return true;
    }
    lark::log("favorites index %s cannot be set aside: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool FavManager::saveData() {
    std::string path = getIndexPath();
    if (asidePending_ && !setIndexAside(asideRead_)) {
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

int FavManager::nextTag() const {
    if (counter_ < INT_MAX) return counter_ + 1;
    // The highest is taken: the lowest number no favorite has.
    std::vector<int> used;
    used.reserve(allFavs_->count());
    for (lark::Ref* r : *allFavs_) used.push_back(static_cast<FavItem*>(r)->getTag());
    std::sort(used.begin(), used.end());
    int free = 1;
    for (int tag : used) {
        if (tag > free) break;
        if (tag == free) {
            if (free == INT_MAX) return -1;
            ++free;
        }
    }
    return free;
}

int FavManager::nextPhotoNumber() const {
    // A photo already in the folder is never written over, listed or not. Only the number
    // handed out for the photo being added, or one whose addition failed, may be taken
    // although its file exists. Past the highest number the search goes on from 0.
    std::unordered_set<std::string> listed;
    for (lark::Ref* r : *allFavs_) listed.insert(static_cast<FavItem*>(r)->getName());
    const int first = allFavs_->empty() ? 0 : std::max(counter_, 0);
    int number = first;
    do {
        const std::string name = photoName(number);
        if (!listed.count(name)) {
            if (number == handedOut_ || number == discarded_) return number;
            if (!kindAt(folder_ + name)) return number;
        }
        number = number == INT_MAX ? 0 : number + 1;
    } while (number != first);
    return -1;
}

std::string FavManager::getfavItemName() {
    getFavoritesFolder();
    int number = nextPhotoNumber();
    handedOut_ = number;
    std::string path = number < 0 ? std::string() : folder_ + photoName(number);
    lark::log("the new fav item is %s", path.c_str());
    return path;
}

bool FavManager::addFavItem(const std::string& /*name*/) {
    getFavoritesFolder();
    const int number = nextPhotoNumber();
    const int tag = nextTag();
    if (number < 0 || tag < 1) {
        lark::log("favorites: no number left for another favorite");
        return false;
    }
    const int counter = counter_;
    std::string name = photoName(number);
    append(name, tag);
    if (!saveData()) {
        // The photo stays unlisted; the next addition may write over it.
        lark::log("favorites: the index cannot be written, so %s is not kept", name.c_str());
        allFavs_->removeLastObject();
        counter_ = counter;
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
        lark::log("favorites: not deleting \"%s\", which is no photo name", item->getName().c_str());
        return false;
    }
    const std::string photo = getFavoritesFolder() + item->getName();
    const std::string deleting = photo + kDeletingSuffix;
    const mode_t kind = kindAt(photo);
    if (kind && !S_ISREG(kind)) {
        lark::log("favorites: %s is not a photo file; it stays, and so does its entry", photo.c_str());
        return false;
    }
    // Set aside first, under a name the start never takes back; the index then forgets the
    // favorite, and only then is the photo deleted. A kill at any moment leaves it listed with
    // its photo, or gone for good.
    if (kind) {
        if (S_ISDIR(kindAt(deleting)) || std::rename(photo.c_str(), deleting.c_str()) != 0) {
            lark::log("favorites: %s cannot be set aside for deletion: %s", photo.c_str(), std::strerror(errno));
            return false;
        }
    }
    item->retain();
    allFavs_->removeObjectAtIndex(size_t(index));
    recount();
    if (!saveData()) {
        lark::log("favorites: the index cannot be written, so %s stays", item->getName().c_str());
        if (kind && std::rename(deleting.c_str(), photo.c_str()) != 0)
            lark::log("favorites: %s cannot be put back: %s", photo.c_str(), std::strerror(errno));
        allFavs_->insertObject(item, size_t(index));
        item->release();
        recount();
        return false;
    }
    if (kind) {
        if (unlink(deleting.c_str()) == 0)
            lark::log("delete the file succeed!!!");
        else
            lark::log("favorites: %s stays until the next start: %s", deleting.c_str(), std::strerror(errno));
    }
    item->release();
    return true;
}

void FavManager::recount() {
    counter_ = 1;
    for (lark::Ref* r : *allFavs_) counter_ = std::max(counter_, static_cast<FavItem*>(r)->getTag());
}
