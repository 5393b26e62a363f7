/*
 * Loads the picnic records from two data files into two lists that scenes receive as copies. The
 * second list is filtered against the first and against the items already packed, so the reading
 * order matters. Both readers append, which is why a full reload clears the lists beforehand.
 */
#include "data/DataManager.h"

#include "base/Log.h"
#include "data/DataFileReader.h"
#include "support/FileUtils.h"
#include "utils/KelVisibleRect.h"

namespace {

const char* const kOtherThingsFile = "configs/otherthingsConfigs.json";
const char* const kFoodPositionFile = "configs/foodpositionConfig.json";
// Every thing flies to the same point over the basket, in background image pixels.
const lark::Vec2 kBasketPoint(76, 280);
const char* const kSpoon = "spoon.png";
const char* const kFork = "fork.png";

bool usableName(const std::string& name, const char* file) {
    if (DataManager::isPictureName(name)) return true;
    lark::log("DataManager: %s: skipping the entry named \"%s\": not a picture name of its folder", file,
              name.c_str());
    return false;
}

}  // namespace

bool DataManager::isPictureName(const std::string& name) {
    // The scenes glue it to their folder: an absolute path or a ".." component would lead out.
    return !name.empty() && name[0] != '/' && !lark::FileUtils::climbsOut(name);
}

void DataManager::readAlldatas() {
    chooseFoodDatas.clear();
    otherPointDatas.clear();
    // Must come before the choose-food reading, which looks names up in this list; in the other
    // order, unpacked items other than the spoon would be dropped.
    readOtherPointdatas();
    readChooseFoodDatas();
}

void DataManager::readOtherPointdatas() {
    DataFileReader::forEachEntry(kOtherThingsFile, [this](const DataFileEntry& entry) {
        ThingsDataItem thing;
        thing.name = entry.text("id");
        if (!usableName(thing.name, kOtherThingsFile)) return;
        // One point serves as both the resting place and the first control point. An entry with x1
        // 300 and y1 120 stands at (300, 120) and flies from there to (76, 280).
        lark::Vec2 shelf(entry.number("x1"), entry.number("y1"));
        thing.path.end = kBasketPoint;
        thing.path.control1 = shelf;
        thing.path.control2 = lark::Vec2(entry.number("x2"), entry.number("y2"));
        thing.position = shelf;
        otherPointDatas.push_back(thing);
    });
}

void DataManager::readChooseFoodDatas() {
    // Fetched once, before the walk, so every entry is compared with the same snapshot. Calling an
    // empty std::function would throw, hence the test for a registered source.
    const std::vector<ThingsDataItem> taken =
        takenItems_ ? takenItems_() : std::vector<ThingsDataItem>();
    DataFileReader::forEachEntry(kFoodPositionFile, [&](const DataFileEntry& entry) {
        ItemsInfo item;
        item.name = entry.text("id");
        if (!usableName(item.name, kFoodPositionFile)) return;
        item.hasTaken = entry.flag("hasTaken");
        item.position = namespaceKel::KelVisibleRect::getPosition(entry.number("x"),
                                                                  entry.number("y"));
        const bool isSpoon = item.name == kSpoon;
        for (const ThingsDataItem& thing : taken) {
            // Matches can only set the flag, so an item marked as taken in the file stays taken.
            // With only the fork packed, the spoon becomes taken as well, but a packed spoon does
            // not mark the fork.
            if (thing.name == item.name || (isSpoon && thing.name == kFork)) item.hasTaken = true;
        }
        // The flag must be final here, since a packed item is kept even when the other-things list
        // lacks it. An unpacked item found in neither place is left out without a log line.
        if (item.hasTaken || isSpoon || isFoodinOtherPoint(item)) chooseFoodDatas.push_back(item);
    });
}

// Compares whole names exactly, including case and extension; with an empty list nothing matches.
bool DataManager::isFoodinOtherPoint(ItemsInfo info) {
    for (const ThingsDataItem& thing : otherPointDatas) {
        if (thing.name == info.name) return true;
    }
    return false;
}

std::vector<ItemsInfo> DataManager::returnChooseFoodDatas() { return chooseFoodDatas; }

std::vector<ThingsDataItem> DataManager::returnOtherPoointDatas() { return otherPointDatas; }
