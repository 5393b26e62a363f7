#pragma once
// The game data store: the records of the packaged data files that the picnic scenes copy.
//
// Two lists, rebuilt whole by `readAlldatas()` at launch, whenever the main menu is entered
// and when the other-things scene hands over what was packed:
// - the other-things list, from "configs/otherthingsConfigs.json": the things that can be
//   packed, in the background image's own pixels (the scene converts its copy); every flight
//   ends over the basket at (76, 280);
// - the choose-food list, from "configs/foodpositionConfig.json": the items the picnic scenes
//   show, at design positions after screen fitting. An item is kept when it is packed, when it
//   is one of the other things, or when it is the spoon (always shown; it counts as packed once
//   the fork is). Packed means marked so in the file or among the controller's taken items.
//
// An entry whose name is empty, absolute or has a ".." component is skipped with a log line:
// the names are glued to asset folders and must stay inside them.
//
// The taken items come through a source that the game controller registers; without one no
// item counts as taken. The store owns its lists; scenes get copies.
//
//     DataManager* data = DataManager::getInstance();
//     data->readAlldatas();
//     for (const ItemsInfo& item : data->returnChooseFoodDatas())
//         if (item.hasTaken) showInBasket(item);
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/DataItems.h"
#include "utils/SingleTon.h"

class DataManager : public SingleTon<DataManager> {
public:
    using TakenItemsSource = std::function<std::vector<ThingsDataItem>()>;

    /// Empties both lists, then reads the other things, then the choose-food items (which
    /// need the other things).
    void readAlldatas();
    /// Appends the entries of the other-things file.
    void readOtherPointdatas();
    /// Appends the kept entries of the food position file.
    void readChooseFoodDatas();
    /// Whether an entry's name can be a picture of the folder it is read for: not empty, not
    /// absolute, no ".." component. Entries with any other name are skipped.
    static bool isPictureName(const std::string& name);
    /// An other thing has the same name as `info`.
    bool isFoodinOtherPoint(ItemsInfo info);

    std::vector<ItemsInfo> returnChooseFoodDatas();
    std::vector<ThingsDataItem> returnOtherPoointDatas();

    /// Where the choose-food reading gets a copy of the things packed so far.
    void setTakenItemsSource(TakenItemsSource source) { takenItems_ = std::move(source); }

private:
    friend class SingleTon<DataManager>;
    DataManager() = default;

    std::vector<ItemsInfo> chooseFoodDatas;
    std::vector<ThingsDataItem> otherPointDatas;
    TakenItemsSource takenItems_;
};
